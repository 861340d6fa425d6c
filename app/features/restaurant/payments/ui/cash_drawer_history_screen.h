#pragma once
// The drawer session history: the selected restaurant's drawer sessions one server page at a
// time, filtered by status and a range of days; a session's details with its reconciliation
// figures, its X or Z report, and a manager's force close of a session left open. The rules
// are CashDrawerHistoryController's and CashDrawerForceCloseForm's; this page shows them. It
// loads after its first frame and again after the frame that follows a restaurant change.

#include "features/restaurant/payments/state/cash_drawer_history_controller.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class CashDrawerForceCloseForm;
class ProviderContainer;

// "Drawer session details": the session's times, figures, notes and approval; closes with
// kReport or kForceClose when one of those actions is chosen.
class CashDrawerSessionDetailsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kReport = 10;
    static constexpr int kForceClose = 11;

    CashDrawerSessionDetailsDialog(const CashDrawerSessionDetails &details, QWidget *parent);

    QPushButton *closeButton() const { return m_close; }
    QPushButton *reportButton() const { return m_report; }
    // Null unless the session may be force-closed here.
    QPushButton *forceCloseButton() const { return m_forceClose; }

private:
    QPushButton *m_close = nullptr;
    QPushButton *m_report = nullptr;
    QPushButton *m_forceClose = nullptr;
};

// "Manager force close": the physical count and a reason. Accepted once the session is closed;
// it cannot be left while its request runs.
class CashDrawerForceCloseDialog : public QDialog {
    Q_OBJECT
public:
    CashDrawerForceCloseDialog(std::shared_ptr<CashDrawerForceCloseForm> form, QWidget *parent);

    QLineEdit *countField() const { return m_count; }
    QLineEdit *reasonField() const { return m_reason; }
    QLabel *countProblem() const { return m_countProblem; }
    QLabel *reasonProblem() const { return m_reasonProblem; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *submitButton() const { return m_submit; }

    void reject() override;

private:
    QCoro::Task<> submit();
    void render();

    std::shared_ptr<CashDrawerForceCloseForm> m_form;
    QLabel *m_error = nullptr;
    QLineEdit *m_count = nullptr;
    QLabel *m_countProblem = nullptr;
    QLineEdit *m_reason = nullptr;
    QLabel *m_reasonProblem = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_submit = nullptr;
    bool m_checked = false;
    TaskScope m_scope;
};

class CashDrawerHistoryScreen : public QWidget {
    Q_OBJECT
public:
    // Fetches and shows a session's Z (`final`) or X report; showCashReport by default.
    using OpenReport = std::function<QCoro::Task<>(QWidget *screen, ProviderContainer &container,
                                                   bool final, QString sessionId)>;
    // Asks for a range of days between two bounds, starting from the current one; none when
    // cancelled. Tests replace it.
    using PickRange = std::function<QCoro::Task<std::optional<CashDrawerHistoryRange>>(
        QWidget *parent, QDate first, QDate last, std::optional<CashDrawerHistoryRange> current)>;

    // The container outlives the screen. `back`, when given, shows a back button that runs it
    // (the frame the page is shown in closes it).
    explicit CashDrawerHistoryScreen(ProviderContainer &container, std::function<void()> back = {},
                                     QWidget *parent = nullptr);
    ~CashDrawerHistoryScreen() override;

    void setReportOpener(OpenReport open) { m_openReport = std::move(open); }
    void setRangePicker(PickRange pick) { m_pickRange = std::move(pick); }

    CashDrawerHistoryController &controller() { return *m_controller; }
    QToolButton *backButton() const { return m_back; }
    QToolButton *dateRangeButton() const { return m_dateRange; }
    QToolButton *clearDatesButton() const { return m_clearDates; }
    // "All", "Open", "Closed".
    QList<QPushButton *> chips() const { return m_chips; }
    QProgressBar *progressBar() const { return m_progress; }
    QFrame *errorBanner() const { return m_banner; }
    QLabel *errorText() const { return m_bannerText; }
    QPushButton *retryButton() const { return m_retry; }
    QLabel *emptyLabel() const { return m_empty; }
    QScrollArea *list() const { return m_rowsScroll; }
    // The row widgets shown, in order.
    QList<QWidget *> rowWidgets() const { return m_rows; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QLabel *pageLabel() const { return m_pageLabel; }

    // The row's tap: the details dialog of the entry at `index` of the page.
    void openDetails(int index);
    void pickRange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void renderRows();
    void loadDrawer();
    QWidget *row(const CashDrawerHistoryRow &row, int index, QWidget *parent);
    QCoro::Task<> runDetails(CashDrawerHistoryEntry entry);
    QCoro::Task<> runForceClose(CashDrawerHistoryEntry entry);
    QCoro::Task<> runPickRange();

    ProviderContainer &m_container;
    std::function<void()> m_backAction;
    OpenReport m_openReport;
    PickRange m_pickRange;
    std::unique_ptr<CashDrawerHistoryController> m_controller;
    bool m_started = false;
    QToolButton *m_back = nullptr;
    QToolButton *m_dateRange = nullptr;
    QToolButton *m_clearDates = nullptr;
    QList<QPushButton *> m_chips;
    QProgressBar *m_progress = nullptr;
    QFrame *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    QPushButton *m_retry = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_empty = nullptr;
    QScrollArea *m_rowsScroll = nullptr;
    QWidget *m_rowsHolder = nullptr;
    QVBoxLayout *m_rowsColumn = nullptr;
    QList<QWidget *> m_rows;
    std::optional<QList<CashDrawerHistoryEntry>> m_shownEntries;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QLabel *m_pageLabel = nullptr;
    QPointer<QDialog> m_openDialog;
    Subscription m_restaurantWatch;
    TaskScope m_scope;
};

} // namespace kelvra
