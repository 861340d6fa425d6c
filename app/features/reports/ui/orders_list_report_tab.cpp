#include "features/reports/ui/orders_list_report_tab.h"

#include "features/auth/state/auth_provider.h"
#include "features/reports/state/report_format.h"
#include "features/reports/state/report_orders_list_provider.h"
#include "features/reports/state/reports_provider.h"
#include "features/reports/ui/report_blocks.h"
#include "features/reports/ui/reports_toolbar.h"
#include "foundation/state/provider_container.h"
#include "ui_common/buttons.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLineEdit *ordersListField(const QString &label, const char *name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(label);
    field->setMinimumWidth(label.size() > 20 ? 280 : 140);
    return field;
}

QComboBox *ordersListBox(const char *name, const QList<std::pair<QString, QVariant>> &items,
                         QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const auto &[label, value] : items)
        box->addItem(label, value);
    return box;
}

QWidget *ordersListRow(QWidget *parent, const QList<QWidget *> &items)
{
    auto *row = new QWidget(parent);
    auto *flow = new WrappingItemLayout(row, 8);
    for (QWidget *item : items)
        flow->addWidget(item);
    return row;
}

} // namespace

OrdersListReportTab::OrdersListReportTab(ProviderContainer &container, QWidget *parent)
    : QScrollArea(parent)
    , m_container(container)
{
    setObjectName(u"ordersListReportTab"_s);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    m_toolbar = new ReportsToolbar(container, u"orders-list"_s, {}, true, true);
    // The applied filters, as the list was asked for.
    m_toolbar->setParamsSource([&container] { return reportOrdersListExportParams(container); });
    column->addWidget(m_toolbar);
    column->addWidget(filtersSection());

    m_result =
        new ReportsAsyncWrap([&container] { container.invalidate(reportOrdersListProvider); });
    column->addWidget(m_result);
    column->addStretch(1);
    setWidget(page);

    const auto show = [this](const AsyncValue<ReportOrdersListAnswer> &value) {
        m_result->show<ReportOrdersListAnswer>(
            value, [this](const ReportOrdersListAnswer &answer) { return resultFor(answer); });
    };
    m_watching.push_back(m_container.listen(
        reportOrdersListProvider,
        [show](const AsyncValue<ReportOrdersListAnswer> *,
               const AsyncValue<ReportOrdersListAnswer> &value) { show(value); }));
    show(m_container.read(reportOrdersListProvider));

    // A new period, source or choice shows progress at once; a refresh keeps the rows.
    const auto reloading = [this] {
        m_result->showLoading();
        showChoices();
    };
    m_watching.push_back(m_container.listen(
        reportDateRangeProvider,
        [reloading](const ReportDateRange *, const ReportDateRange &) { reloading(); }));
    m_watching.push_back(m_container.listen(
        reportSourceProvider, [reloading](const QString *, const QString &) { reloading(); }));
    for (const NotifierProvider<ReportTextChoice> *choice :
         {&reportOrdersListSearchProvider, &reportOrdersListGroupProvider,
          &reportOrdersListSortProvider, &reportOrdersListDirectionProvider}) {
        m_watching.push_back(m_container.listen(
            *choice, [reloading](const QString *, const QString &) { reloading(); }));
    }
    for (const NotifierProvider<ReportOptionalTextChoice> *choice :
         {&reportOrdersListGatewayProvider, &reportOrdersListStaffProvider,
          &reportOrdersListCustomerProvider}) {
        m_watching.push_back(m_container.listen(
            *choice, [reloading](const std::optional<QString> *, const std::optional<QString> &) {
                reloading();
            }));
    }
    for (const NotifierProvider<ReportStatusesChoice> *choice :
         {&reportOrdersListFinancialStatusProvider, &reportOrdersListFulfillmentStatusProvider}) {
        m_watching.push_back(m_container.listen(
            *choice, [reloading](const QSet<QString> *, const QSet<QString> &) { reloading(); }));
    }
    for (const NotifierProvider<ReportNumberChoice> *choice :
         {&reportOrdersListPageProvider, &reportOrdersListPerPageProvider}) {
        m_watching.push_back(
            m_container.listen(*choice, [reloading](const int *, const int &) { reloading(); }));
    }
    showChoices();
}

