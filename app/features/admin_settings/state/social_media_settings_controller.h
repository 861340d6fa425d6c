#pragma once
// The social media accounts screen without its widgets: the store's Meta accounts, a
// connection started in the browser and asked after every 5 s on the Clock until the user has
// signed in there, the choice of a Page or its Instagram account, pausing and disconnecting.
//
// Every write asks for a step-up approval of "settings:write" unless the staff member holds
// it, and keeps no token between writes; a 401 or 403 asks once more and repeats the write
// once. Each step notes the generation it started in: a store change raises it, so whatever
// arrives for the old store lands nowhere. A status answer of an older connection is dropped
// too.
//
// The sign-in address must be https on the configured sign-in host (http or https on this
// machine only in a development build, where the fake backend serves the sign-in page). The
// poll stops while no window of the program is shown (hidden or minimised), not when the
// browser merely takes the focus; coming back asks at once and polls again while ticks remain.

#include "data/api/endpoints/admin_settings_api.h"
#include "features/auth/state/step_up_write_access_provider.h"
#include "foundation/config/env_config.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QMetaObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AppLifecycle;
class ClockTimer;
class ProviderContainer;

struct SocialMediaSettingsState {
    Json accounts = Json::array(); // the account maps of the last list answer
    bool configured = false;       // the backend's Meta app is set up
    bool loaded = false;           // a list answer arrived for the current store
    bool loading = true;
    bool busy = false; // a write, or the start of a connection
    std::optional<QString> message;
    // The "state" of the connection started last, until it ends.
    std::optional<QString> pendingState;
    // The connection ready for a choice, and its Pages.
    std::optional<QString> connectionId;
    Json pages = Json::array();
    bool checking = false; // a status request is in flight
    int generation = 0;    // raised on a store change
    int pollTicks = 0;     // since the last connection was started
    bool operator==(const SocialMediaSettingsState &) const = default;
};

// What the list shows of the state: a status check or a poll tick alone changes none of it.
struct SocialMediaSettingsShown {
    std::optional<QString> message;
    bool busy = false;
    bool loaded = false;
    bool configured = false;
    bool pending = false;
    bool connection = false;
    Json pages;
    Json accounts;
    bool operator==(const SocialMediaSettingsShown &) const = default;
};
SocialMediaSettingsShown socialMediaSettingsShown(const SocialMediaSettingsState &state);

// A connected account as its row shows it (texts of strings and numbers, else empty; flags
// exactly true).
struct SocialMediaAccountView {
    QString pageName;
    QString provider;
    bool active = false;
    bool tokenExpiringSoon = false;
};
SocialMediaAccountView socialMediaAccountView(const Json &account);

// A Page offered for the choice, with its Instagram business account when it has one.
struct SocialMediaInstagramView {
    QString id;
    QString username;
};
struct SocialMediaPageView {
    QString id;
    QString name;
    std::optional<SocialMediaInstagramView> instagram;
};
SocialMediaPageView socialMediaPageView(const Json &page);

// What the flows need of the screen's widgets; every call may come after the screen went.
struct SocialMediaSettingsUi {
    // False once the screen went: late outcomes change and show nothing.
    std::function<bool()> isShown;
    // A snack bar for `duration`.
    std::function<void(QString text, std::chrono::milliseconds duration)> notice;
    // The step-up dialog over the screen.
    StepUpPrompter stepUp;
    // The disconnect question: true only for "Disconnect".
    std::function<QCoro::Task<bool>(QString title, QString text)> confirmDisconnect;
    std::function<void()> changed;
};

class SocialMediaSettingsController {
public:
    // One write: the settings client and the step-up token (none when the permission is held).
    using Write = std::function<QCoro::Task<Json>(std::shared_ptr<AdminSettingsApi> api,
                                                  std::optional<QString> token)>;

    static constexpr std::chrono::seconds kPollInterval{5};
    static constexpr int kPollTicks = 60;

    SocialMediaSettingsController(ProviderContainer &container, SocialMediaSettingsUi ui);
    ~SocialMediaSettingsController();
    SocialMediaSettingsController(const SocialMediaSettingsController &) = delete;
    SocialMediaSettingsController &operator=(const SocialMediaSettingsController &) = delete;

    const SocialMediaSettingsState &state() const { return m_state; }

    // The accounts, then the pending connection's status, then the poll. Never fails.
    QCoro::Task<> refresh();
    // One status request for the pending connection, unless one is in flight or it is ready.
    QCoro::Task<> checkConnection();
    // (Re)starts the 5 s poll while a connection is pending, ticks remain, no message is shown
    // and a window of the program is shown.
    void startPolling();
    // Starts a connection and opens its sign-in page in the browser.
    QCoro::Task<> connect();
    // The chosen Page ("facebook") or its Instagram account ("instagram").
    QCoro::Task<> saveAccount(QString identifier, QString type);
    // Pauses an active account, activates any other.
    QCoro::Task<> toggleAccount(Json account);
    // Asks first; only "Disconnect", for the same store, sends the removal.
    QCoro::Task<> disconnect(Json account);

    TaskScope &tasks() { return m_tasks; }

    // The sign-in address a connect answer may open: https on `host`, or, in a development
    // build, http or https on this machine.
    static bool isMetaSignInAddress(const QUrl &address, const QString &host,
                                    Environment environment);
    // The choice body: {"connection_id", "pages": [{"id", "type"}]}.
    static Json choiceBody(const QString &connectionId, const QString &identifier,
                           const QString &type);

private:
    bool current(int generation) const;
    void update(const std::function<void(SocialMediaSettingsState &)> &change);
    void stopPolling();
    void tick();
    void storeChanged();
    void applicationStateChanged(Qt::ApplicationState state);
    void windowShownChanged(bool shown);
    // A write through the approval rules; none when nothing was sent, or when its screen or
    // store changed before an answer mattered.
    QCoro::Task<std::optional<Json>> write(Write action);
    // A write or a connection's start: busy and no message meanwhile; its failure ends in
    // the message, and neither lands after a store change.
    struct BusyStep {
        int generation;
        TaskScope::Token life;
    };
    BusyStep beginBusy();
    void endBusy(const BusyStep &step, std::exception_ptr failure);
    QCoro::Task<> mutate(Write action, bool connected);
    void failed(int generation, std::exception_ptr failure);

    ProviderContainer &m_container;
    SocialMediaSettingsUi m_ui;
    SocialMediaSettingsState m_state;
    StepUpWriteAccess m_access;
    std::shared_ptr<AppLifecycle> m_lifecycle;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_shownConnection;
    Subscription m_storeWatch;
    std::unique_ptr<ClockTimer> m_pollTimer;
    TaskScope m_tasks;
};

} // namespace kelvra
