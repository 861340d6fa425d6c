#include "features/reports/ui/inventory_reports_tab.h"

#include "features/reports/state/report_stock_provider.h"
#include "features/reports/state/reports_provider.h"
#include "features/reports/ui/reports_toolbar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/reports_widgets.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QComboBox *inventoryDaysBox(const char *name)
{
    auto *box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    for (int days : {30, 60, 90, 180})
        box->addItem(QString::number(days) + u'd', days);
    return box;
}

// A note on a raised surface, or an alert in the error colours.
QWidget *valuationWarning(const QString &text, bool severe)
{
    QLabel *label = reportWrappedText(text, severe ? "valuationAlert" : "valuationNote");
    label->setContentsMargins(12, 8, 12, 8);
    if (severe) {
        label->setStyleSheet(
            u"QLabel { color: #8c1d18; background: #f9dedc; border-radius: 8px; }"_s);
    } else {
        label->setStyleSheet(
            u"QLabel { background: palette(alternate-base); border-radius: 8px; }"_s);
    }
    return label;
}

QWidget *inventoryChip(const QString &text)
{
    auto *chip = new QLabel(text);
    chip->setObjectName(u"valuationChip"_s);
    chip->setTextFormat(Qt::PlainText);
    chip->setContentsMargins(10, 4, 10, 4);
    chip->setStyleSheet(u"QLabel { border: 1px solid palette(mid); border-radius: 12px; }"_s);
    return chip;
}

QWidget *valuationBody(const InventoryValuationReport &report, const ReportMoneyFormat &money)
{
    QList<QWidget *> parts;
    parts << reportTileRow(
        "valuationTiles",
        {{u"Physical units on hand"_s, QString::number(report.unitsOnHand), LineIcon::productBox},
         {u"Cost Value"_s, formatMoney(money, report.costValue), LineIcon::payments},
         {u"Retail selling-price estimate"_s, formatMoney(money, report.retailValue),
          LineIcon::offer},
         {u"Potential Margin"_s, formatMoney(money, report.potentialMargin),
          LineIcon::trendingUp}});
    parts << reportSmallPrint(u"On hand = available + committed. Incoming stock is excluded; "
                              u"linked pack stock is not added separately."_s,
                              "valuationOnHand");
    auto *chips = new QWidget;
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->addWidget(inventoryChip(u"Available "_s + reportDecimal(report.unitsAvailable)));
    chipRow->addWidget(inventoryChip(u"Committed "_s + reportDecimal(report.unitsCommitted)));
    chipRow->addWidget(
        inventoryChip(u"Incoming "_s + reportDecimal(report.unitsIncoming) + u" (excluded)"_s));
    chipRow->addStretch(1);
    parts << chips;
    parts << valuationWarning(
        u"Retail value is an estimated selling-price total, not net realizable value (NRV)."_s,
        false);
    for (const QString &alert : report.alerts)
        parts << valuationWarning(alert, true);
    for (const QString &detail : report.retailErrorDetails) {
        QLabel *line = reportSmallPrint(detail, "valuationErrorDetail");
        line->setContentsMargins(24, 0, 0, 0);
        parts << line;
    }
    QList<QStringList> rows;
    for (const InventoryValuationLocation &location : report.byLocation) {
        rows.append({location.location, QString::number(location.units),
                     formatMoney(money, location.cost), formatMoney(money, location.retail)});
    }
    parts << new SimpleTable(
        {u"Location"_s, u"Physical units on hand"_s, u"Cost"_s, u"Retail estimate"_s}, rows,
        {1, 2, 3});
    return reportColumnOf(parts, 8);
}

QWidget *groupedBody(const InventoryGroupedReport &report, const ReportMoneyFormat &money,
                     const QString &groupLabel, const QString &note)
{
    QList<QStringList> rows;
    for (const InventoryGroupRow &row : report.rows) {
        rows.append({row.name, row.units, formatMoney(money, row.cost),
                     formatMoney(money, row.retail), formatMoney(money, row.margin)});
    }
    return reportColumnOf(
        {reportSmallPrint(note, "groupedNote"),
         reportTileRow(
             "groupedTiles",
             {{u"Total Units"_s, QString::number(report.totalUnits), LineIcon::productBox},
              {u"Cost Value"_s, formatMoney(money, report.costValue), LineIcon::payments},
              {u"Retail Value"_s, formatMoney(money, report.retailValue), LineIcon::offer},
              {u"Potential Margin"_s, formatMoney(money, report.potentialMargin),
               LineIcon::trendingUp}}),
         new SimpleTable(
             {groupLabel, u"Units"_s, u"Cost Value"_s, u"Retail Value"_s, u"Potential Margin"_s},
             rows, {1, 2, 3, 4})});
}

} // namespace

