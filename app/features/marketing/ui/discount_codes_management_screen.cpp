#include "features/marketing/ui/discount_codes_management_screen.h"

#include "features/marketing/state/discount_codes_management_provider.h"
#include "features/marketing/state/marketing_admin_texts.h"
#include "features/marketing/ui/discount_editor_dialog.h"
#include "features/marketing/ui/marketing_admin_widgets.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/list_screen_parts.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const MarketingChoices &discountStatusFilterChoices()
{
    static const MarketingChoices choices{{u"all"_s, u"All"_s},
                                          {u"active"_s, u"Active"_s},
                                          {u"scheduled"_s, u"Scheduled"_s},
                                          {u"expired"_s, u"Expired"_s},
                                          {u"disabled"_s, u"Disabled"_s}};
    return choices;
}

const MarketingChoices &discountTypeFilterChoices()
{
    static const MarketingChoices choices{{u"all"_s, u"All"_s},
                                          {u"percentage"_s, u"Percentage"_s},
                                          {u"fixed_amount"_s, u"Fixed amount"_s},
                                          {u"free_shipping"_s, u"Free shipping"_s},
                                          {u"buy_x_get_y"_s, u"Buy X Get Y"_s}};
    return choices;
}

QWidget *marketingFiltered(const QString &label, QComboBox *box, QWidget *parent)
{
    return new MarketingField(label, box, {}, parent);
}

} // namespace

DiscountCard::DiscountCard(QWidget *parent)
    : MarketingCard(u"discountCard"_s, parent)
{}

void DiscountCard::bind(const AdminDiscountCode &discount, const QString &currency, Actions actions)
{
    const QString code = discount.code.value_or(QString());
    QVBoxLayout *column =
        begin({.title = discount.label(),
               .titleName = u"discountCardTitle"_s,
               .subtitle = code.isEmpty() ? u"Automatic discount"_s : code,
               .subtitleName = u"discountCardCode"_s,
               .status = discount.status,
               .actions = {{u"Applications"_s, LineIcon::history, actions.applications},
                           {u"Edit"_s, LineIcon::edit, actions.edit},
                           {u"Delete"_s, LineIcon::bin, actions.remove}}})
            .first;

    QList<std::pair<LineIcon, QString>> chips{
        {LineIcon::offer, discountTypeLabel(discount.type)},
        {LineIcon::payments, discount.displayValue()},
        {LineIcon::key, discountTriggerLabel(discount.trigger)},
        {LineIcon::collections, discountScopeLabel(discount.appliesTo)},
        {LineIcon::insights, discount.usageText()}};
    if (discount.minimumAmountCents)
        chips.append({LineIcon::wallet,
                      u"Min "_s + formatMarketingMoney(currency, *discount.minimumAmountCents)});
    if (discount.minimumQuantity)
        chips.append(
            {LineIcon::productBox, u"Min qty "_s + QString::number(*discount.minimumQuantity)});
    if (discount.exclusive)
        chips.append({LineIcon::lock, u"Exclusive"_s});
    addChips(column, chips);

    if (discount.startsAt || discount.endsAt) {
        QLabel *window = marketingText(formatMarketingDate(discount.startsAt) + u" to "_s +
                                           formatMarketingDate(discount.endsAt),
                                       u"discountCardWindow"_s, body());
        window->setProperty("muted", true);
        column->addWidget(window);
    }
    finish();
}

QString DiscountCard::title() const
{
    return marketingLabelText(this, u"discountCardTitle"_s);
}

QString DiscountCard::subtitle() const
{
    return marketingLabelText(this, u"discountCardCode"_s);
}

QString DiscountCard::window() const
{
    return marketingLabelText(this, u"discountCardWindow"_s);
}

