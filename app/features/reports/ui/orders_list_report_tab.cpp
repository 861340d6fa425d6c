#include "features/reports/ui/orders_list_report_tab.h"

#include "features/reports/state/report_format.h"
#include "features/reports/state/report_orders_list_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

OrdersListReportTab::OrdersListReportTab(ProviderContainer &container, QWidget *parent)
    : ReportListTab(
          container, u"ordersListReportTab"_s,
          {.report = u"orders-list"_s,
           .showSource = true,
           // The applied filters, as the list was asked for.
           .exportParams = [&container] { return reportOrdersListExportParams(container); },
           .prefix = u"ordersList"_s,
           .page = &reportOrdersListPageProvider},
          parent)
{
    const QList<QLineEdit *> typed = typedFilters(
        {{u"Search (order #, customer, email)"_s, "ordersListSearch",
          m_container.read(reportOrdersListSearchProvider)},
         {u"Gateway"_s, "ordersListGateway",
          m_container.read(reportOrdersListGatewayProvider).value_or(QString())},
         {u"Staff ID"_s, "ordersListStaff",
          m_container.read(reportOrdersListStaffProvider).value_or(QString())},
         {u"Customer ID"_s, "ordersListCustomer",
          m_container.read(reportOrdersListCustomerProvider).value_or(QString())}},
        280, {},
        [this](const QStringList &texts) {
            applyReportOrdersListFilters(m_container, texts[0], texts[1], texts[2], texts[3]);
        },
        [this] { clearReportOrdersListFilters(m_container); });
    m_search = typed[0];
    m_gateway = typed[1];
    m_staff = typed[2];
    m_customer = typed[3];
    addFilterLine(chipRow(u"Financial status"_s, reportOrdersListFinancialStatuses(), true));
    addFilterLine(chipRow(u"Fulfillment status"_s, reportOrdersListFulfillmentStatuses(), false));
    arrangement({.groups = {{u"Per Order"_s, u"order"_s}, {u"Per Line"_s, u"line"_s}},
                 .group = &reportOrdersListGroupProvider,
                 .sorts = {{u"Sort: Date"_s, u"created_at"_s},
                           {u"Sort: Order #"_s, u"order_number"_s},
                           {u"Sort: Total"_s, u"total"_s},
                           {u"Sort: Subtotal"_s, u"subtotal"_s},
                           {u"Sort: Tax"_s, u"tax"_s}},
                 .sort = &reportOrdersListSortProvider,
                 .direction = &reportOrdersListDirectionProvider,
                 .perPage = &reportOrdersListPerPageProvider});
    addFilters();

    showList<ReportOrdersListAnswer>(
        reportOrdersListProvider,
        [this](const ReportOrdersListAnswer &answer) { return listOf(answer); });
    reloadOn(reportOrdersListSearchProvider, reportOrdersListGatewayProvider,
             reportOrdersListStaffProvider, reportOrdersListCustomerProvider,
             reportOrdersListFinancialStatusProvider, reportOrdersListFulfillmentStatusProvider);
    showChoices();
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
            toFirstPage();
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

void OrdersListReportTab::showOwnChoices()
{
    const QSet<QString> financial = m_container.read(reportOrdersListFinancialStatusProvider);
    const QSet<QString> fulfilment = m_container.read(reportOrdersListFulfillmentStatusProvider);
    for (QPushButton *chip : m_chips) {
        const QString status = chip->objectName().mid(QStringLiteral("ordersListChip_").size());
        const QSignalBlocker quiet(chip);
        chip->setChecked(financial.contains(status) || fulfilment.contains(status));
    }
}

ReportListView OrdersListReportTab::listOf(const ReportOrdersListAnswer &answer) const
{
    const bool byLine = m_container.read(reportOrdersListGroupProvider) == u"line"_s;
    const ReportMoneyFormat format = ReportMoneyFormat::of(m_container.read(authProvider));
    const ReportOrdersListView view = reportOrdersListView(answer, byLine, format);
    struct Tile {
        ReportTileFacts facts;
        bool shown;
    };
    const Tile tiles[] = {
        {{u"Orders"_s, view.orders, LineIcon::longReceipt}, !byLine},
        {{u"Lines"_s, view.lines, LineIcon::note}, byLine},
        {{u"Units"_s, view.units, LineIcon::productBox}, byLine},
        {{u"Subtotal"_s, view.subtotal, LineIcon::trendingUp}, true},
        {{u"Discounts"_s, view.discounts, LineIcon::offer}, true},
        {{u"Tax"_s, view.tax, LineIcon::bank}, true},
        {{u"Shipping"_s, view.shipping, LineIcon::localShipping}, !byLine},
        {{u"Tip"_s, view.tip, LineIcon::giftCard}, !byLine},
        {{u"Total"_s, view.total, LineIcon::payments}, true},
    };
    ReportListView shown;
    for (const Tile &tile : tiles) {
        if (tile.shown)
            shown.totals << tile.facts;
    }
    shown.title = byLine ? u"Order Lines"_s : u"Orders"_s;
    shown.heads =
        byLine ? QStringList{u"Date"_s,       u"Order #"_s,  u"Financial"_s, u"Fulfillment"_s,
                             u"Gateway"_s,    u"Source"_s,   u"Customer"_s,  u"Staff"_s,
                             u"Product"_s,    u"Variant"_s,  u"SKU"_s,       u"Qty"_s,
                             u"Unit Price"_s, u"Discount"_s, u"Subtotal"_s,  u"Tax"_s,
                             u"Total"_s}
               : QStringList{u"Date"_s,    u"Order #"_s,  u"Financial"_s, u"Fulfillment"_s,
                             u"Gateway"_s, u"Source"_s,   u"Customer"_s,  u"Staff"_s,
                             u"Items"_s,   u"Units"_s,    u"Subtotal"_s,  u"Discounts"_s,
                             u"Tax"_s,     u"Shipping"_s, u"Tip"_s,       u"Total"_s};
    shown.rows = view.rows;
    shown.firstFigure = byLine ? 11 : 8;
    shown.paging = reportPaging(byLine ? answer.linePages : answer.orderPages,
                                m_container.read(reportOrdersListPageProvider),
                                byLine ? u"lines"_s : u"orders"_s);
    return shown;
}

} // namespace kelvra

#include "moc_orders_list_report_tab.cpp"
