#pragma once
// The strip on every report tab: the period (a preset or picked days), the sales source, the
// refresh of every report and the tab's CSV and PDF export. It holds nothing: the choice is
// shared by every tab.

#include "data/api/report_query.h"
#include "foundation/state/subscription.h"

#include <QtWidgets/QFrame>

#include <functional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;

namespace kelvra {

class ProviderContainer;
struct ReportDateRange;

// "May 14, 2024  →  May 20, 2024"; one date when both are the same day.
QString reportRangeLabel(const ReportDateRange &range);

class ReportsToolbar : public QFrame {
    Q_OBJECT
public:
    ReportsToolbar(ProviderContainer &container, QString report, ReportQuery params,
                   bool showSource, bool showPdf, QWidget *parent = nullptr);

    // The period, the source, then the tab's own keys over them.
    ReportQuery exportParams() const;
    // The tab's keys read when an export starts, instead of the ones given at construction.
    void setParamsSource(std::function<ReportQuery()> params) { m_paramsOf = std::move(params); }
    // A page that keeps a source of its own: the choice shows and sets it, not the screen's.
    void bindSource(std::function<QString()> read, std::function<void(const QString &)> write);
    // Shows the period and the source as they stand now.
    void refreshShown();
    void exportAs(const QString &format);
    // Opens the day picker on the stored custom days.
    void pickCustomRange();

private:
    QString shownSource() const;

    ProviderContainer &m_container;
    QString m_report;
    ReportQuery m_params;
    std::function<ReportQuery()> m_paramsOf;
    std::function<QString()> m_sourceRead;
    std::function<void(const QString &)> m_sourceWrite;
    QButtonGroup *m_ranges = nullptr;
    QPushButton *m_rangeButton = nullptr;
    QComboBox *m_source = nullptr;
    QLabel *m_rangeText = nullptr;
    std::vector<Subscription> m_watching;
};

} // namespace kelvra
