#pragma once
// The last gate before work (route "/pin-login"): on a retail store it first asks how the
// device is used when no choice is stored (personal "Continue as me" or a shared terminal
// with staff PINs), then takes a 4-digit staff PIN, or lets a staff member without one set
// it twice. It also leads back to store selection and signs the account out. The router
// moves a signed-in session on; this page never opens the home page itself.
//
// The PIN lives only in this page's state and is never drawn: the dots show how many
// digits were typed.

#include "data/models/staff_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

enum class ButtonKind;
class AuthState;
class PinDots;
class PinPad;
class ProviderContainer;
class Router;

class PinLoginScreen : public QWidget {
    Q_OBJECT
public:
    enum class View { loading, choice, pin };

    PinLoginScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~PinLoginScreen() override;

    // Key side of the compact form for the height below the title bar: 72 down to 484,
    // smaller below that, never under 48.
    static int compactKeySize(int availableHeight);

    View view() const;
    bool isCompact() const { return m_compact; }
    bool isSetPinMode() const { return m_setPinMode; }
    bool isConfirming() const { return m_confirming; }
    bool showsError() const { return m_error; }
    // Digits typed so far in the entry the dots show; never the digits themselves.
    int typedDigits() const;

    PinPad *pinPad() const { return m_pad; }
    PinDots *pinDots() const { return m_dots; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *lineLabel() const { return m_line; }
    QLabel *messageLabel() const { return m_message; }
    QLabel *storeBadgeLabel() const { return m_badgeName; }
    QLabel *avatar() const { return m_avatar; }
    QLabel *choiceMessageLabel() const { return m_choiceMessage; }
    QPushButton *continueAsMeButton() const { return m_continueAsMe; }
    QPushButton *sharedTerminalButton() const { return m_sharedTerminal; }
    QPushButton *switchStoreButton() const { return m_switchStore; }
    QPushButton *timeClockButton() const { return m_timeClock; }
    QToolButton *changeStoreButton() const { return m_changeStore; }
    QToolButton *logoutButton() const { return m_logout; }

Q_SIGNALS:
    // "Time Clock" on a restaurant: the time clock page in its PIN-pad form goes on top. The
    // button shows only once the time clock is built.
    void timeClockRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> checkSessionChoice();
    QCoro::Task<> checkPinStatus();
    QCoro::Task<> useSharedTerminal();
    QCoro::Task<> continueAsMe();
    void handleKeyEvent(QKeyEvent *event);
    void onDigitPressed(const QString &digit);
    void onBackspace();
    void onClear();
    QCoro::Task<> verifyPin();
    QCoro::Task<> verifyAndSetPin();
    QCoro::Task<> handleSwitchUser();
    QCoro::Task<> handleLogout();
    void onSession(const AuthState &next);

    QWidget *buildAppBar();
    QWidget *buildChoiceView();
    QWidget *buildLoadingView();
    QWidget *buildPinLayout();
    QWidget *buildStoreBadge(QWidget *parent);
    QWidget *buildPinDotsAndStatus(QWidget *parent);
    PinPad *buildNumpad(QWidget *parent);
    QPushButton *buildActionButton(const QString &text, ButtonKind kind, QWidget *parent);

    bool isBusy() const;
    bool isRestaurant() const;
    void refresh();
    void updateMetrics();
    void failEntry(const QString &message);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    const bool m_timeClockBuilt;
    Subscription m_session;
    bool m_opened = false;

    QString m_enteredPin;
    QString m_confirmationPin;
    bool m_error = false;
    bool m_setPinMode = false;
    bool m_confirming = false;
    bool m_checking = true;
    bool m_choiceShown = false;
    std::optional<CurrentStaffResponse> m_currentStaff;
    std::optional<QString> m_messageText;
    bool m_compact = false;

    QToolButton *m_changeStore = nullptr;
    QPushButton *m_timeClock = nullptr;
    QToolButton *m_logout = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loadingView = nullptr;
    QWidget *m_choiceView = nullptr;
    QScrollArea *m_pinScroll = nullptr;
    QVBoxLayout *m_pinColumn = nullptr;
    QLabel *m_choiceStore = nullptr;
    QLabel *m_choiceMessage = nullptr;
    QPushButton *m_continueAsMe = nullptr;
    QPushButton *m_sharedTerminal = nullptr;
    QWidget *m_choiceProgress = nullptr;
    QLabel *m_badgeName = nullptr;
    QLabel *m_avatar = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_line = nullptr;
    PinDots *m_dots = nullptr;
    QWidget *m_pinProgress = nullptr;
    QLabel *m_message = nullptr;
    PinPad *m_pad = nullptr;
    QPushButton *m_switchStore = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
