#include "features/reports/ui/inventory_reconciliation_tab.h"

#include "features/reports/state/report_stock_provider.h"
#include "features/reports/state/reports_provider.h"
#include "features/reports/ui/reports_toolbar.h"
#include "session/selected_location_notifier.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"

#include <QtCore/QScopedValueRollback>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

InventoryReconciliationTab::InventoryReconciliationTab(ProviderContainer &container,
                                                       QWidget *parent)
    : ReportTabPage(container, parent)
{
    setObjectName(u"inventoryReconciliationTab"_s);
    auto *toolbar = new ReportsToolbar(container, u"inventory/reconciliation"_s, {}, false, false);
    toolbar->setParamsSource([this] {
        ReportQuery params;
        params.whenGiven(u"location_id"_s, m_container.read(reportReconciliationLocationProvider))
            .whenGiven(u"variant_id"_s, m_container.read(reportReconciliationVariantProvider));
        return params;
    });
    addPart(toolbar);
    addPart(reportSmallPrint(
        u"Opening stock + receipts − physical issues + returns ± transfers/adjustments and cost "
        u"revaluations = tracked closing stock. Quantities are per physical stock source and "
        u"location; different stock units must not be added together."_s,
        "reconciliationIntro"));

    m_locationBox = new QWidget;
    auto *locationRow = new QVBoxLayout(m_locationBox);
    locationRow->setContentsMargins(0, 0, 0, 0);
    addPart(m_locationBox);

    m_wrap = new ReportsAsyncWrap(
        [this] { m_container.invalidate(reportInventoryReconciliationProvider); });
    addPart(m_wrap);
    watchReport(
        m_wrap, reportInventoryReconciliationProvider,
        [this](const InventoryReconciliationReport &report) -> QWidget * {
            const ReportMoneyFormat money = ReportMoneyFormat::of(m_container.read(authProvider));
            QList<QWidget *> parts;
            parts << reportSmallPrint(u"Tracking started: "_s +
                                          report.trackingStartedAt.value_or(u"Not established"_s),
                                      "reconciliationTracking");
            if (report.periodIncomplete) {
                parts << reportWarningText(
                    u"This period is incomplete: part of it predates deployment "
                    u"tracking. Do not treat it as a reconstructed historical "
                    u"valuation."_s,
                    "reconciliationPeriodWarning");
            }
            for (const QString &warning : report.warnings)
                parts << reportWarningText(warning, "reconciliationWarning");
            const QStringList labels{
                u"Opening cost"_s,          u"Net movement cost"_s,
                u"Revaluation"_s,           u"Tracked closing cost"_s,
                u"Recognized sales COGS"_s, u"Physical sales issue cost"_s,
                u"Physical return cost"_s,  u"Recognition / physical difference"_s};
            QList<ReportTileFacts> tiles;
            for (int i = 0; i < labels.size(); ++i)
                tiles.append({labels[i], accountingMoney(money, report.totals.value(i)),
                              LineIcon::payments});
            tiles.append({u"Exception rows"_s, report.exceptionRows.value_or(u"Unknown"_s),
                          LineIcon::warning});
            parts << reportTileRow("reconciliationTiles", tiles);
            parts << reportSmallPrint(
                u"Recognized COGS follows sale/refund dates; inventory issues follow "
                u"physical movement dates. Reservations, fulfilment timing, packaging "
                u"and non-stock lines can create legitimate differences. A difference "
                u"is not automatically an accounting error. Unknown values remain "
                u"incomplete, not zero."_s,
                "reconciliationExplanation");
            QWidget *sources = nullptr;
            if (report.items.isEmpty()) {
                sources =
                    reportSmallPrint(u"No stock sources in this period."_s, "reconciliationEmpty");
            } else {
                QList<QStringList> rows;
                rows.reserve(report.items.size());
                for (const ReconciliationItem &item : report.items)
                    rows.append(reconciliationRow(item, money));
                sources = new SimpleTable(
                    {u"Item / source"_s, u"Location"_s, u"Unit"_s, u"Opening"_s, u"Receipts"_s,
                     u"Issues"_s, u"Returns"_s, u"Transfers ±"_s, u"Adjustments ±"_s,
                     u"Tracked closing"_s, u"Observed closing"_s, u"Quantity difference"_s,
                     u"Closing cost"_s, u"Cost difference"_s, u"Exceptions"_s},
                    rows, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, u"No data available"_s,
                    [this](int index) { showDetails(index); });
            }
            parts << new ReportSection(u"Physical stock sources by location"_s, sources);
            parts << reportSmallPrint(u"Select a row for movement evidence. CSV includes "
                                      u"all source rows, tracking metadata and supporting "
                                      u"movements."_s,
                                      "reconciliationFootnote");
            return reportColumnOf(parts);
        });

    using Locations = AsyncValue<QList<LocationModel>>;
    m_watching.push_back(m_container.listen(
        locationsProvider, [this](const Locations *, const Locations &) { showLocations(); }));
    m_watching.push_back(
        m_container.listen(reportReconciliationLocationProvider,
                           [this](const std::optional<QString> *, const std::optional<QString> &) {
                               m_wrap->showLoading();
                               showLocations();
                           }));
    whenChanged([this] { m_wrap->showLoading(); }, reportDateRangeProvider);
    showLocations();
}

