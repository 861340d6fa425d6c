#include "features/reports/ui/sales_by_product_tab.h"

#include "features/auth/state/auth_provider.h"
#include "features/reports/state/report_format.h"
#include "features/reports/state/report_sales_by_product_provider.h"
#include "features/reports/state/reports_provider.h"
#include "features/reports/ui/report_blocks.h"
#include "features/reports/ui/reports_toolbar.h"
#include "foundation/state/provider_container.h"
#include "ui_common/buttons.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLineEdit *productTabField(const QString &label, const char *name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(label);
    field->setMinimumWidth(label.size() > 20 ? 260 : 140);
    return field;
}

QComboBox *productTabBox(const char *name, const QList<std::pair<QString, QVariant>> &items,
                         QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const auto &[label, value] : items)
        box->addItem(label, value);
    return box;
}

QWidget *productTabRow(QWidget *parent, const QList<QWidget *> &items)
{
    auto *row = new QWidget(parent);
    auto *flow = new WrappingItemLayout(row, 8);
    for (QWidget *item : items)
        flow->addWidget(item);
    return row;
}

} // namespace

SalesByProductTab::SalesByProductTab(ProviderContainer &container, QWidget *parent)
    : QScrollArea(parent)
    , m_container(container)
{
    setObjectName(u"salesByProductTab"_s);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    m_toolbar = new ReportsToolbar(container, u"sales-by-product"_s, {}, false, true);
    m_toolbar->setParamsSource(
        [&container] { return reportSalesByProductExportParams(container); });
    column->addWidget(m_toolbar);
    column->addWidget(filtersSection());
    m_result =
        new ReportsAsyncWrap([&container] { container.invalidate(reportSalesByProductProvider); });
    column->addWidget(m_result);
    column->addStretch(1);
    setWidget(page);

    const auto show = [this](const AsyncValue<ReportSalesByProductAnswer> &value) {
        m_result->show<ReportSalesByProductAnswer>(
            value, [this](const ReportSalesByProductAnswer &answer) { return resultFor(answer); });
    };
    m_watching.push_back(m_container.listen(
        reportSalesByProductProvider,
        [show](const AsyncValue<ReportSalesByProductAnswer> *,
               const AsyncValue<ReportSalesByProductAnswer> &value) { show(value); }));
    show(m_container.read(reportSalesByProductProvider));

    // A new period or choice shows progress at once; a refresh keeps the rows.
    const auto reloading = [this] {
        m_result->showLoading();
        showChoices();
    };
    m_watching.push_back(m_container.listen(
        reportDateRangeProvider,
        [reloading](const ReportDateRange *, const ReportDateRange &) { reloading(); }));
    for (const NotifierProvider<ReportTextChoice> *choice :
         {&reportSalesByProductSearchProvider, &reportSalesByProductGroupProvider,
          &reportSalesByProductSortProvider, &reportSalesByProductDirectionProvider}) {
        m_watching.push_back(m_container.listen(
            *choice, [reloading](const QString *, const QString &) { reloading(); }));
    }
    for (const NotifierProvider<ReportOptionalTextChoice> *choice :
         {&reportSalesByProductProductTypeProvider, &reportSalesByProductVendorProvider,
          &reportSalesByProductTagProvider, &reportSalesByProductStatusProvider}) {
        m_watching.push_back(m_container.listen(
            *choice, [reloading](const std::optional<QString> *, const std::optional<QString> &) {
                reloading();
            }));
    }
    for (const NotifierProvider<ReportNumberChoice> *choice :
         {&reportSalesByProductPageProvider, &reportSalesByProductPerPageProvider}) {
        m_watching.push_back(
            m_container.listen(*choice, [reloading](const int *, const int &) { reloading(); }));
    }
    m_watching.push_back(
        m_container.listen(reportSalesByProductIncludeZeroProvider,
                           [reloading](const bool *, const bool &) { reloading(); }));
    showChoices();
}

