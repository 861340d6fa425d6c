#pragma once
// The POS tab: the till's summary for the period, the X and Z reports of the current till
// session (viewed in a dialog, the Z report also saved as an A4 or receipt PDF) and the cash
// movements, filtered by session and type and paged. The session field applies on Enter; the
// type at once; each goes back to page 1. The X and Z reports are read on each press.

#include "features/reports/ui/report_tab_parts.h"
#include "foundation/utils/async/task_scope.h"

#include <optional>

class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;

namespace kelvra {

struct CashMovementsReport;
struct PosSummaryReport;
class ReportMoneyFormat;
class ReportsToolbar;
struct TillReport;

// The X or Z report's dialog over `parent`, shown at once and gone when closed.
QDialog *showTillReportDialog(QWidget *parent, const QString &title, const TillReport &report,
                              const ReportMoneyFormat &format);

class PosReportsTab : public ReportTabPage {
    Q_OBJECT
public:
    explicit PosReportsTab(ProviderContainer &container, QWidget *parent = nullptr);

    ReportsToolbar *toolbar() const { return m_toolbar; }
    QLineEdit *sessionField() const { return m_session; }
    QComboBox *typeBox() const { return m_type; }
    // The X and Z section's control of that name ("View X-Report", ...); none when not shown.
    QPushButton *tillButton(const QString &text) const;

private:
    QWidget *summaryFor(const PosSummaryReport &report) const;
    QWidget *movementsFor(const CashMovementsReport &report) const;
    void rebuildTillSection();
    void showChoices();
    void viewReport(bool z);
    void savePdf(std::optional<QString> paper);

    ReportsToolbar *m_toolbar = nullptr;
    ReportsAsyncWrap *m_summary = nullptr;
    QWidget *m_till = nullptr;
    QWidget *m_tillControls = nullptr;
    QLineEdit *m_session = nullptr;
    QComboBox *m_type = nullptr;
    ReportsAsyncWrap *m_movements = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