void InventoryReconciliationTab::showLocations()
{
    // Dropping a choice outside the list tells this very listener again.
    if (m_showingLocations)
        return;
    const QScopedValueRollback showing(m_showingLocations, true);
    const AsyncValue<QList<LocationModel>> value = m_container.read(locationsProvider);
    auto *layout = static_cast<QVBoxLayout *>(m_locationBox->layout());
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    m_locations = nullptr;
    if (value.isLoading() && !value.hasValue()) {
        auto *bar = new QProgressBar;
        bar->setObjectName(u"reconciliationLocationsLoading"_s);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setMaximumHeight(4);
        layout->addWidget(bar);
        return;
    }
    if (value.hasError() && !value.hasValue()) {
        auto *failed = new QWidget;
        auto *row = new QHBoxLayout(failed);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(reportSmallPrint(u"Locations could not be loaded: "_s +
                                            reportFailureText(value.error()),
                                        "reconciliationLocationsFailed"),
                       1);
        QPushButton *retry = makeButton(ButtonKind::text, u"Retry locations"_s, failed);
        retry->setObjectName(u"reconciliationRetryLocations"_s);
        connect(retry, &QPushButton::clicked, this,
                [this] { m_container.invalidate(locationsProvider); });
        row->addWidget(retry);
        layout->addWidget(failed);
        return;
    }
    const QList<LocationModel> list = value.hasValue() ? value.value() : QList<LocationModel>();
    // A choice outside this store's list goes before it could be shown or sent.
    keepReconciliationLocationAmong(m_container, list);
    m_locations = new QComboBox;
    m_locations->setObjectName(u"reconciliationLocation"_s);
    m_locations->setPlaceholderText(u"All locations"_s);
    m_locations->addItem(u"All locations"_s, QString());
    for (const LocationModel &location : list)
        m_locations->addItem(location.name(), location.id());
    const std::optional<QString> chosen = m_container.read(reportReconciliationLocationProvider);
    m_locations->setCurrentIndex(chosen ? std::max(0, m_locations->findData(*chosen)) : 0);
    connect(m_locations, &QComboBox::activated, this, [this](int index) {
        const QString id = m_locations->itemData(index).toString();
        m_container.notifier(reportReconciliationLocationProvider)
            ->set(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
    });
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(m_locations);
    line->addStretch(1);
    layout->addWidget(row);
}

void InventoryReconciliationTab::showDetails(int index)
{
    const AsyncValue<InventoryReconciliationReport> value =
        m_container.read(reportInventoryReconciliationProvider);
    const InventoryReconciliationReport *report = value.valueOrNull();
    if (!report || index < 0 || index >= report->items.size())
        return;
    const ReconciliationItem &item = report->items[index];
    const ReportMoneyFormat money = ReportMoneyFormat::of(m_container.read(authProvider));
    QDialog *dialog =
        reportDetailsDialog(this, "reconciliationDialog", reconciliationDetailsTitle(item),
                            reconciliationDetails(*report, item, money), 800, QSize(840, 560));
    dialog->open();
}

} // namespace kelvra

#include "moc_inventory_reconciliation_tab.cpp"
