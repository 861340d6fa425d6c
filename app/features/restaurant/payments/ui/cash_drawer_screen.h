#pragma once
// The restaurant's cash drawer page: whether the drawer is shared or kept per terminal and which
// terminal this device is, the open session's figures, reconciliation and activity, or the
// closed drawer's card; and every drawer action: assigning the terminal, opening and closing a
// session, the cash movements, a no-sale, the mid-shift report, the settings and the session
// history. Everything lives in cashDrawerProvider; the page keeps only its activity filter. It
// loads after its first frame and again after the restaurant changes.

#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QHash>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class CashDrawerActivityModel;
class CashDrawerActivityView;
class ProviderContainer;

class CashDrawerScreen : public QWidget {
    Q_OBJECT
public:
    // Shows the drawer's session history over `over`; none leaves "Session history" out.
    using OpenHistory = std::function<void(QWidget *over)>;

    explicit CashDrawerScreen(ProviderContainer &container, OpenHistory openHistory = {},
                              QWidget *parent = nullptr);
    ~CashDrawerScreen() override;

    // Null when not offered.
    QToolButton *historyButton() const { return m_history; }
    QToolButton *settingsButton() const { return m_settings; }
    QToolButton *refreshButton() const { return m_refresh; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *errorBanner() const { return m_banner; }
    QLabel *errorLabel() const { return m_errorText; }
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *dismissButton() const { return m_dismiss; }
    QProgressBar *progressBar() const { return m_progress; }
    QLabel *promptLabel() const { return m_prompt; }
    QWidget *scopeHeader() const { return m_scope; }
    QLabel *scopeTitle() const { return m_scopeTitle; }
    QLabel *scopeLine() const { return m_scopeLine; }
    QComboBox *terminalBox() const { return m_terminal; }
    QWidget *closedCard() const { return m_closed; }
    QLabel *closedTitle() const { return m_closedTitle; }
    QPushButton *openSessionButton() const { return m_openSession; }
    QWidget *openView() const { return m_open; }
    QLabel *openedLabel() const { return m_opened; }
    QWidget *figuresBox() const { return m_figures; }
    // By kind: "paid_in", "paid_out", "safe_drop", "bank_drop", "tip_out", "no_sale".
    QPushButton *movementButton(const QString &kind) const { return m_movements.value(kind); }
    QPushButton *closeSessionButton() const { return m_closeSession; }
    QPushButton *xReportButton() const { return m_xReport; }
    QToolButton *reconciliationToggle() const { return m_reconToggle; }
    QWidget *reconciliationRows() const { return m_reconRows; }
    QPushButton *filterChip(CashDrawerActivityFilter filter) const;
    CashDrawerActivityFilter filter() const { return m_filter; }
    // The shown movements, newest first.
    CashDrawerActivityModel *activityModel() const { return m_activityModel; }
    CashDrawerActivityView *activityView() const { return m_activity; }
    QLabel *noActivityLabel() const { return m_noActivity; }
    QLabel *truncatedLabel() const { return m_truncated; }

    // Opens the cash operation dialog of `kind` (the buttons' path).
    void openEntry(const QString &kind);
    void openSettings();
    void setFilter(CashDrawerActivityFilter filter);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void render(const CashDrawerState &state);
    void renderOpen(const CashDrawerState &state, bool actionsOff);
    void renderActivity(const CashDrawerState &state);
    std::shared_ptr<CashDrawerNotifier> drawer();
    void load();
    void followRestaurant();
    bool busy() const;

    ProviderContainer &m_container;
    OpenHistory m_openHistory;
    std::weak_ptr<CashDrawerNotifier> m_shown;
    bool m_started = false;
    CashDrawerActivityFilter m_filter = CashDrawerActivityFilter::all;
    QToolButton *m_history = nullptr;
    QToolButton *m_settings = nullptr;
    QToolButton *m_refresh = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_banner = nullptr;
    QLabel *m_errorText = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_dismiss = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_prompt = nullptr;
    QWidget *m_scope = nullptr;
    QLabel *m_scopeTitle = nullptr;
    QLabel *m_scopeLine = nullptr;
    QWidget *m_terminalRow = nullptr;
    QComboBox *m_terminal = nullptr;
    QWidget *m_closed = nullptr;
    QLabel *m_closedTitle = nullptr;
    QPushButton *m_openSession = nullptr;
    QWidget *m_open = nullptr;
    QLabel *m_opened = nullptr;
    QWidget *m_figures = nullptr;
    QVBoxLayout *m_figuresColumn = nullptr;
    QHash<QString, QPushButton *> m_movements;
    QPushButton *m_closeSession = nullptr;
    QPushButton *m_xReport = nullptr;
    QToolButton *m_reconToggle = nullptr;
    QWidget *m_reconRows = nullptr;
    QVBoxLayout *m_reconColumn = nullptr;
    QList<QPushButton *> m_chips;
    CashDrawerActivityModel *m_activityModel = nullptr;
    CashDrawerActivityView *m_activity = nullptr;
    QLabel *m_noActivity = nullptr;
    QLabel *m_truncated = nullptr;
    Subscription m_drawerWatch;
    Subscription m_authWatch;
    TaskScope m_tasks;
};

} // namespace kelvra