QWidget *SalesByProductTab::filtersSection()
{
    auto *body = new QWidget;
    auto *lines = new QVBoxLayout(body);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(12);

    m_search = productTabField(u"Search (title / SKU / variant)"_s, "productsSearch", body);
    m_search->addAction(lineIcon(LineIcon::search, palette().color(QPalette::Text)),
                        QLineEdit::LeadingPosition);
    m_type = productTabField(u"Product type"_s, "productsType", body);
    m_vendor = productTabField(u"Vendor"_s, "productsVendor", body);
    m_tag = productTabField(u"Tag"_s, "productsTag", body);
    m_search->setText(m_container.read(reportSalesByProductSearchProvider));
    m_type->setText(m_container.read(reportSalesByProductProductTypeProvider).value_or(QString()));
    m_vendor->setText(m_container.read(reportSalesByProductVendorProvider).value_or(QString()));
    m_tag->setText(m_container.read(reportSalesByProductTagProvider).value_or(QString()));
    m_status = productTabBox("productsStatus",
                             {{u"Any status"_s, QVariant()},
                              {u"Active"_s, u"active"_s},
                              {u"Draft"_s, u"draft"_s},
                              {u"Archived"_s, u"archived"_s}},
                             body);
    m_status->setToolTip(u"Product status"_s);
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_status->itemData(index);
        m_container.notifier(reportSalesByProductStatusProvider)
            ->set(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
        resetReportSalesByProductPage(m_container);
    });
    const QColor ink = palette().color(QPalette::ButtonText);
    m_apply = makeButton(ButtonKind::filled, lineIcon(LineIcon::tune, ink), u"Apply"_s, body);
    m_apply->setObjectName(u"productsApply"_s);
    m_clear = makeButton(ButtonKind::text, lineIcon(LineIcon::close, ink), u"Clear"_s, body);
    m_clear->setObjectName(u"productsClear"_s);
    const auto apply = [this] {
        applyReportSalesByProductFilters(m_container, m_search->text(), m_type->text(),
                                         m_vendor->text(), m_tag->text());
    };
    connect(m_apply, &QPushButton::clicked, this, apply);
    for (QLineEdit *field : {m_search, m_type, m_vendor, m_tag})
        connect(field, &QLineEdit::returnPressed, this, apply);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        for (QLineEdit *field : {m_search, m_type, m_vendor, m_tag})
            field->clear();
        clearReportSalesByProductFilters(m_container);
    });
    lines->addWidget(
        productTabRow(body, {m_search, m_type, m_vendor, m_tag, m_status, m_apply, m_clear}));

    auto *grouping = new QWidget(body);
    auto *segments = new QHBoxLayout(grouping);
    segments->setContentsMargins(0, 0, 0, 0);
    m_grouping = new QButtonGroup(this);
    for (const auto &[label, value] :
         {std::pair{u"By Product"_s, u"product"_s}, std::pair{u"By Variant"_s, u"variant"_s}}) {
        QPushButton *segment = makeButton(ButtonKind::outlined, label, grouping);
        segment->setObjectName(u"productsGroup_"_s + value);
        segment->setCheckable(true);
        segment->setProperty("value", value);
        m_grouping->addButton(segment);
        segments->addWidget(segment);
    }
    connect(m_grouping, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *segment) {
        m_container.notifier(reportSalesByProductGroupProvider)
            ->set(segment->property("value").toString());
        resetReportSalesByProductPage(m_container);
    });
    m_sort = productTabBox("productsSort",
                           {{u"Sort: Revenue"_s, u"revenue"_s},
                            {u"Sort: Quantity"_s, u"quantity"_s},
                            {u"Sort: Profit"_s, u"profit"_s},
                            {u"Sort: Orders"_s, u"orders"_s},
                            {u"Sort: Title"_s, u"title"_s}},
                           body);
    m_direction =
        productTabBox("productsDirection", {{u"Desc"_s, u"desc"_s}, {u"Asc"_s, u"asc"_s}}, body);
    m_perPage = productTabBox("productsPerPage",
                              {{u"25 / page"_s, 25},
                               {u"50 / page"_s, 50},
                               {u"100 / page"_s, 100},
                               {u"200 / page"_s, 200}},
                              body);
    connect(m_sort, &QComboBox::activated, this, [this](int index) {
        m_container.notifier(reportSalesByProductSortProvider)
            ->set(m_sort->itemData(index).toString());
        resetReportSalesByProductPage(m_container);
    });
    connect(m_direction, &QComboBox::activated, this, [this](int index) {
        m_container.notifier(reportSalesByProductDirectionProvider)
            ->set(m_direction->itemData(index).toString());
        resetReportSalesByProductPage(m_container);
    });
    connect(m_perPage, &QComboBox::activated, this, [this](int index) {
        m_container.notifier(reportSalesByProductPerPageProvider)
            ->set(m_perPage->itemData(index).toInt());
        resetReportSalesByProductPage(m_container);
    });
    m_includeZero = new QCheckBox(u"Include zero-sale products"_s, body);
    m_includeZero->setObjectName(u"productsIncludeZero"_s);
    connect(m_includeZero, &QCheckBox::clicked, this, [this](bool on) {
        m_container.notifier(reportSalesByProductIncludeZeroProvider)->set(on);
        resetReportSalesByProductPage(m_container);
    });
    lines->addWidget(
        productTabRow(body, {grouping, m_sort, m_direction, m_perPage, m_includeZero}));
    return new ReportSection(u"Filters"_s, body);
}