DiscountCodesManagementScreen::DiscountCodesManagementScreen(ProviderContainer &container,
                                                             QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_banner(marketingErrorBanner(this))
{
    setObjectName(u"discountCodesManagementScreen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_banner);

    const auto notifier = m_container.notifier(discountCodesManagementProvider);
    const DiscountCodesManagementState &state = notifier->state();
    m_status = marketingDropdown(
        discountStatusFilterChoices(), state.status, [this](const QString &value) {
            m_tasks.start(m_container.notifier(discountCodesManagementProvider)->setStatus(value),
                          u"discount status filter"_s);
        });
    m_status->setObjectName(u"discountStatusFilter"_s);
    m_type =
        marketingDropdown(discountTypeFilterChoices(), state.type, [this](const QString &value) {
            m_tasks.start(m_container.notifier(discountCodesManagementProvider)->setType(value),
                          u"discount type filter"_s);
        });
    m_type->setObjectName(u"discountTypeFilter"_s);
    m_bar = new MarketingFilterBar(
        {marketingFiltered(u"Status"_s, m_status, this),
         marketingFiltered(u"Type"_s, m_type, this)},
        [this] {
            m_tasks.start(m_container.notifier(discountCodesManagementProvider)->refresh(),
                          u"discount refresh"_s);
        },
        this);
    column->addWidget(m_bar);

    ListSearchLook searchLook;
    searchLook.name = u"discountSearch"_s;
    searchLook.placeholder = u"Search discounts by name or code"_s;
    searchLook.text = state.searchQuery;
    searchLook.clearName = u"discountSearchClear"_s;
    searchLook.clearTip = u"Clear search"_s;
    searchLook.clearBeside = true;
    searchLook.margins = QMargins(12, 0, 12, 0);
    const ListSearch search = makeListSearch(this, searchLook, [this](const QString &text) {
        m_container.notifier(discountCodesManagementProvider)->setSearchQuery(text);
    });
    m_search = search.field;
    m_clearSearch = search.clearButton;
    column->addLayout(search.row);

    m_model = new MarketingRowsModel<AdminDiscountCode>(this);
    m_list = new MarketingListView(
        m_model, [](QWidget *parent) -> QWidget * { return new DiscountCard(parent); },
        [this](QWidget *tile, int row) {
            const AdminDiscountCode discount = m_model->record(row);
            static_cast<DiscountCard *>(tile)->bind(
                discount, currency(),
                {[this, discount] { openEditor(discount); },
                 [this, discount] { openApplications(discount); },
                 [this, discount] { askDelete(discount); }});
        },
        this);
    m_body = marketingListBody(
        m_list, u"discountEmptyMessage"_s, QString(), LineIcon::offer, height() * 18 / 100,
        [this] {
            m_tasks.start(m_container.notifier(discountCodesManagementProvider)->refresh(),
                          u"discount pull"_s);
        },
        this);
    m_empty = m_body->emptyLabel();
    column->addWidget(m_body, 1);

    m_new = makeFloatingButton(this, LineIcon::plus, u"New discount"_s, u"discountNew"_s);
    connect(m_new, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });

    m_state = m_container.listen(discountCodesManagementProvider,
                                 [this](const DiscountCodesManagementState *,
                                        const DiscountCodesManagementState &) { sync(); });
    sync();
}

DiscountCodesManagementScreen::~DiscountCodesManagementScreen()
{
    m_state.close();
    m_tasks.end();
}

QStackedWidget *DiscountCodesManagementScreen::body() const
{
    return m_body;
}

QString DiscountCodesManagementScreen::currency() const
{
    return marketingStoreCurrency(m_container);
}

DiscountCard *DiscountCodesManagementScreen::cardAt(int row) const
{
    return qobject_cast<DiscountCard *>(m_list->tileWidgetAt(row));
}

void DiscountCodesManagementScreen::sync()
{
    const DiscountCodesManagementState &state =
        m_container.notifier(discountCodesManagementProvider)->state();
    m_model->setRecords(state.items);
    m_empty->setText(state.searchQuery.trimmed().isEmpty()
                         ? u"No discount codes found"_s
                         : u"No discount codes match your search"_s);
    MarketingTabFace{m_banner, m_bar, m_new, m_body, m_list}.show(
        state.error, state.total, state.loading, state.saving, !state.items.isEmpty());
}

void DiscountCodesManagementScreen::openEditor(std::optional<AdminDiscountCode> discount)
{
    m_tasks.start(showDiscountEditor(this, m_container, currency(), std::move(discount)),
                  u"discount editor"_s);
}

void DiscountCodesManagementScreen::openApplications(const AdminDiscountCode &discount)
{
    auto rows = [](ProviderContainer *container, QString id,
                   QString currency) -> QCoro::Task<QList<MarketingHistoryRow>> {
        auto asking = container->notifier(discountCodesManagementProvider)->applications(id);
        const MarketingPage<DiscountApplicationRecord> page = co_await std::move(asking);
        QList<MarketingHistoryRow> rows;
        for (const DiscountApplicationRecord &use : page.items)
            rows.append({LineIcon::offer,
                         {},
                         marketingTitle(use.target) + u" discount - "_s +
                             formatMarketingMoney(currency, use.amountCents),
                         (use.orderNumber ? u"Order #"_s + *use.orderNumber : u"No order"_s) +
                             u" · "_s + formatMarketingDate(use.createdAt),
                         discountTypeLabel(use.type)});
        co_return rows;
    };
    m_tasks.start(marketingHistoryDialog(
                      this, m_container, u"Applications for "_s + discount.label(),
                      u"No applications yet"_s, rows(&m_container, discount.id, currency())),
                  u"discount applications"_s);
}

void DiscountCodesManagementScreen::askDelete(const AdminDiscountCode &discount)
{
    ProviderContainer *container = &m_container;
    const QString id = discount.id;
    m_tasks.start(marketingConfirmDelete(
                      this, m_container, u"Delete discount?"_s,
                      u"This removes "_s + discount.label() + u" from the store."_s,
                      [container, id] {
                          return container->notifier(discountCodesManagementProvider)->remove(id);
                      }),
                  u"discount delete"_s);
}

} // namespace kelvra

#include "moc_discount_codes_management_screen.cpp"
