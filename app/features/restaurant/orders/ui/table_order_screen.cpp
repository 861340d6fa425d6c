#include "features/restaurant/orders/ui/table_order_screen.h"

#include "features/restaurant/orders/state/order_entry_lines.h"
#include "features/restaurant/orders/state/order_entry_state.h"
#include "features/restaurant/orders/ui/modifier_selection_dialog.h"
#include "features/restaurant/orders/ui/new_order_dialog.h"
#include "features/restaurant/orders/ui/order_entry_menu_pane.h"
#include "features/restaurant/orders/ui/order_entry_order_pane.h"
#include "features/restaurant/orders/ui/restaurant_barcode_scan_dialog.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr double kOrderScreenPaneShare = 0.36;
constexpr int kOrderScreenPaneMin = 380;
constexpr int kOrderScreenPaneMax = 480;

QString orderScreenBadgeStyle(OrderStatusBadgeTone tone)
{
    const ColorScheme &colors = appliedTheme().colors();
    QColor box = colors.surfaceContainerHighest;
    QColor text = colors.onSurfaceVariant;
    switch (tone) {
    case OrderStatusBadgeTone::neutral:
        break;
    case OrderStatusBadgeTone::sent:
        box = colors.tertiary;
        box.setAlphaF(0.2);
        text = colors.tertiary;
        break;
    case OrderStatusBadgeTone::inKitchen:
        box = colors.secondaryContainer;
        text = colors.onSecondaryContainer;
        break;
    case OrderStatusBadgeTone::ready:
        box = colors.primaryContainer;
        text = colors.onPrimaryContainer;
        break;
    case OrderStatusBadgeTone::voided:
        box = colors.error;
        box.setAlphaF(0.15);
        text = colors.error;
        break;
    }
    return u"font-size: 10px; font-weight: bold; border-radius: 4px; padding: 1px 6px; "
           "background-color: %1; color: %2;"_s.arg(box.name(QColor::HexArgb), text.name());
}

} // namespace