StockMovementsSection::StockMovementsSection(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"stockMovementsSection"_s);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto *fields = new QHBoxLayout;
    m_variant = new QLineEdit(body);
    m_variant->setObjectName(u"stockMovementsVariant"_s);
    m_variant->setPlaceholderText(u"Variant ID (required)"_s);
    m_location = new QLineEdit(body);
    m_location->setObjectName(u"stockMovementsLocation"_s);
    m_location->setPlaceholderText(u"Location ID (optional)"_s);
    QPushButton *load = makeButton(ButtonKind::filled,
                                   lineIcon(LineIcon::search, QColor(Qt::white)), u"Load"_s, body);
    load->setObjectName(u"stockMovementsLoad"_s);
    fields->addWidget(m_variant, 1);
    fields->addWidget(m_location, 1);
    fields->addWidget(load);
    column->addLayout(fields);
    m_hint = reportSmallPrint(u"Enter a variant ID to load its stock movements."_s,
                              "stockMovementsHint");
    column->addWidget(m_hint);
    m_wrap = new ReportsAsyncWrap([this] { m_container.invalidate(reportStockMovementsProvider); },
                                  body);
    column->addWidget(m_wrap);

    m_csv = reportCsvButton("stockMovementsCsv", [this] {
        ReportExporter::of(m_container)
            .downloadAndOpen(this, u"csv"_s, u"inventory/stock-movements"_s,
                             reportStockMovementsExportParams(m_container));
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ReportSection(u"Stock Movements (Kardex)"_s, body, {m_csv}));

    connect(m_variant, &QLineEdit::returnPressed, this, [this] {
        m_container.notifier(reportStockMovementsVariantProvider)->set(m_variant->text().trimmed());
    });
    connect(m_location, &QLineEdit::returnPressed, this, [this] {
        const QString trimmed = m_location->text().trimmed();
        m_container.notifier(reportStockMovementsLocationProvider)
            ->set(trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
    });
    connect(load, &QPushButton::clicked, this, [this] {
        loadReportStockMovements(m_container, m_variant->text(), m_location->text());
    });

    using Ledger = AsyncValue<std::optional<StockMovementsReport>>;
    const auto show = [this] {
        m_wrap->show<std::optional<StockMovementsReport>>(
            m_container.read(reportStockMovementsProvider),
            [](const std::optional<StockMovementsReport> &report) -> QWidget * {
                if (!report)
                    return new QWidget;
                const StockMovementsReport &ledger = *report;
                return reportColumnOf(
                    {reportTileRow("stockMovementsTiles",
                                   {{u"Opening Balance"_s, ledger.openingBalance, LineIcon::play},
                                    {u"Closing Balance"_s, ledger.closingBalance, LineIcon::stop}}),
                     new SimpleTable({u"Date"_s, u"Type"_s, u"Reason"_s, u"Qty"_s, u"Balance"_s,
                                      u"Reference"_s},
                                     ledger.movements, {3, 4})});
            });
    };
    m_watching.push_back(m_container.listen(reportStockMovementsProvider,
                                            [show](const Ledger *, const Ledger &) { show(); }));
    m_watching.push_back(
        m_container.listen(reportStockMovementsVariantProvider,
                           [this](const QString *, const QString &) { showVariant(); }));
    showVariant();
    show();
}

void StockMovementsSection::showVariant()
{
    const bool set = !m_container.read(reportStockMovementsVariantProvider).trimmed().isEmpty();
    m_csv->setEnabled(set);
    m_hint->setVisible(!set);
    m_wrap->setVisible(set);
}

InventoryReportsTab::InventoryReportsTab(ProviderContainer &container, QWidget *parent)
    : ReportTabPage(container, parent)
{
    setObjectName(u"inventoryReportsTab"_s);
    addPart(new ReportsToolbar(container, u"inventory/valuation"_s, {}, false, true));
    const auto money = [this] { return ReportMoneyFormat::of(m_container.read(authProvider)); };

    ReportsAsyncWrap *valuation =
        addSection(u"Inventory Valuation"_s, u"inventory/valuation"_s,
                   [this] { m_container.invalidate(reportInventoryValuationProvider); });
    watchReport(
        valuation, reportInventoryValuationProvider,
        [money](const InventoryValuationReport &report) { return valuationBody(report, money()); });

    m_horizon = inventoryDaysBox("inventoryHorizon");
    connect(m_horizon, &QComboBox::activated, this, [this](int index) {
        m_container.notifier(reportInventoryHorizonProvider)
            ->set(m_horizon->itemData(index).toInt());
    });
    ReportsAsyncWrap *expiry =
        addSection(u"Expiring Batches"_s, u"inventory/expiry"_s,
                   [this] { m_container.invalidate(reportInventoryExpiryProvider); }, {m_horizon});
    watchReport(expiry, reportInventoryExpiryProvider, [](const InventoryExpiryReport &report) {
        QList<ReportTileFacts> tiles;
        for (const auto &[key, count] : report.buckets)
            tiles.append({u"Expiry: "_s + key, QString::number(count), LineIcon::schedule});
        return reportColumnOf(
            {reportTileRow("expiryTiles", tiles),
             new SimpleTable({u"Product"_s, u"Batch"_s, u"Location"_s, u"Qty"_s, u"Expires"_s},
                             report.batches, {3})});
    });

    auto *toggle = new QWidget;
    auto *toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(0, 0, 0, 0);
    m_inactive = new QCheckBox(u"Include inactive / archived products"_s, toggle);
    m_inactive->setObjectName(u"inventoryIncludeInactive"_s);
    toggleRow->addWidget(m_inactive);
    toggleRow->addStretch(1);
    connect(m_inactive, &QCheckBox::clicked, this, [this](bool on) {
        m_container.notifier(reportInventoryIncludeInactiveProvider)->set(on);
    });
    addPart(toggle);

    m_threshold = new QLineEdit;
    m_threshold->setObjectName(u"inventoryThreshold"_s);
    m_threshold->setPlaceholderText(u"Threshold"_s);
    m_threshold->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_threshold->setMaximumWidth(120);
    connect(m_threshold, &QLineEdit::returnPressed, this, [this] {
        m_container.notifier(reportInventoryLowStockThresholdProvider)
            ->set(reportThresholdOf(m_threshold->text()));
    });
    ReportsAsyncWrap *low = addSection(
        u"Low Stock"_s, u"inventory/low-stock"_s,
        [this] { m_container.invalidate(reportInventoryLowStockProvider); }, {m_threshold});
    watchReport(low, reportInventoryLowStockProvider, [](const InventoryLowStockReport &report) {
        return new SimpleTable(
            {u"Product"_s, u"Variant"_s, u"SKU"_s, u"Location"_s, u"On Hand"_s, u"Threshold"_s},
            report.rows, {4, 5});
    });

    ReportsAsyncWrap *out = addSection(u"Out of Stock"_s, u"inventory/out-of-stock"_s, [this] {
        m_container.invalidate(reportInventoryOutOfStockProvider);
    });
    watchReport(
        out, reportInventoryOutOfStockProvider, [money](const InventoryOutOfStockReport &report) {
            const ReportMoneyFormat format = money();
            QList<QStringList> rows;
            for (const InventoryOutOfStockRow &row : report.rows) {
                rows.append({row.product, row.variant, row.sku, row.units,
                             formatMoney(format, row.cost), formatMoney(format, row.retail)});
            }
            return reportColumnOf(
                {reportTileRow("outOfStockTiles",
                               {{u"Variants Out"_s, report.variantsOut, LineIcon::cart},
                                {u"Cost Value Lost"_s, formatMoney(format, report.costValue),
                                 LineIcon::wallet},
                                {u"Retail Value Lost"_s, formatMoney(format, report.retailValue),
                                 LineIcon::offer}}),
                 new SimpleTable({u"Product"_s, u"Variant"_s, u"SKU"_s, u"Units On Hand"_s,
                                  u"Cost Value"_s, u"Retail Value"_s},
                                 rows, {3, 4, 5})});
        });

    ReportsAsyncWrap *byCollection =
        addSection(u"Inventory by Collection"_s, u"inventory/by-collection"_s,
                   [this] { m_container.invalidate(reportInventoryByCollectionProvider); });
    watchReport(byCollection, reportInventoryByCollectionProvider,
                [money](const InventoryGroupedReport &report) {
                    return groupedBody(report, money(), u"Collection"_s,
                                       u"Products in multiple collections contribute to each — "
                                       u"cross-collection sums are not additive."_s);
                });
    ReportsAsyncWrap *byTag = addSection(u"Inventory by Tag"_s, u"inventory/by-tag"_s, [this] {
        m_container.invalidate(reportInventoryByTagProvider);
    });
    watchReport(byTag, reportInventoryByTagProvider, [money](const InventoryGroupedReport &report) {
        return groupedBody(report, money(), u"Tag"_s,
                           u"Multi-tag products count in each tag — sums are not additive. "
                           u"Requires Postgres or SQLite backend."_s);
    });

    m_deadDays = inventoryDaysBox("inventoryDeadStockDays");
    connect(m_deadDays, &QComboBox::activated, this, [this](int index) {
        m_container.notifier(reportInventoryDeadStockDaysProvider)
            ->set(m_deadDays->itemData(index).toInt());
    });
    ReportsAsyncWrap *dead = addSection(
        u"Dead Stock"_s, u"inventory/dead-stock"_s,
        [this] { m_container.invalidate(reportInventoryDeadStockProvider); }, {m_deadDays});
    watchReport(
        dead, reportInventoryDeadStockProvider, [money](const InventoryDeadStockReport &report) {
            const ReportMoneyFormat format = money();
            QList<QStringList> rows;
            for (const InventoryDeadStockRow &row : report.rows)
                rows.append(QStringList(row.cells) << formatMoney(format, row.value));
            return new SimpleTable({u"Product"_s, u"Variant"_s, u"SKU"_s, u"Location"_s,
                                    u"On Hand"_s, u"Last Sold"_s, u"Days Idle"_s, u"Value"_s},
                                   rows, {4, 6, 7});
        });

    m_movements = new StockMovementsSection(container);
    addPart(m_movements);

    whenChanged([this] { showChoices(); }, reportInventoryHorizonProvider,
                reportInventoryDeadStockDaysProvider, reportInventoryIncludeInactiveProvider,
                reportInventoryLowStockThresholdProvider);
    showChoices();
}

ReportsAsyncWrap *InventoryReportsTab::addSection(const QString &title, const QString &report,
                                                  std::function<void()> retry,
                                                  QList<QWidget *> controls)
{
    auto *wrap = new ReportsAsyncWrap(std::move(retry));
    QString name = report;
    name.replace(u'/', u'_');
    controls << reportCsvButton(("inventoryCsv_" + name.toStdString()).c_str(), [this, report] {
        ReportExporter::of(m_container)
            .downloadAndOpen(this, u"csv"_s, report,
                             reportInventorySectionExportParams(m_container, report));
    });
    addPart(new ReportSection(title, wrap, controls));
    m_wraps.append({title, wrap});
    return wrap;
}

ReportsAsyncWrap *InventoryReportsTab::wrapOf(const QString &title) const
{
    for (const auto &[shown, wrap] : m_wraps) {
        if (shown == title)
            return wrap;
    }
    return nullptr;
}

void InventoryReportsTab::showChoices()
{
    const auto select = [](QComboBox *box, int days) {
        const int index = box->findData(days);
        box->setCurrentIndex(index);
    };
    select(m_horizon, m_container.read(reportInventoryHorizonProvider));
    select(m_deadDays, m_container.read(reportInventoryDeadStockDaysProvider));
    m_inactive->setChecked(m_container.read(reportInventoryIncludeInactiveProvider));
    const std::optional<int> threshold = m_container.read(reportInventoryLowStockThresholdProvider);
    m_threshold->setText(threshold ? QString::number(*threshold) : QString());
}

} // namespace kelvra

#include "moc_inventory_reports_tab.cpp"
