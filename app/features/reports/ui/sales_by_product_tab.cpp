#include "features/reports/ui/sales_by_product_tab.h"

#include "features/reports/state/report_format.h"
#include "features/reports/state/report_sales_by_product_provider.h"
#include "ui_common/line_icon.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

using namespace Qt::StringLiterals;

namespace kelvra {

SalesByProductTab::SalesByProductTab(ProviderContainer &container, QWidget *parent)
    : ReportListTab(
          container, u"salesByProductTab"_s,
          {.report = u"sales-by-product"_s,
           .exportParams = [&container] { return reportSalesByProductExportParams(container); },
           .prefix = u"products"_s,
           .page = &reportSalesByProductPageProvider},
          parent)
{
    m_status = choiceBox(u"productsStatus"_s,
                         {{u"Any status"_s, QVariant()},
                          {u"Active"_s, u"active"_s},
                          {u"Draft"_s, u"draft"_s},
                          {u"Archived"_s, u"archived"_s}},
                         reportSalesByProductStatusProvider);
    m_status->setToolTip(u"Product status"_s);
    m_search = typedFilters(
                   {{u"Search (title / SKU / variant)"_s, "productsSearch",
                     m_container.read(reportSalesByProductSearchProvider)},
                    {u"Product type"_s, "productsType",
                     m_container.read(reportSalesByProductProductTypeProvider).value_or(QString())},
                    {u"Vendor"_s, "productsVendor",
                     m_container.read(reportSalesByProductVendorProvider).value_or(QString())},
                    {u"Tag"_s, "productsTag",
                     m_container.read(reportSalesByProductTagProvider).value_or(QString())}},
                   260, {m_status},
                   [this](const QStringList &texts) {
                       applyReportSalesByProductFilters(m_container, texts[0], texts[1], texts[2],
                                                        texts[3]);
                   },
                   [this] { clearReportSalesByProductFilters(m_container); })
                   .first();

    m_includeZero = new QCheckBox(u"Include zero-sale products"_s, m_filters);
    m_includeZero->setObjectName(u"productsIncludeZero"_s);
    connect(m_includeZero, &QCheckBox::clicked, this, [this](bool on) {
        m_container.notifier(reportSalesByProductIncludeZeroProvider)->set(on);
        toFirstPage();
    });
    arrangement({.groups = {{u"By Product"_s, u"product"_s}, {u"By Variant"_s, u"variant"_s}},
                 .group = &reportSalesByProductGroupProvider,
                 .sorts = {{u"Sort: Revenue"_s, u"revenue"_s},
                           {u"Sort: Quantity"_s, u"quantity"_s},
                           {u"Sort: Profit"_s, u"profit"_s},
                           {u"Sort: Orders"_s, u"orders"_s},
                           {u"Sort: Title"_s, u"title"_s}},
                 .sort = &reportSalesByProductSortProvider,
                 .direction = &reportSalesByProductDirectionProvider,
                 .perPage = &reportSalesByProductPerPageProvider,
                 .extra = {m_includeZero}});
    addFilters();

    showList<ReportSalesByProductAnswer>(
        reportSalesByProductProvider,
        [this](const ReportSalesByProductAnswer &answer) { return listOf(answer); });
    reloadOn(reportSalesByProductSearchProvider, reportSalesByProductProductTypeProvider,
             reportSalesByProductVendorProvider, reportSalesByProductTagProvider,
             reportSalesByProductIncludeZeroProvider);
    showChoices();
}

void SalesByProductTab::showOwnChoices()
{
    // Shown by product only; the choice stays and is sent by variant too.
    m_includeZero->setChecked(m_container.read(reportSalesByProductIncludeZeroProvider));
    m_includeZero->setVisible(m_container.read(reportSalesByProductGroupProvider) == u"product"_s);
}

ReportListView SalesByProductTab::listOf(const ReportSalesByProductAnswer &answer) const
{
    const bool byVariant = m_container.read(reportSalesByProductGroupProvider) == u"variant"_s;
    const ReportMoneyFormat format = ReportMoneyFormat::of(m_container.read(authProvider));
    const auto money = [&](int at) { return formatMoney(format, answer.totals.value(at)); };
    ReportListView shown;
    shown.paging =
        reportPaging(answer.pages, m_container.read(reportSalesByProductPageProvider), u"rows"_s);
    shown.totals = {
        {u"Rows"_s, QString::number(shown.paging.total), LineIcon::note},
        {u"Units Sold"_s, QString::number(answer.units), LineIcon::productBox},
        {u"Orders"_s, QString::number(answer.orders), LineIcon::shoppingBag},
        {u"Gross Revenue"_s, money(0), LineIcon::trendingUp},
        {u"Discounts"_s, money(1), LineIcon::offer},
        {u"Net Revenue"_s, money(2), LineIcon::payments},
        {u"COGS"_s, money(3), LineIcon::warehouse},
        {u"Gross Profit"_s, money(4), LineIcon::wallet},
        {u"Margin %"_s, reportPercent(answer.marginPercent), LineIcon::insights},
    };
    for (const ReportProductRow &row : answer.rows)
        shown.rows << reportProductRow(row, format, byVariant);
    shown.heads = QStringList{u"Product"_s};
    if (byVariant)
        shown.heads << u"Variant"_s;
    shown.heads << u"SKU"_s << u"Orders"_s << u"Units"_s << u"Gross"_s << u"Discounts"_s << u"Net"_s
                << u"COGS"_s << u"Profit"_s << u"Margin %"_s << u"Avg Price"_s;
    shown.firstFigure = byVariant ? 3 : 2;
    shown.title = byVariant ? u"Sales by Variant"_s : u"Sales by Product"_s;
    return shown;
}

} // namespace kelvra

#include "moc_sales_by_product_tab.cpp"