TableOrderScreen::TableOrderScreen(ProviderContainer &container, Router &router,
                                   RestaurantOrderEntryArgs args, TableOrderExtensions extensions,
                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_extensions(std::move(extensions))
{
    setObjectName(u"tableOrderScreen"_s);
    OrderEntryState::Ui ui;
    ui.changed = [this] { sync(); };
    ui.showError = [this](const QString &text) { showError(text); };
    ui.showMessage = [this](const QString &text, std::chrono::milliseconds duration) {
        showMessage(text, int(duration.count()));
    };
    ui.chooseModifiers = [this](MenuItemModel item, QList<ModifierGroupModel> groups,
                                QString currency) {
        return showModifierSelectionDialog(this, std::move(item), std::move(groups),
                                           std::move(currency));
    };
    ui.scanCode = [this] { return showRestaurantBarcodeScanDialog(this, m_container); };
    ui.confirmScannedItem = [this](QString name) {
        return confirm(this, u"Add scanned menu item?"_s, u"Add "_s + name + u" to this order?"_s,
                       u"Add item"_s, u"Cancel"_s);
    };
    if (m_extensions.serviceDetailsDialog) {
        ui.serviceDetailsDialog = [this](ServiceOrderDetailsArgs details) {
            return m_extensions.serviceDetailsDialog(*this, std::move(details));
        };
    }
    ui.openPaymentSheet = [this] {
        if (m_extensions.pay)
            m_extensions.pay(*this);
    };
    m_state = std::make_unique<OrderEntryState>(container, std::move(args), std::move(ui));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    buildAppBar();

    m_body = new QStackedWidget(this);
    m_progress = new QWidget(m_body);
    auto *progressColumn = new QVBoxLayout(m_progress);
    progressColumn->addWidget(new ProgressRing(40, 3, QColor(), m_progress), 0, Qt::AlignCenter);
    m_body->addWidget(m_progress);
    m_content = new QWidget(m_body);
    m_body->addWidget(m_content);
    root->addWidget(m_body, 1);

    OrderEntryMenuPane::Hooks hooks;
    hooks.onSearchChanged = [this](const QString &text) { m_state->onSearch(text); };
    hooks.onClearSearch = [this] { m_state->clearSearch(); };
    hooks.onItemTapped = [this, alive = std::weak_ptr<bool>(m_alive)](const MenuItemModel &item) {
        if (alive.expired())
            return;
        startDetached(m_state->addItemToOrder(item), u"order entry add item"_s);
    };
    m_menuPane = new OrderEntryMenuPane(container, std::move(hooks), m_content);
    m_orderPane = new OrderEntryOrderPane(*this, m_content);
    connect(m_orderPane, &OrderEntryOrderPane::newOrderRequested, this,
            [this] { showNewOrderDialog(); });
    connect(m_orderPane, &OrderEntryOrderPane::sendRequested, this,
            [this] { startDetached(m_state->submitOrder(), u"order entry send"_s); });
    m_divider = new QFrame(m_content);
    m_divider->setFixedWidth(1);
    m_divider->setStyleSheet(
        u"background-color: %1;"_s.arg(appliedTheme().colors().outlineVariant.name()));

    m_tabs = new QTabBar(m_content);
    m_tabs->setObjectName(u"orderEntryTabs"_s);
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    const ColorScheme &colors = appliedTheme().colors();
    m_tabs->addTab(lineIcon(LineIcon::restaurant, colors.onSurface), u"Menu"_s);
    m_tabs->addTab(lineIcon(LineIcon::longReceipt, colors.onSurface), u"Order"_s);
    m_tabBadge = plainLabel(QString(), m_tabs);
    m_tabBadge->setObjectName(u"orderTabBadge"_s);
    m_tabBadge->setAlignment(Qt::AlignCenter);
    m_tabBadge->setStyleSheet(u"background-color: %1; color: %2; border-radius: 8px; "
                              "padding: 0 5px; font-size: 11px; font-weight: bold;"_s.arg(
                                  colors.error.name(), colors.onError.name()));
    m_tabs->setTabButton(1, QTabBar::RightSide, m_tabBadge);
    m_tabPages = new QStackedWidget(m_content);
    m_menuTab = new QWidget(m_tabPages);
    m_orderTab = new QWidget(m_tabPages);
    for (QWidget *page : {m_menuTab, m_orderTab}) {
        auto *pageColumn = new QVBoxLayout(page);
        pageColumn->setContentsMargins(0, 0, 0, 0);
        m_tabPages->addWidget(page);
    }
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_tabPages->setCurrentIndex(index);
        sync();
    });
    m_viewOrderBar = new QWidget(m_content);
    auto *barRow = new QHBoxLayout(m_viewOrderBar);
    barRow->setContentsMargins(12, 8, 12, 8);
    m_viewOrder = makeButton(ButtonKind::filled, lineIcon(LineIcon::shoppingBag, colors.onPrimary),
                             QString(), m_viewOrderBar);
    m_viewOrder->setObjectName(u"orderViewOrder"_s);
    connect(m_viewOrder, &QPushButton::clicked, this, [this] { m_tabs->setCurrentIndex(1); });
    barRow->addWidget(m_viewOrder, 1);

    // Unsaved draft lines hold the page: the back button asks first, and every other way out
    // waits until they are sent or discarded.
    m_router.setLeaveGuard(this, [this] { return m_state->mayLeave(); });

    arrange();
    sync();
    QTimer::singleShot(
        0, this, [this] { startDetached(m_state->initializeOrder(), u"order entry open"_s); });
}

TableOrderScreen::~TableOrderScreen()
{
    *m_alive = false;
    m_alive.reset();
}