void SalesByProductTab::showChoices()
{
    const QString group = m_container.read(reportSalesByProductGroupProvider);
    for (QAbstractButton *segment : m_grouping->buttons())
        segment->setChecked(segment->property("value").toString() == group);
    const auto select = [](QComboBox *box, const QVariant &value) {
        const int index = box->findData(value);
        if (index >= 0)
            box->setCurrentIndex(index);
    };
    select(m_sort, m_container.read(reportSalesByProductSortProvider));
    select(m_direction, m_container.read(reportSalesByProductDirectionProvider));
    select(m_perPage, m_container.read(reportSalesByProductPerPageProvider));
    const std::optional<QString> status = m_container.read(reportSalesByProductStatusProvider);
    m_status->setCurrentIndex(status ? std::max(0, m_status->findData(*status)) : 0);
    // Shown by product only; the choice stays and is sent by variant too.
    m_includeZero->setChecked(m_container.read(reportSalesByProductIncludeZeroProvider));
    m_includeZero->setVisible(group == u"product"_s);
}

QWidget *SalesByProductTab::resultFor(const ReportSalesByProductAnswer &answer) const
{
    const bool byVariant = m_container.read(reportSalesByProductGroupProvider) == u"variant"_s;
    const ReportMoneyFormat format = ReportMoneyFormat::of(m_container.read(authProvider));
    const auto money = [&](int at) { return formatMoney(format, answer.totals.value(at)); };
    const ReportPaging paging =
        reportPaging(answer.pages, m_container.read(reportSalesByProductPageProvider), u"rows"_s);
    const std::pair<QString, std::pair<QString, LineIcon>> tiles[] = {
        {u"Rows"_s, {QString::number(paging.total), LineIcon::note}},
        {u"Units Sold"_s, {QString::number(answer.units), LineIcon::productBox}},
        {u"Orders"_s, {QString::number(answer.orders), LineIcon::shoppingBag}},
        {u"Gross Revenue"_s, {money(0), LineIcon::trendingUp}},
        {u"Discounts"_s, {money(1), LineIcon::offer}},
        {u"Net Revenue"_s, {money(2), LineIcon::payments}},
        {u"COGS"_s, {money(3), LineIcon::warehouse}},
        {u"Gross Profit"_s, {money(4), LineIcon::wallet}},
        {u"Margin %"_s, {reportPercent(answer.marginPercent), LineIcon::insights}},
    };
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *tileRow = new QWidget(box);
    tileRow->setObjectName(u"productsTiles"_s);
    auto *flow = new WrappingItemLayout(tileRow, 12);
    for (const auto &[label, shown] : tiles)
        flow->addWidget(new KpiTile(label, shown.first, shown.second));
    column->addWidget(tileRow);

    QList<QStringList> rows;
    for (const ReportProductRow &row : answer.rows)
        rows << reportProductRow(row, format, byVariant);
    QStringList heads{u"Product"_s};
    if (byVariant)
        heads << u"Variant"_s;
    heads << u"SKU"_s << u"Orders"_s << u"Units"_s << u"Gross"_s << u"Discounts"_s << u"Net"_s
          << u"COGS"_s << u"Profit"_s << u"Margin %"_s << u"Avg Price"_s;
    QSet<int> numeric;
    for (int i = byVariant ? 3 : 2; i < heads.size(); ++i)
        numeric.insert(i);
    column->addWidget(new ReportSection(byVariant ? u"Sales by Variant"_s : u"Sales by Product"_s,
                                        new SimpleTable(heads, rows, numeric)));

    auto *pager = new QWidget(box);
    auto *pagerRow = new QHBoxLayout(pager);
    pagerRow->setContentsMargins(0, 0, 0, 0);
    auto *text = new QLabel(paging.text, pager);
    text->setObjectName(u"productsPaging"_s);
    text->setTextFormat(Qt::PlainText);
    pagerRow->addWidget(text);
    pagerRow->addStretch(1);
    const QColor ink = palette().color(QPalette::ButtonText);
    ProviderContainer *container = &m_container;
    for (const auto &[name, icon, target, enabled] :
         {std::tuple{"productsPrevious", LineIcon::chevronLeft, paging.current - 1,
                     paging.hasPrevious()},
          std::tuple{"productsNext", LineIcon::chevronRight, paging.current + 1,
                     paging.hasNext()}}) {
        QPushButton *button = makeButton(ButtonKind::text, lineIcon(icon, ink), QString(), pager);
        button->setObjectName(QString::fromLatin1(name));
        button->setEnabled(enabled);
        const int page = int(target);
        connect(button, &QPushButton::clicked, button, [container, page] {
            container->notifier(reportSalesByProductPageProvider)->set(page);
        });
        pagerRow->addWidget(button);
    }
    column->addWidget(pager);
    return box;
}

} // namespace kelvra

#include "moc_sales_by_product_tab.cpp"
