#include "features/reports/ui/sales_reports_tab.h"

#include "data/models/reports/report_values.h"
#include "data/models/reports/reports_overview.h"
#include "features/auth/state/auth_provider.h"
#include "features/reports/state/report_format.h"
#include "features/reports/state/reports_provider.h"
#include "features/reports/ui/report_blocks.h"
#include "features/reports/ui/reports_toolbar.h"
#include "foundation/state/provider_container.h"
#include "ui_common/buttons.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/reports_widgets.h"

#include <QtCore/QDate>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *salesTabText(const QString &text, const char *name)
{
    auto *label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

template<typename P, typename B>
ReportsAsyncWrap *SalesReportsTab::watch(const P &provider, B build)
{
    auto *wrap = new ReportsAsyncWrap([this, &provider] { m_container.invalidate(provider); });
    if constexpr (std::is_same_v<P, FutureProvider<TopProductsReport>>)
        m_topProducts = wrap;
    else
        m_periodWraps.append(wrap);
    watchReport(wrap, provider, build);
    return wrap;
}

SalesReportsTab::SalesReportsTab(ProviderContainer &container, QWidget *parent)
    : ReportTabPage(container, parent)
{
    setObjectName(u"salesReportsTab"_s);
    // The export's source is the current one, which the toolbar sends of itself.
    addPart(new ReportsToolbar(container, u"sales-summary"_s, {}, true, true));

    addPart(watch(reportsOverviewProvider,
                  [this](const ReportsOverview &overview) { return overviewTiles(overview); }));

    const auto money = [this] { return ReportMoneyFormat::of(m_container.read(authProvider)); };

    addPart(new ReportSection(
        u"Sales by Day"_s,
        watch(reportSalesByDayProvider, [money](const SalesByDayReport &report) -> QWidget * {
            if (report.days.isEmpty())
                return salesTabText(u"No sales in this period."_s, "salesByDayEmpty");
            const ReportMoneyFormat format = money();
            QList<SeriesBarPoint> points;
            QList<QStringList> rows;
            for (const SalesByDayRow &day : report.days) {
                points.append({reportShortDate(day.date), day.sales.chartValue()});
                rows.append({day.date, QString::number(day.orders), formatMoney(format, day.sales),
                             formatMoney(format, day.tax)});
            }
            return reportColumnOf(
                {new SeriesBarChart(points, 140,
                                    [format](double value) { return format.amount(value); }),
                 new SimpleTable({u"Date"_s, u"Orders"_s, u"Sales"_s, u"Tax"_s}, rows, {1, 2, 3})});
        })));

    addPart(new ReportSection(
        u"Sales by Hour"_s,
        watch(reportSalesByHourProvider, [money](const SalesByHourReport &report) -> QWidget * {
            if (report.buckets.isEmpty())
                return salesTabText(u"No hourly data available."_s, "salesByHourEmpty");
            const ReportMoneyFormat format = money();
            QList<SeriesBarPoint> points;
            for (const SalesByHourBucket &bucket : report.buckets)
                points.append({bucket.label, bucket.sales.chartValue()});
            return new SeriesBarChart(points, 140,
                                      [format](double value) { return format.amount(value); });
        })));

    auto *pair = new QWidget;
    auto *pairRow = new QHBoxLayout(pair);
    pairRow->setContentsMargins(0, 0, 0, 0);
    pairRow->setSpacing(12);
    pairRow->addWidget(
        new ReportSection(u"Sales by Payment"_s,
                          watch(reportSalesByPaymentProvider,
                                [money](const SalesByPaymentReport &report) -> QWidget * {
                                    const ReportMoneyFormat format = money();
                                    QList<QStringList> rows;
                                    for (const SalesByPaymentRow &entry : report.breakdown) {
                                        rows.append({entry.gateway, QString::number(entry.orders),
                                                     QString::number(entry.legs),
                                                     formatMoney(format, entry.gross),
                                                     formatMoney(format, entry.refunded),
                                                     formatMoney(format, entry.total)});
                                    }
                                    return new SimpleTable({u"Gateway"_s, u"Orders"_s, u"Legs"_s,
                                                            u"Gross"_s, u"Refunded"_s, u"Net"_s},
                                                           rows, {1, 2, 3, 4, 5});
                                })),
        1, Qt::AlignTop);
    pairRow->addWidget(
        new ReportSection(u"Sales by Staff"_s,
                          watch(reportSalesByStaffProvider,
                                [money](const SalesByStaffReport &report) -> QWidget * {
                                    const ReportMoneyFormat format = money();
                                    QList<QStringList> rows;
                                    for (const SalesByStaffRow &entry : report.staff) {
                                        rows.append({entry.name, QString::number(entry.orders),
                                                     formatMoney(format, entry.sales),
                                                     formatMoney(format, entry.avgBasket)});
                                    }
                                    return new SimpleTable(
                                        {u"Staff"_s, u"Orders"_s, u"Sales"_s, u"Avg Basket"_s},
                                        rows, {1, 2, 3});
                                })),
        1, Qt::AlignTop);
    addPart(pair);
    addPart(matrixSection());
    addPart(topProductsSection());

    whenChanged([this] { showReloading(true, true); }, reportDateRangeProvider);
    whenChanged([this] { showReloading(false, true); }, reportSourceProvider);
    whenChanged([this] { showReloading(true, false); }, reportTopProductsSortProvider,
                reportTopProductsLimitProvider);
}

void SalesReportsTab::showReloading(bool topProductsToo, bool othersToo)
{
    if (othersToo) {
        for (ReportsAsyncWrap *wrap : m_periodWraps)
            wrap->showLoading();
    }
    if (topProductsToo && m_topProducts)
        m_topProducts->showLoading();
}

QWidget *SalesReportsTab::overviewTiles(const ReportsOverview &overview) const
{
    const ReportMoneyFormat format = ReportMoneyFormat::of(m_container.read(authProvider));
    const std::optional<ReportsOverviewPeriod> &previous = overview.previous;
    const auto was = [&previous](std::int64_t ReportsOverviewPeriod::*field) {
        return previous ? std::optional<std::int64_t>((*previous).*field) : std::nullopt;
    };
    struct Tile {
        QString label;
        QString value;
        std::optional<QString> subtitle;
        LineIcon icon;
    };
    const Tile tiles[] = {
        {u"Orders"_s, QString::number(overview.orders),
         reportDelta(overview.orders, was(&ReportsOverviewPeriod::orders)), LineIcon::shoppingBag},
        {u"Sales after discounts"_s, format.cents(overview.grossSalesCents),
         reportDelta(overview.grossSalesCents, was(&ReportsOverviewPeriod::grossSalesCents)),
         LineIcon::trendingUp},
        {u"Net Sales"_s, format.cents(overview.netSalesCents),
         reportDelta(overview.netSalesCents, was(&ReportsOverviewPeriod::netSalesCents)),
         LineIcon::payments},
        {u"Avg Order"_s, format.cents(overview.avgOrderValueCents),
         reportDelta(overview.avgOrderValueCents, was(&ReportsOverviewPeriod::avgOrderValueCents)),
         LineIcon::longReceipt},
        {u"Tax"_s, format.cents(overview.totalTaxCents),
         reportDelta(overview.totalTaxCents, was(&ReportsOverviewPeriod::totalTaxCents)),
         LineIcon::wallet},
        {u"Discounts"_s, format.cents(overview.totalDiscountsCents),
         reportDelta(overview.totalDiscountsCents,
                     was(&ReportsOverviewPeriod::totalDiscountsCents)),
         LineIcon::offer},
        {u"Refunds"_s,
         QString::number(overview.returns) + u" / "_s + format.cents(overview.refundsCents),
         reportDelta(overview.refundsCents, was(&ReportsOverviewPeriod::refundsCents)),
         LineIcon::history},
    };
    auto *box = new QWidget;
    box->setObjectName(u"salesOverviewTiles"_s);
    // A wrapping row: as many tiles on a line as the width holds.
    auto *row = new WrappingItemLayout(box, 12);
    for (const Tile &tile : tiles)
        row->addWidget(new KpiTile(tile.label, tile.value, tile.icon, tile.subtitle));
    return box;
}

QWidget *SalesReportsTab::matrixSection()
{
    const auto money = [this] { return ReportMoneyFormat::of(m_container.read(authProvider)); };
    QWidget *wrap =
        watch(reportSalesByDayPaymentProvider,
              [money](const SalesByDayPaymentReport &report) -> QWidget * {
                  if (report.days.isEmpty() || report.gateways.isEmpty())
                      return salesTabText(u"No payments in this period."_s, "salesMatrixEmpty");
                  const ReportMoneyFormat format = money();
                  QStringList columns{u"Date"_s};
                  QSet<int> numeric;
                  for (const QString &key : report.gateways) {
                      numeric.insert(int(columns.size()));
                      columns << humanizeGateway(key);
                  }
                  numeric.insert(int(columns.size()));
                  columns << u"Total"_s;
                  const auto cells = [&format](const QList<ReportMoneyCell> &byGateway,
                                               const ReportMoneyCell &total, QStringList row) {
                      for (const ReportMoneyCell &cell : byGateway)
                          row << formatMoney(format, cell);
                      row << formatMoney(format, total);
                      return row;
                  };
                  QList<QStringList> rows;
                  for (const SalesByDayPaymentDay &day : report.days)
                      rows << cells(day.byGateway, day.total, {day.date});
                  rows << cells(report.grandByGateway, report.grandTotal, {u"Grand Total"_s});
                  return new SimpleTable(columns, rows, numeric);
              });
    QPushButton *csv = reportCsvButton("salesMatrixCsv", [this] {
        const ReportDateRange range = m_container.read(reportDateRangeProvider);
        ReportQuery params;
        params.add(u"from"_s, reports::dateOnly(range.from))
            .add(u"to"_s, reports::dateOnly(range.to));
        ReportExporter::of(m_container)
            .downloadAndOpen(this, u"csv"_s, u"sales-by-day-payment"_s, params);
    });
    return new ReportSection(u"Sales by Day × Payment"_s, wrap, {csv});
}

QWidget *SalesReportsTab::topProductsSection()
{
    const auto money = [this] { return ReportMoneyFormat::of(m_container.read(authProvider)); };
    QWidget *wrap =
        watch(reportTopProductsProvider, [money](const TopProductsReport &report) -> QWidget * {
            const ReportMoneyFormat format = money();
            QList<QStringList> rows;
            int position = 0;
            for (const TopProductRow &product : report.products) {
                rows.append({QString::number(++position), product.title, product.sku,
                             QString::number(std::llround(product.quantity)),
                             formatMoney(format, product.revenue)});
            }
            return new SimpleTable({u"#"_s, u"Product"_s, u"SKU"_s, u"Qty"_s, u"Revenue"_s}, rows,
                                   {0, 3, 4});
        });

    auto *sort = new QComboBox;
    sort->setObjectName(u"topProductsSort"_s);
    sort->addItem(u"Revenue"_s, u"revenue"_s);
    sort->addItem(u"Quantity"_s, u"quantity"_s);
    sort->setCurrentIndex(
        std::max(0, sort->findData(m_container.read(reportTopProductsSortProvider))));
    connect(sort, &QComboBox::activated, this, [this, sort](int index) {
        m_container.notifier(reportTopProductsSortProvider)->set(sort->itemData(index).toString());
    });
    auto *limit = new QComboBox;
    limit->setObjectName(u"topProductsLimit"_s);
    for (int value : {10, 25, 50, 100})
        limit->addItem(u"Top %1"_s.arg(value), value);
    limit->setCurrentIndex(
        std::max(0, limit->findData(m_container.read(reportTopProductsLimitProvider))));
    connect(limit, &QComboBox::activated, this, [this, limit](int index) {
        m_container.notifier(reportTopProductsLimitProvider)->set(limit->itemData(index).toInt());
    });
    QPushButton *csv = reportCsvButton("topProductsCsv", [this] {
        const ReportDateRange range = m_container.read(reportDateRangeProvider);
        ReportQuery params;
        params.add(u"from"_s, reports::dateOnly(range.from))
            .add(u"to"_s, reports::dateOnly(range.to))
            .add(u"sort"_s, m_container.read(reportTopProductsSortProvider))
            .add(u"limit"_s, qint64(m_container.read(reportTopProductsLimitProvider)));
        ReportExporter::of(m_container).downloadAndOpen(this, u"csv"_s, u"top-products"_s, params);
    });
    return new ReportSection(u"Top Products"_s, wrap, {sort, limit, csv});
}

} // namespace kelvra

#include "moc_sales_reports_tab.cpp"