QWidget *OrdersListReportTab::filtersSection()
{
    auto *body = new QWidget;
    auto *lines = new QVBoxLayout(body);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(12);

    m_search = ordersListField(u"Search (order #, customer, email)"_s, "ordersListSearch", body);
    m_search->addAction(lineIcon(LineIcon::search, palette().color(QPalette::Text)),
                        QLineEdit::LeadingPosition);
    m_gateway = ordersListField(u"Gateway"_s, "ordersListGateway", body);
    m_staff = ordersListField(u"Staff ID"_s, "ordersListStaff", body);
    m_customer = ordersListField(u"Customer ID"_s, "ordersListCustomer", body);
    // The fields start from what was applied before.
    m_search->setText(m_container.read(reportOrdersListSearchProvider));
    m_gateway->setText(m_container.read(reportOrdersListGatewayProvider).value_or(QString()));
    m_staff->setText(m_container.read(reportOrdersListStaffProvider).value_or(QString()));
    m_customer->setText(m_container.read(reportOrdersListCustomerProvider).value_or(QString()));
    const QColor ink = palette().color(QPalette::ButtonText);
    m_apply = makeButton(ButtonKind::filled, lineIcon(LineIcon::tune, ink), u"Apply"_s, body);
    m_apply->setObjectName(u"ordersListApply"_s);
    m_clear = makeButton(ButtonKind::text, lineIcon(LineIcon::close, ink), u"Clear"_s, body);
    m_clear->setObjectName(u"ordersListClear"_s);
    const auto apply = [this] {
        applyReportOrdersListFilters(m_container, m_search->text(), m_gateway->text(),
                                     m_staff->text(), m_customer->text());
    };
    connect(m_apply, &QPushButton::clicked, this, apply);
    for (QLineEdit *field : {m_search, m_gateway, m_staff, m_customer})
        connect(field, &QLineEdit::returnPressed, this, apply);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        for (QLineEdit *field : {m_search, m_gateway, m_staff, m_customer})
            field->clear();
        clearReportOrdersListFilters(m_container);
    });
    lines->addWidget(
        ordersListRow(body, {m_search, m_gateway, m_staff, m_customer, m_apply, m_clear}));

    lines->addWidget(chipRow(u"Financial status"_s, reportOrdersListFinancialStatuses(), true));
    lines->addWidget(
        chipRow(u"Fulfillment status"_s, reportOrdersListFulfillmentStatuses(), false));

    auto *grouping = new QWidget(body);
    auto *segments = new QHBoxLayout(grouping);
    segments->setContentsMargins(0, 0, 0, 0);
    m_grouping = new QButtonGroup(this);
    for (const auto &[label, value] :
         {std::pair{u"Per Order"_s, u"order"_s}, std::pair{u"Per Line"_s, u"line"_s}}) {
        QPushButton *segment = makeButton(ButtonKind::outlined, label, grouping);
        segment->setObjectName(u"ordersListGroup_"_s + value);
        segment->setCheckable(true);
        segment->setProperty("value", value);
        m_grouping->addButton(segment);
        segments->addWidget(segment);
    }
    connect(m_grouping, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *segment) {
        m_container.notifier(reportOrdersListGroupProvider)
            ->set(segment->property("value").toString());
        resetReportOrdersListPage(m_container);
    });
    m_sort = ordersListBox("ordersListSort",
                           {{u"Sort: Date"_s, u"created_at"_s},
                            {u"Sort: Order #"_s, u"order_number"_s},
                            {u"Sort: Total"_s, u"total"_s},
                            {u"Sort: Subtotal"_s, u"subtotal"_s},
                            {u"Sort: Tax"_s, u"tax"_s}},
                           body);
    m_direction =
        ordersListBox("ordersListDirection", {{u"Desc"_s, u"desc"_s}, {u"Asc"_s, u"asc"_s}}, body);
    m_perPage = ordersListBox("ordersListPerPage",
                              {{u"25 / page"_s, 25},
                               {u"50 / page"_s, 50},
                               {u"100 / page"_s, 100},
                               {u"200 / page"_s, 200}},
                              body);
    connect(m_sort, &QComboBox::activated, this, [this](int index) {
        m_container.notifier(reportOrdersListSortProvider)->set(m_sort->itemData(index).toString());
        resetReportOrdersListPage(m_container);
    });
    connect(m_direction, &QComboBox::activated, this, [this](int index) {
        m_container.notifier(reportOrdersListDirectionProvider)
            ->set(m_direction->itemData(index).toString());
        resetReportOrdersListPage(m_container);
    });
    connect(m_perPage, &QComboBox::activated, this, [this](int index) {
        m_container.notifier(reportOrdersListPerPageProvider)
            ->set(m_perPage->itemData(index).toInt());
        resetReportOrdersListPage(m_container);
    });
    lines->addWidget(ordersListRow(body, {grouping, m_sort, m_direction, m_perPage}));
    return new ReportSection(u"Filters"_s, body);
}

