#pragma once
// The kitchen display page: ties the kitchen display's holder to the page. Polling runs while
// the page is shown in a window that is neither hidden nor minimised (a window that merely
// lost the focus keeps polling: a kitchen screen beside a till is rarely the focused one).
// Realtime kitchen events refresh at once, a growing number of new tickets rings the alert
// once, a bump offers its undo in a message bar for as long as the holder keeps the undo
// record, and the keyboard advances tickets by position. KDS mode puts the page's window in
// full screen while the page is shown; leaving the page gives the window its old state back.

#include "data/models/restaurant/kitchen_model.h"
#include "features/restaurant/common/ui/restaurant_alert_sound.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;

namespace kelvra {

class Clock;
class KdsAllDayStrip;
class KdsFooter;
class KdsHeader;
class KdsNotifier;
class KdsPrintingControls;
class KdsTicketBoard;
class ProviderContainer;
struct KdsState;

class KdsScreen : public QWidget {
    Q_OBJECT
public:
    explicit KdsScreen(ProviderContainer &container,
                       std::shared_ptr<AlertSound> sound = systemAlertSound(),
                       QWidget *parent = nullptr);
    ~KdsScreen() override;

    // The holder this page polls on, if any.
    std::shared_ptr<KdsNotifier> startedHolder() const { return m_started; }
    // Shown, in a window neither hidden nor minimised.
    bool isOnScreen() const;
    // What the printing panel's "Configure station printer" opens; without it the entry is
    // not offered.
    void setOpenStationPrinters(std::function<void()> open);

    KdsHeader *header() const { return m_header; }
    KdsTicketBoard *board() const { return m_board; }
    KdsFooter *footer() const { return m_footer; }
    KdsAllDayStrip *allDayStrip() const { return m_allDay; }
    KdsPrintingControls *printingPanel() const { return m_printingPanel; }
    QPushButton *attentionLink() const { return m_attention; }
    QWidget *errorView() const { return m_errorView; }
    QWidget *loadingView() const { return m_loadingView; }
    QWidget *errorBanner() const { return m_banner; }
    QLabel *bannerText() const { return m_bannerText; }
    QPushButton *retryButton() const { return m_retry; }
    SnackBar *undoBar() const { return m_undoBar; }
    QDialog *printingDialog() const { return m_printingDialog; }
    const TaskScope &tasks() const { return m_tasks; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::shared_ptr<KdsNotifier> holder() const;
    void followVisibility();
    void startPolling();
    void stopPolling();
    void present();
    void afterPresent(const KdsState &state);
    void followKdsMode(bool on);
    void leaveFullScreen();
    void maybePlayNewTicketSound(const KdsState &state);
    void maybeShowUndoBar(const KdsState &state);
    void listenRealtime();
    QCoro::Task<> showPrinting();
    void refreshPrintingDialog(const KdsState &state);
    // The step the ticket's status offers, if any.
    void advance(const KitchenTicketModel &ticket);
    void run(QCoro::Task<> task);

    ProviderContainer &m_container;
    Clock &m_clock;
    std::shared_ptr<AlertSound> m_sound;
    std::shared_ptr<KdsNotifier> m_started;
    int m_lastNewCount = 0;
    std::optional<QDateTime> m_lastUndoTime;
    QPointer<SnackBar> m_undoBar;
    QPointer<QWidget> m_watchedWindow;
    bool m_printingAttention = false;
    bool m_appSuspended = false;
    // The window this page put in full screen, and its states before.
    QPointer<QWidget> m_fullScreenWindow;
    Qt::WindowStates m_statesBeforeFullScreen;

    QStackedLayout *m_pages = nullptr;
    QWidget *m_loadingView = nullptr;
    QWidget *m_errorView = nullptr;
    QLabel *m_errorText = nullptr;
    QPushButton *m_retry = nullptr;
    QWidget *m_content = nullptr;
    KdsHeader *m_header = nullptr;
    QPushButton *m_attention = nullptr;
    QScrollArea *m_scroll = nullptr;
    KdsPrintingControls *m_printingPanel = nullptr;
    std::function<void()> m_openStationPrinters;
    QWidget *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    KdsAllDayStrip *m_allDay = nullptr;
    KdsTicketBoard *m_board = nullptr;
    KdsFooter *m_footer = nullptr;
    QPointer<QDialog> m_printingDialog;
    QPointer<KdsPrintingControls> m_dialogPanel;
    std::optional<QString> m_dialogStation;
    // The state the holder's last change was shown from.
    std::unique_ptr<KdsState> m_presented;
    // The state last handed on to the alert and the undo bar.
    std::unique_ptr<KdsState> m_afterQueued;
    // What the board was last given, and from which state.
    bool m_boardShown = false;
    QList<KitchenTicketModel> m_visible;
    QList<KitchenTicketModel> m_shownTickets;
    QList<KitchenStationModel> m_shownStations;
    std::optional<QString> m_shownStationId;
    bool m_shownExpo = false;

    Subscription m_state;
    Subscription m_session;
    Subscription m_realtime;
    Subscription m_printing;
    QMetaObject::Connection m_lifecycleConnection;
    TaskScope m_tasks;
};

} // namespace kelvra
