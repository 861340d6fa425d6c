#include "features/customers/ui/customers_admin_screen.h"

#include "features/customers/state/customer_admin_provider.h"
#include "features/customers/ui/customers_list_view.h"
#include "foundation/constants/app_routes.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/session_context.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/list_screen_parts.h"
#include "ui_common/listing_export_button.h"
#include "ui_common/progress_ring.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kCustomersImportLocation = u"/customers/import"_s;
const QString kCustomersNewLocation = u"/customers/new"_s;

QString customersBadgeStyle(const ColorScheme &colors)
{
    return u"QLabel { background: %1; color: %2; border-radius: 10px; padding: 1px 8px;"
           " font-weight: 600; }"_s.arg(colors.primaryContainer.name(),
                                        colors.onPrimaryContainer.name());
}

QString customersBannerStyle(const ColorScheme &colors)
{
    QColor fill = colors.error;
    fill.setAlphaF(0.12);
    return u"QFrame#customersErrorBanner { background: %1; border: 1px solid %2;"
           " border-radius: 8px; } QLabel { color: %2; background: transparent; }"_s.arg(
               fill.name(QColor::HexArgb), colors.error.name());
}

} // namespace

CustomersAdminScreen::CustomersAdminScreen(ProviderContainer &container, Router &router,
                                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"customersAdminScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header.
    auto *bar = new AppBar(this, AppBarOptions{.margins = {16, 8, 8, 8}, .themed = false});
    bar->addTitle(u"Customers"_s,
                  AppBarTitle{.themed = false, .textStyle = u"titleLarge"_s, .stretch = 0});
    m_count = new QLabel(bar);
    m_count->setObjectName(u"customersCount"_s);
    m_count->setTextFormat(Qt::PlainText);
    bar->addSpacing(8);
    bar->addWidget(m_count);
    bar->addStretch(1);
    m_import = bar->addButton(AppBarButton{.objectName = u"customersImport"_s,
                                           .icon = LineIcon::uploadFile,
                                           .toolTip = u"Import customers"_s});
    connect(m_import, &QToolButton::clicked, this,
            [this] { m_router.push(kCustomersImportLocation); });
    m_export = new ListingExportButton(
        container,
        [this](QString format) -> QCoro::Task<ReportExportBytes> {
            // The filter as it is when the format is chosen.
            auto exporting = exportCustomerList(m_container, m_filter, std::move(format));
            co_return co_await std::move(exporting);
        },
        u"Export"_s, true, bar);
    bar->addWidget(m_export);
    m_refresh = bar->addButton(AppBarButton{.objectName = u"customersRefresh"_s,
                                            .icon = LineIcon::refresh,
                                            .toolTip = u"Refresh"_s,
                                            .mutedWhenDisabled = true});
    m_refreshing = new ProgressRing(18, 2.0, QColor(), bar);
    m_refreshing->setObjectName(u"customersRefreshing"_s);
    m_refreshing->hide();
    bar->addWidget(m_refreshing);
    layout->addWidget(bar);
    connect(m_refresh, &QToolButton::clicked, this, [this] { refresh(u"customers refresh"_s); });

    // Search field and chips.
    auto *filters = new QWidget(this);
    auto *filterColumn = new QVBoxLayout(filters);
    filterColumn->setContentsMargins(12, 4, 12, 8);
    filterColumn->setSpacing(8);
    ListSearchLook searchLook;
    searchLook.name = u"customersSearch"_s;
    searchLook.placeholder = u"Search by name, email, phone, tag…"_s;
    searchLook.clearName = u"customersSearchClear"_s;
    searchLook.clearTip = u"Clear"_s;
    searchLook.margins = QMargins();
    const ListSearch search = makeListSearch(filters, searchLook, [this](const QString &text) {
        m_container.notifier(customerListProvider)->setQuery(text);
        sync();
    });
    m_search = search.field;
    m_searchMark = search.glass;
    m_clear = search.clearAction;
    filterColumn->addLayout(search.row);

    auto *chips = new ListChipRow(QMargins(), 0, filters);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    const struct {
        CustomerListFilter filter;
        QString label;
    } chipLabels[] = {
        {CustomerListFilter::all, u"All"_s},
        {CustomerListFilter::withCredit, u"With credit"_s},
        {CustomerListFilter::marketing, u"Marketing"_s},
    };
    for (const auto &chip : chipLabels) {
        QPushButton *button =
            chips->addChip(chip.label, u"customersFilterChip"_s,
                           [this, filter = chip.filter] { selectFilter(filter); });
        button->setChecked(chip.filter == m_filter);
        group->addButton(button);
        m_chips.insert(chip.filter, button);
    }
    chips->close();
    filterColumn->addWidget(chips);

    // Error banner.
    auto *banner = new QFrame(filters);
    banner->setObjectName(u"customersErrorBanner"_s);
    auto *bannerRow = new QHBoxLayout(banner);
    bannerRow->setContentsMargins(12, 8, 12, 8);
    bannerRow->setSpacing(8);
    m_errorIcon = new QLabel(banner);
    bannerRow->addWidget(m_errorIcon, 0, Qt::AlignTop);
    m_errorText = new QLabel(banner);
    m_errorText->setObjectName(u"customersErrorText"_s);
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setWordWrap(true);
    bannerRow->addWidget(m_errorText, 1);
    m_errorBanner = banner;
    m_errorBanner->hide();
    filterColumn->addWidget(m_errorBanner);
    layout->addWidget(filters);

    // Body.
    m_model = new CustomersListModel(this);
    m_list = new CustomersListView(m_model, this);
    ListBodyLook look;
    look.empty = {.muted = true, .centred = true, .titleName = u"customersEmptyTitle"_s};
    look.refresh = [this] { refresh(u"customers pull"_s); };
    m_body = new ListBody(look, m_list, this);
    m_body->setObjectName(u"customersBody"_s);
    m_emptyIcon = m_body->emptyIcon();
    m_emptyTitle = m_body->emptyTitle();
    m_emptyLine = m_body->emptyLabel();
    layout->addWidget(m_body, 1);
    if (offers(AppRoutes::customerDetailsFor(u"0"_s))) {
        m_list->setOnTap([this](const CustomerModel &customer) {
            m_router.push(AppRoutes::customerDetailsFor(customer.id()));
        });
    }
    connect(m_list, &CustomersListView::nearEnd, this, [this] {
        m_tasks.start(m_container.notifier(customerListProvider)->loadNextPage(),
                      u"customers next page"_s);
    });

    // Floating over the rows at the bottom right.
    m_newCustomer =
        makeFloatingButton(this, LineIcon::personAdd, u"New customer"_s, u"customersNew"_s);
    connect(m_newCustomer, &QPushButton::clicked, this,
            [this] { m_router.push(kCustomersNewLocation); });

    m_state =
        m_container.listen(customerListProvider, [this](const CustomerListState *,
                                                        const CustomerListState &) { sync(); });
    m_auth =
        m_container.listen(sessionContextProvider, [this](const AuthState *, const AuthState &) {
            m_list->setCurrency(customerListCurrency(m_container.read(sessionContextProvider)));
        });
    m_canManage = m_container.listen(canManageCustomersProvider,
                                     [this](const bool *, const bool &) { syncPerms(); });
    m_canWrite = m_container.listen(canWriteCustomerPowerFieldsProvider,
                                    [this](const bool *, const bool &) { syncPerms(); });
    m_list->setCurrency(customerListCurrency(m_container.read(sessionContextProvider)));
    redrawInTheme();
    syncPerms();
}