QWidget *OrdersListReportTab::chipRow(const QString &label, const QStringList &statuses,
                                      bool financial)
{
    auto *row = new QWidget;
    QList<QWidget *> items;
    auto *title = new QLabel(label, row);
    title->setTextFormat(Qt::PlainText);
    items << title;
    const NotifierProvider<ReportStatusesChoice> &entry =
        financial ? reportOrdersListFinancialStatusProvider
                  : reportOrdersListFulfillmentStatusProvider;
    for (const QString &status : statuses) {
        QPushButton *chip = makeButton(ButtonKind::outlined, humanizeGateway(status), row);
        chip->setObjectName(u"ordersListChip_"_s + status);
        chip->setCheckable(true);
        connect(chip, &QPushButton::toggled, this, [this, &entry, status](bool on) {
            QSet<QString> chosen = m_container.read(entry);
            if (on == chosen.contains(status))
                return;
            if (on)
                chosen.insert(status);
            else
                chosen.remove(status);
            m_container.notifier(entry)->set(chosen);
            resetReportOrdersListPage(m_container);
        });
        m_chips << chip;
        items << chip;
    }
    auto *flow = new WrappingItemLayout(row, 8);
    for (QWidget *item : items)
        flow->addWidget(item);
    return row;
}

QPushButton *OrdersListReportTab::chip(const QString &status) const
{
    for (QPushButton *chip : m_chips) {
        if (chip->objectName() == u"ordersListChip_"_s + status)
            return chip;
    }
    return nullptr;
}

void OrdersListReportTab::showChoices()
{
    const QSet<QString> financial = m_container.read(reportOrdersListFinancialStatusProvider);
    const QSet<QString> fulfilment = m_container.read(reportOrdersListFulfillmentStatusProvider);
    for (QPushButton *chip : m_chips) {
        const QString status = chip->objectName().mid(QStringLiteral("ordersListChip_").size());
        const QSignalBlocker quiet(chip);
        chip->setChecked(financial.contains(status) || fulfilment.contains(status));
    }
    const QString group = m_container.read(reportOrdersListGroupProvider);
    for (QAbstractButton *segment : m_grouping->buttons())
        segment->setChecked(segment->property("value").toString() == group);
    const auto select = [](QComboBox *box, const QVariant &value) {
        const int index = box->findData(value);
        if (index >= 0)
            box->setCurrentIndex(index);
    };
    select(m_sort, m_container.read(reportOrdersListSortProvider));
    select(m_direction, m_container.read(reportOrdersListDirectionProvider));
    select(m_perPage, m_container.read(reportOrdersListPerPageProvider));
}