void TableOrderScreen::buildAppBar()
{
    auto *bar = new AppBar(this, AppBarOptions{.margins = {8, 6, 8, 6}});
    QToolButton *back = bar->addButton(AppBarButton{
        .objectName = u"orderEntryBack"_s, .icon = LineIcon::arrowBack, .toolTip = u"Back"_s});
    connect(back, &QToolButton::clicked, this, [this] { requestBack(); });
    auto *titles = new QWidget(bar);
    auto *column = new QVBoxLayout(titles);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = plainLabel(QString(), titles);
    m_title->setObjectName(u"orderEntryTitle"_s);
    m_title->setProperty("textStyle", u"titleMedium"_s);
    column->addWidget(m_title);
    auto *second = new QHBoxLayout;
    second->setSpacing(6);
    m_subtitle = plainLabel(QString(), titles);
    m_subtitle->setObjectName(u"orderEntrySubtitle"_s);
    m_subtitle->setProperty("textStyle", u"bodySmall"_s);
    second->addWidget(m_subtitle);
    m_badge = plainLabel(QString(), titles);
    m_badge->setObjectName(u"orderStatusBadge"_s);
    second->addWidget(m_badge);
    second->addStretch(1);
    column->addLayout(second);
    bar->addWidget(titles, 1);
    m_scan = bar->addButton(AppBarButton{.objectName = u"orderScan"_s,
                                         .icon = LineIcon::barcodeScanner,
                                         .toolTip = u"Scan menu barcode"_s,
                                         .mutedWhenDisabled = true});
    connect(m_scan, &QToolButton::clicked, this,
            [this] { startDetached(m_state->scanMenuItem(), u"order entry scan"_s); });
    if (m_extensions.customerDisplaySettings) {
        m_displaySettings = bar->addButton(AppBarButton{.objectName = u"orderDisplaySettings"_s,
                                                        .icon = LineIcon::monitor,
                                                        .toolTip = u"Customer display settings"_s});
        connect(m_displaySettings, &QToolButton::clicked, this, [this] {
            if (m_extensions.customerDisplaySettings)
                m_extensions.customerDisplaySettings(*this);
        });
    }
    if (m_extensions.orderActions) {
        m_orderActions = bar->addButton(AppBarButton{.objectName = u"orderActions"_s,
                                                     .icon = LineIcon::moreVertical,
                                                     .toolTip = u"Order actions"_s});
        connect(m_orderActions, &QToolButton::clicked, this, [this] {
            if (m_extensions.orderActions)
                m_extensions.orderActions(*this);
        });
    }
    static_cast<QVBoxLayout *>(layout())->addWidget(bar);
}

void TableOrderScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void TableOrderScreen::arrange()
{
    const bool wide = width() >= kWideLayoutWidth;
    const int paneWidth =
        std::clamp(int(width() * kOrderScreenPaneShare), kOrderScreenPaneMin, kOrderScreenPaneMax);
    if (m_arranged && wide == m_wide) {
        if (wide)
            m_orderPane->setFixedWidth(paneWidth);
        return;
    }
    m_arranged = true;
    m_wide = wide;
    delete m_content->layout();
    if (wide) {
        auto *row = new QHBoxLayout(m_content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_menuPane->setParent(m_content);
        m_orderPane->setParent(m_content);
        row->addWidget(m_menuPane, 1);
        row->addWidget(m_divider);
        row->addWidget(m_orderPane);
        m_orderPane->setFixedWidth(paneWidth);
        m_tabs->hide();
        m_tabPages->hide();
        m_viewOrderBar->hide();
        m_divider->show();
    } else {
        auto *column = new QVBoxLayout(m_content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(m_tabs);
        column->addWidget(m_tabPages, 1);
        column->addWidget(m_viewOrderBar);
        m_menuTab->layout()->addWidget(m_menuPane);
        m_orderTab->layout()->addWidget(m_orderPane);
        m_orderPane->setMinimumWidth(0);
        m_orderPane->setMaximumWidth(QWIDGETSIZE_MAX);
        m_divider->hide();
        m_tabs->show();
        m_tabPages->show();
    }
    m_menuPane->show();
    m_orderPane->show();
    m_orderPane->setWide(wide);
    sync();
}

void TableOrderScreen::sync()
{
    if (!m_state)
        return;
    const OrderEntryState &state = *m_state;
    m_body->setCurrentWidget(state.showsProgress() ? m_progress : m_content);
    m_title->setText(state.title());
    const std::optional<RestaurantOrderModel> order = state.order();
    m_subtitle->setVisible(order.has_value());
    m_badge->setVisible(order.has_value());
    if (order) {
        m_subtitle->setText(*state.subtitle());
        const OrderStatusBadge badge = orderStatusBadge(order->status());
        m_badge->setText(badge.word);
        m_badge->setStyleSheet(orderScreenBadgeStyle(badge.tone));
    }
    m_scan->setEnabled(state.scanEnabled());
    if (m_orderActions)
        m_orderActions->setVisible(order.has_value());

    m_menuPane->setCurrency(state.currency());
    m_menuPane->setSearchQuery(state.searchQuery());
    m_menuPane->setTapsEnabled(state.menuTapsEnabled());

    const std::int64_t count = state.itemCount();
    m_tabBadge->setText(QString::number(count));
    m_tabBadge->setVisible(!m_wide && count > 0);
    m_viewOrder->setText(orderEntryViewOrderLabel(count));
    m_viewOrderBar->setVisible(!m_wide && count > 0 && !state.usesTable() &&
                               m_tabs->currentIndex() == 0);
    m_orderPane->rebuild();
    if (m_extensions.orderChanged && state.initialized() && m_publishedOrder != order) {
        m_publishedOrder = order;
        m_extensions.orderChanged(*this, order);
    }
}

void TableOrderScreen::leave()
{
    m_state->allowLeaving();
    QPointer<TableOrderScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_router.pop();
    });
}

void TableOrderScreen::showNewOrderDialog()
{
    QPointer<TableOrderScreen> self(this);
    kelvra::showNewOrderDialog(this, m_state->args().table,
                               [self](std::int64_t count, QStringList names) {
                                   if (self)
                                       self->m_state->setPendingGuests(count, std::move(names));
                               });
}

void TableOrderScreen::requestBack()
{
    switch (m_state->backAnswer()) {
    case OrderEntryState::BackAnswer::leave:
        m_router.pop();
        return;
    case OrderEntryState::BackAnswer::stay:
        return;
    case OrderEntryState::BackAnswer::ask:
        break;
    }
    if (m_asking)
        return;
    m_asking = true;
    QPointer<TableOrderScreen> self(this);
    startDetached(
        [](QPointer<TableOrderScreen> screen) -> QCoro::Task<> {
            auto asking = confirm(screen, u"Discard this order?"_s,
                                  u"These items have not been saved or sent yet."_s, u"Discard"_s,
                                  u"Keep order"_s, true);
            const bool discard = co_await std::move(asking);
            if (!screen)
                co_return;
            screen->m_asking = false;
            if (!discard)
                co_return;
            screen->m_state->allowLeaving();
            QTimer::singleShot(0, screen, [screen] {
                if (screen)
                    screen->m_router.pop();
            });
        }(self),
        u"order entry leave"_s);
}

void TableOrderScreen::editServiceOrderDetails()
{
    if (!m_state->offersServiceDetails() || m_state->sendingDraft())
        return;
    startDetached(m_state->editServiceOrderDetails(), u"order entry service details"_s);
}

void TableOrderScreen::sendServiceDraft()
{
    startDetached(m_state->sendServiceDraft(), u"order entry draft send"_s);
}

void TableOrderScreen::showError(const QString &text)
{
    SnackBarOptions options;
    options.tone = SnackBarTone::error;
    SnackBar::show(this, text, options);
}

void TableOrderScreen::showMessage(const QString &text, int milliseconds)
{
    SnackBarOptions options;
    options.duration = std::chrono::milliseconds(milliseconds);
    SnackBar::show(this, text, options);
}

} // namespace kelvra

#include "moc_table_order_screen.cpp"