CustomersAdminScreen::~CustomersAdminScreen()
{
    m_state.close();
    m_auth.close();
    m_canManage.close();
    m_canWrite.close();
    m_tasks.end();
}

void CustomersAdminScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_themeRedraw.changed(event);
}

void CustomersAdminScreen::redrawInTheme()
{
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = devicePixelRatioF();
    m_import->setIcon(lineIcon(LineIcon::uploadFile, colors.onSurface));
    m_refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurface, colors.outline));
    m_count->setStyleSheet(customersBadgeStyle(colors));
    m_searchMark->setIcon(lineIcon(LineIcon::search, colors.onSurfaceVariant));
    m_clear->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
    m_errorBanner->setStyleSheet(customersBannerStyle(colors));
    m_errorIcon->setPixmap(lineIconPixmap(LineIcon::error, colors.error, 20, ratio));
    m_newCustomer->setIcon(lineIcon(LineIcon::personAdd, colors.onPrimary));
    m_list->rebuildTiles();
    sync();
    m_themeRedraw.drawn();
}

CustomersAdminScreen::Body CustomersAdminScreen::body() const
{
    return Body(m_body->currentIndex());
}

bool CustomersAdminScreen::offers(const QString &location) const
{
    return m_container.read(builtScreensProvider).offers(m_router, location);
}

void CustomersAdminScreen::syncPerms()
{
    m_import->setVisible(m_container.read(canWriteCustomerPowerFieldsProvider) &&
                         offers(kCustomersImportLocation));
    const bool canCreate =
        m_container.read(canManageCustomersProvider) && offers(kCustomersNewLocation);
    m_newCustomer->setVisible(canCreate);
    // The last row can scroll clear of the floating button.
    m_list->setBottomInset(canCreate ? 72 : 0);
}

void CustomersAdminScreen::selectFilter(CustomerListFilter filter)
{
    m_filter = filter;
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it)
        it.value()->setChecked(it.key() == filter);
    sync();
}

void CustomersAdminScreen::refresh(const QString &origin)
{
    const CustomerListState &state = m_container.read(customerListProvider);
    // The button is disabled meanwhile; a pull does not start a second one either.
    if (state.isLoading || state.isRefreshing)
        return;
    m_tasks.start(m_container.notifier(customerListProvider)->refresh(), origin);
}

void CustomersAdminScreen::sync()
{
    const CustomerListState &state = m_container.read(customerListProvider);
    const PagedRows<CustomerModel> visible = visibleCustomers(state.customers, m_filter);
    const QString badge = customerCountBadge(visible.size(), state.total);
    m_count->setText(badge);
    m_count->setVisible(!badge.isEmpty());

    const bool busy = state.isLoading || state.isRefreshing;
    m_refresh->setEnabled(!busy);
    m_refresh->setVisible(!busy);
    m_refreshing->setVisible(busy);

    m_errorBanner->setVisible(state.error.has_value());
    m_errorText->setText(state.error.value_or(QString()));

    m_model->setCustomers(visible);
    m_list->setHasMore(state.hasMore());

    // A filter that hides every row loaded says so even while a page loads.
    m_body->show(!visible.isEmpty(), state.isLoading && state.customers.isEmpty());
    if (visible.isEmpty() && m_body->state() == PageState::empty) {
        const bool searching = !state.query.trimmed().isEmpty();
        m_emptyIcon->setPixmap(lineIconPixmap(searching ? LineIcon::search : LineIcon::people,
                                              appliedTheme().colors().onSurfaceVariant, 48,
                                              devicePixelRatioF()));
        m_emptyTitle->setText(searching ? u"No matches"_s : u"No customers yet"_s);
        m_emptyLine->setText(searching ? u"Try a different name, email, phone, or tag."_s
                                       : u"Add your first customer with the button below."_s);
    }
}

} // namespace kelvra

#include "moc_customers_admin_screen.cpp"