QWidget *OrdersListReportTab::resultFor(const ReportOrdersListAnswer &answer) const
{
    const bool byLine = m_container.read(reportOrdersListGroupProvider) == u"line"_s;
    const ReportMoneyFormat format = ReportMoneyFormat::of(m_container.read(authProvider));
    const ReportOrdersListView view = reportOrdersListView(answer, byLine, format);
    struct Tile {
        QString label;
        QString value;
        LineIcon icon;
        bool shown;
    };
    const Tile tiles[] = {
        {u"Orders"_s, view.orders, LineIcon::longReceipt, !byLine},
        {u"Lines"_s, view.lines, LineIcon::note, byLine},
        {u"Units"_s, view.units, LineIcon::productBox, byLine},
        {u"Subtotal"_s, view.subtotal, LineIcon::trendingUp, true},
        {u"Discounts"_s, view.discounts, LineIcon::offer, true},
        {u"Tax"_s, view.tax, LineIcon::bank, true},
        {u"Shipping"_s, view.shipping, LineIcon::localShipping, !byLine},
        {u"Tip"_s, view.tip, LineIcon::giftCard, !byLine},
        {u"Total"_s, view.total, LineIcon::payments, true},
    };
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *tileRow = new QWidget(box);
    tileRow->setObjectName(u"ordersListTiles"_s);
    auto *flow = new WrappingItemLayout(tileRow, 12);
    for (const Tile &tile : tiles) {
        if (tile.shown)
            flow->addWidget(new KpiTile(tile.label, tile.value, tile.icon));
    }
    column->addWidget(tileRow);

    const QStringList heads =
        byLine ? QStringList{u"Date"_s,       u"Order #"_s,  u"Financial"_s, u"Fulfillment"_s,
                             u"Gateway"_s,    u"Source"_s,   u"Customer"_s,  u"Staff"_s,
                             u"Product"_s,    u"Variant"_s,  u"SKU"_s,       u"Qty"_s,
                             u"Unit Price"_s, u"Discount"_s, u"Subtotal"_s,  u"Tax"_s,
                             u"Total"_s}
               : QStringList{u"Date"_s,    u"Order #"_s,  u"Financial"_s, u"Fulfillment"_s,
                             u"Gateway"_s, u"Source"_s,   u"Customer"_s,  u"Staff"_s,
                             u"Items"_s,   u"Units"_s,    u"Subtotal"_s,  u"Discounts"_s,
                             u"Tax"_s,     u"Shipping"_s, u"Tip"_s,       u"Total"_s};
    QSet<int> numeric;
    for (int i = byLine ? 11 : 8; i < heads.size(); ++i)
        numeric.insert(i);
    column->addWidget(new ReportSection(byLine ? u"Order Lines"_s : u"Orders"_s,
                                        new SimpleTable(heads, view.rows, numeric)));

    const ReportPaging paging = reportPaging(byLine ? answer.linePages : answer.orderPages,
                                             m_container.read(reportOrdersListPageProvider),
                                             byLine ? u"lines"_s : u"orders"_s);
    auto *pager = new QWidget(box);
    auto *pagerRow = new QHBoxLayout(pager);
    pagerRow->setContentsMargins(0, 0, 0, 0);
    auto *text = new QLabel(paging.text, pager);
    text->setObjectName(u"ordersListPaging"_s);
    text->setTextFormat(Qt::PlainText);
    pagerRow->addWidget(text);
    pagerRow->addStretch(1);
    const QColor ink = palette().color(QPalette::ButtonText);
    ProviderContainer *container = &m_container;
    for (const auto &[name, icon, target, enabled] :
         {std::tuple{"ordersListPrevious", LineIcon::chevronLeft, paging.current - 1,
                     paging.hasPrevious()},
          std::tuple{"ordersListNext", LineIcon::chevronRight, paging.current + 1,
                     paging.hasNext()}}) {
        QPushButton *button = makeButton(ButtonKind::text, lineIcon(icon, ink), QString(), pager);
        button->setObjectName(QString::fromLatin1(name));
        button->setEnabled(enabled);
        const int page = int(target);
        connect(button, &QPushButton::clicked, button, [container, page] {
            container->notifier(reportOrdersListPageProvider)->set(page);
        });
        pagerRow->addWidget(button);
    }
    column->addWidget(pager);
    return box;
}

} // namespace kelvra

#include "moc_orders_list_report_tab.cpp"
