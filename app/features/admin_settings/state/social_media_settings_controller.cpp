#include "features/admin_settings/state/social_media_settings_controller.h"

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/api/failure_sentence.h"
#include "features/admin_settings/state/social_media_browser_provider.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/config/meta_sign_in_host_provider.h"
#include "foundation/platform/app_lifecycle.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/session_context.h"

#include <QtNetwork/QHostAddress>

#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// A failure this screen names itself; its text is the message shown.
class SocialMediaProblem : public std::runtime_error {
public:
    explicit SocialMediaProblem(const QString &text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

QString socialMediaFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SocialMediaProblem &problem) {
        return problem.text();
    } catch (...) {
    }
    return failureSentence(std::move(failure));
}

// A list of maps, or the step fails.
Json socialMediaList(const Json &value)
{
    if (!value.is_array())
        throw SocialMediaProblem(u"Invalid social media response."_s);
    Json out = Json::array();
    for (const Json &entry : value) {
        if (!entry.is_object())
            throw SocialMediaProblem(u"Invalid social media response."_s);
        out.push_back(entry);
    }
    return out;
}

// An identifier's text form; empty for anything but a text or a number.
QString socialMediaIdText(const Json &value)
{
    if (value.is_string() || value.is_number())
        return json::textOf(value);
    return QString();
}

QString socialMediaStoreId(const SessionContext &session)
{
    return session.selectedStore() ? session.selectedStore()->id() : QString();
}

// A string or number in its text form; empty for anything else.
QString socialMediaText(const Json &map, const char *key)
{
    const Json &value = json::member(map, key);
    if (value.is_string() || value.is_number())
        return json::textOf(value);
    return QString();
}

bool socialMediaFlag(const Json &map, const char *key)
{
    const Json &value = json::member(map, key);
    return value.is_boolean() && value.get<bool>();
}

} // namespace

SocialMediaSettingsShown socialMediaSettingsShown(const SocialMediaSettingsState &state)
{
    return {state.message,
            state.busy,
            state.loaded,
            state.configured,
            state.pendingState.has_value(),
            state.connectionId.has_value(),
            state.pages,
            state.accounts};
}

SocialMediaAccountView socialMediaAccountView(const Json &account)
{
    return {socialMediaText(account, "page_name"), socialMediaText(account, "provider"),
            socialMediaFlag(account, "is_active"), socialMediaFlag(account, "token_expiring_soon")};
}

SocialMediaPageView socialMediaPageView(const Json &page)
{
    SocialMediaPageView out{socialMediaText(page, "id"), socialMediaText(page, "name"),
                            std::nullopt};
    const Json &instagram = json::member(page, "instagram_business_account");
    if (instagram.is_object())
        out.instagram = SocialMediaInstagramView{socialMediaText(instagram, "id"),
                                                 socialMediaText(instagram, "username")};
    return out;
}

SocialMediaSettingsController::SocialMediaSettingsController(ProviderContainer &container,
                                                             SocialMediaSettingsUi ui)
    : m_container(container)
    , m_ui(std::move(ui))
    , m_access(container, u"settings:write"_s, u"Social Media confirmation"_s,
               u"Confirm with a manager PIN or your account password."_s, m_ui.stepUp,
               [] {
                   StepUpWriteAccess::Options options;
                   options.cacheToken = false;
                   return options;
               }())
    , m_lifecycle(container.read(appLifecycleProvider))
{
    if (m_lifecycle) {
        m_stateConnection = QObject::connect(
            m_lifecycle.get(), &AppLifecycle::stateChanged, m_lifecycle.get(),
            [this](Qt::ApplicationState state) { applicationStateChanged(state); });
        m_shownConnection =
            QObject::connect(m_lifecycle.get(), &AppLifecycle::windowShownChanged,
                             m_lifecycle.get(), [this](bool shown) { windowShownChanged(shown); });
    }
    m_storeWatch = container.listenSelect(
        sessionContextProvider,
        [](const SessionContext &session) { return socialMediaStoreId(session); },
        [this](const QString *, const QString &) { storeChanged(); });
}

SocialMediaSettingsController::~SocialMediaSettingsController()
{
    QObject::disconnect(m_stateConnection);
    QObject::disconnect(m_shownConnection);
    m_storeWatch.close();
    stopPolling();
    m_tasks.end();
}

bool SocialMediaSettingsController::isMetaSignInAddress(const QUrl &address, const QString &host,
                                                        Environment environment)
{
    if (!address.isValid() || address.host().isEmpty() || !address.userInfo().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (environment == Environment::development && (scheme == u"http"_s || scheme == u"https"_s)) {
        const QString shown = address.host();
        if (shown.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 ||
            QHostAddress(shown).isLoopback())
            return true;
    }
    if (scheme != u"https"_s || host.trimmed().isEmpty())
        return false;
    if (address.port() != -1 && address.port() != 443)
        return false;
    return address.host().compare(host.trimmed(), Qt::CaseInsensitive) == 0;
}

Json SocialMediaSettingsController::choiceBody(const QString &connectionId,
                                               const QString &identifier, const QString &type)
{
    return Json{{"connection_id", connectionId.toStdString()},
                {"pages", Json::array({Json{{"id", identifier.toStdString()},
                                            {"type", type.toStdString()}}})}};
}

bool SocialMediaSettingsController::current(int generation) const
{
    return !m_tasks.hasEnded() && (!m_ui.isShown || m_ui.isShown()) &&
           m_state.generation == generation;
}

void SocialMediaSettingsController::update(
    const std::function<void(SocialMediaSettingsState &)> &change)
{
    SocialMediaSettingsState next = m_state;
    change(next);
    if (next == m_state)
        return;
    m_state = std::move(next);
    if (m_ui.changed)
        m_ui.changed();
}

void SocialMediaSettingsController::failed(int generation, std::exception_ptr failure)
{
    if (!current(generation))
        return;
    const QString text = socialMediaFailureText(std::move(failure));
    update([&text](SocialMediaSettingsState &state) { state.message = text; });
}

QCoro::Task<> SocialMediaSettingsController::refresh()
{
    if (m_tasks.hasEnded() || (m_ui.isShown && !m_ui.isShown()))
        co_return;
    const int generation = m_state.generation;
    const TaskScope::Token life = m_tasks.token();
    update([](SocialMediaSettingsState &state) {
        state.loading = true;
        state.message.reset();
    });
    try {
        const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
        auto listing = api->listRecords(AdminSettingsRecord::metaAccount);
        const Json answer = co_await std::move(listing);
        if (!life || !current(generation))
            co_return;
        const Json &configured = json::member(answer, "configured");
        if (!configured.is_boolean())
            throw SocialMediaProblem(u"Social Media requires the updated retail backend."_s);
        Json accounts = socialMediaList(json::member(answer, "accounts"));
        update([&](SocialMediaSettingsState &state) {
            state.accounts = std::move(accounts);
            state.configured = configured.get<bool>();
            state.loaded = true;
        });
        auto checking = checkConnection();
        co_await std::move(checking);
        if (!life || !current(generation))
            co_return;
        startPolling();
    } catch (...) {
        if (life)
            failed(generation, std::current_exception());
    }
    if (life && current(generation))
        update([](SocialMediaSettingsState &state) { state.loading = false; });
}

QCoro::Task<> SocialMediaSettingsController::checkConnection()
{
    if (!m_state.pendingState || m_state.connectionId || m_state.checking)
        co_return;
    const int generation = m_state.generation;
    const TaskScope::Token life = m_tasks.token();
    const QString asked = *m_state.pendingState;
    update([](SocialMediaSettingsState &state) { state.checking = true; });
    try {
        const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
        auto asking = api->getMetaConnectionStatus(asked);
        const Json answer = co_await std::move(asking);
        if (!life || !current(generation))
            co_return;
        if (m_state.pendingState == asked) {
            const Json &status = json::member(answer, "status");
            const QString said = status.is_string() ? json::textOf(status) : QString();
            if (said == u"pending"_s) {
                update([](SocialMediaSettingsState &state) { state.message.reset(); });
            } else if (said == u"ready"_s) {
                const Json &id = json::member(answer, "connection_id");
                if (!id.is_string() || id.get_ref<const std::string &>().empty())
                    throw SocialMediaProblem(u"Missing Meta connection session."_s);
                Json pages = socialMediaList(json::member(answer, "pages"));
                stopPolling();
                update([&](SocialMediaSettingsState &state) {
                    state.connectionId = json::textOf(id);
                    state.pages = std::move(pages);
                    state.message.reset();
                });
            } else if (said == u"failed"_s) {
                stopPolling();
                const QString text = json::messageOr(answer, u"Meta authorization failed."_s);
                update([&text](SocialMediaSettingsState &state) {
                    state.pendingState.reset();
                    state.message = text;
                });
            } else {
                throw SocialMediaProblem(u"Invalid Meta connection status."_s);
            }
        }
    } catch (...) {
        if (life && current(generation)) {
            stopPolling();
            failed(generation, std::current_exception());
        }
    }
    if (life && current(generation))
        update([](SocialMediaSettingsState &state) { state.checking = false; });
}

void SocialMediaSettingsController::stopPolling()
{
    if (m_pollTimer)
        m_pollTimer->stop();
}

void SocialMediaSettingsController::startPolling()
{
    if (m_tasks.hasEnded() || (m_ui.isShown && !m_ui.isShown()))
        return;
    stopPolling();
    if (!m_state.pendingState || m_state.connectionId || m_state.pollTicks >= kPollTicks ||
        m_state.message)
        return;
    // Nobody sees the screen while every window is hidden or minimised; the browser only
    // taking the focus keeps the poll going.
    if (m_lifecycle && !m_lifecycle->windowShown())
        return;
    if (!m_pollTimer)
        m_pollTimer = m_container.read(clockProvider)->createTimer();
    m_pollTimer->start(kPollInterval, true, [this] { tick(); });
}

void SocialMediaSettingsController::tick()
{
    update([](SocialMediaSettingsState &state) { ++state.pollTicks; });
    if (m_state.pollTicks < kPollTicks) {
        m_tasks.start(checkConnection(), u"[SocialMedia] poll"_s);
        return;
    }
    stopPolling();
    if (!m_ui.isShown || m_ui.isShown())
        update([](SocialMediaSettingsState &state) {
            state.message =
                u"Sign-in is still pending. Finish in the browser, then select Refresh."_s;
        });
}

void SocialMediaSettingsController::applicationStateChanged(Qt::ApplicationState state)
{
    // Only a return to the foreground matters here; losing the focus to the browser is what
    // a sign-in does, and whether a window is still shown is told apart.
    if (state != Qt::ApplicationActive || !m_state.pendingState)
        return;
    m_tasks.start(checkConnection(), u"[SocialMedia] resumed"_s);
    startPolling();
}

void SocialMediaSettingsController::windowShownChanged(bool shown)
{
    if (!shown) {
        stopPolling();
        return;
    }
    applicationStateChanged(Qt::ApplicationActive);
}

void SocialMediaSettingsController::storeChanged()
{
    stopPolling();
    update([](SocialMediaSettingsState &state) {
        ++state.generation;
        state.pendingState.reset();
        state.connectionId.reset();
        state.pages = Json::array();
        state.accounts = Json::array();
        state.busy = false;
        state.checking = false;
        state.configured = false;
        state.loaded = false;
    });
    m_tasks.start(refresh(), u"[SocialMedia] store changed"_s);
}

QCoro::Task<std::optional<Json>> SocialMediaSettingsController::write(Write action)
{
    const int generation = m_state.generation;
    const TaskScope::Token life = m_tasks.token();
    const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
    std::optional<QString> token;
    if (!m_access.hasPermission()) {
        auto asking = m_access.token();
        token = co_await std::move(asking);
        if (!token || !life || !current(generation))
            co_return std::nullopt;
    }
    std::exception_ptr first;
    try {
        auto sending = action(api, token);
        co_return co_await std::move(sending);
    } catch (...) {
        first = std::current_exception();
    }
    if (!StepUpWriteAccess::refusedAuthorisation(first))
        std::rethrow_exception(first);
    if (!life || !current(generation))
        co_return std::nullopt;
    auto asking = m_access.token();
    const std::optional<QString> fresh = co_await std::move(asking);
    if (!life || !current(generation))
        co_return std::nullopt;
    if (!fresh)
        std::rethrow_exception(first);
    auto again = action(api, fresh);
    co_return co_await std::move(again);
}

SocialMediaSettingsController::BusyStep SocialMediaSettingsController::beginBusy()
{
    update([](SocialMediaSettingsState &state) {
        state.busy = true;
        state.message.reset();
    });
    return BusyStep{m_state.generation, m_tasks.token()};
}

void SocialMediaSettingsController::endBusy(const BusyStep &step, std::exception_ptr failure)
{
    if (!step.life)
        return;
    if (failure)
        failed(step.generation, std::move(failure));
    if (current(step.generation))
        update([](SocialMediaSettingsState &state) { state.busy = false; });
}

QCoro::Task<> SocialMediaSettingsController::connect()
{
    const BusyStep step = beginBusy();
    const int generation = step.generation;
    const TaskScope::Token &life = step.life;
    std::exception_ptr failure;
    try {
        auto starting =
            write([](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
                return api->startMetaConnection(std::move(token));
            });
        const std::optional<Json> answer = co_await std::move(starting);
        if (answer && life && current(generation)) {
            const Json &address = json::member(*answer, "authorization_url");
            const QUrl url(address.is_string() ? json::textOf(address) : QString(),
                           QUrl::StrictMode);
            const Json &state = json::member(*answer, "state");
            const QString given = state.is_string() ? json::textOf(state) : QString();
            const QString host = m_container.read(metaSignInHostProvider);
            const Environment environment = m_container.read(envConfigProvider).environment;
            if (given.isEmpty() || !isMetaSignInAddress(url, host, environment))
                throw SocialMediaProblem(u"Invalid Meta authorization response."_s);
            const SocialMediaBrowser browser = m_container.read(socialMediaBrowserProvider);
            auto opening = browser(url);
            const bool opened = co_await std::move(opening);
            if (life && current(generation)) {
                if (!opened)
                    throw SocialMediaProblem(u"Could not open Meta sign-in in the browser."_s);
                update([&given](SocialMediaSettingsState &next) {
                    next.pendingState = given;
                    next.connectionId.reset();
                    next.pages = Json::array();
                    next.pollTicks = 0;
                });
                auto checking = checkConnection();
                co_await std::move(checking);
                if (life && current(generation))
                    startPolling();
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    endBusy(step, failure);
}

QCoro::Task<> SocialMediaSettingsController::mutate(Write action, bool connected)
{
    const BusyStep step = beginBusy();
    std::exception_ptr failure;
    try {
        auto writing = write(std::move(action));
        const std::optional<Json> answer = co_await std::move(writing);
        if (answer && step.life && current(step.generation)) {
            if (connected) {
                update([](SocialMediaSettingsState &state) {
                    state.pendingState.reset();
                    state.connectionId.reset();
                    state.pages = Json::array();
                });
                if (m_ui.notice)
                    m_ui.notice(u"Social account connected."_s, std::chrono::seconds(4));
            }
            auto refreshing = refresh();
            co_await std::move(refreshing);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    endBusy(step, failure);
}

QCoro::Task<> SocialMediaSettingsController::saveAccount(QString identifier, QString type)
{
    const Json body = choiceBody(m_state.connectionId.value_or(QString()), identifier, type);
    auto saving = mutate(
        [body](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->selectMetaPages(body, std::move(token));
        },
        true);
    co_await std::move(saving);
}

QCoro::Task<> SocialMediaSettingsController::toggleAccount(Json account)
{
    const QString id = socialMediaIdText(json::member(account, "id"));
    const Json &active = json::member(account, "is_active");
    const Json body{{"is_active", !(active.is_boolean() && active.get<bool>())}};
    auto saving = mutate(
        [id, body](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->updateRecord(AdminSettingsRecord::metaAccount, {id}, body,
                                     std::move(token));
        },
        false);
    co_await std::move(saving);
}

QCoro::Task<> SocialMediaSettingsController::disconnect(Json account)
{
    const int generation = m_state.generation;
    const TaskScope::Token life = m_tasks.token();
    if (!m_ui.confirmDisconnect)
        co_return;
    const Json &name = json::member(account, "page_name");
    auto asking = m_ui.confirmDisconnect(
        u"Disconnect "_s + (name.is_null() ? QString() : json::textOf(name)) + u"?"_s,
        u"Disconnecting Instagram stops its storefront feed. You can reconnect later."_s);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !life || !current(generation))
        co_return;
    const QString id = socialMediaIdText(json::member(account, "id"));
    auto removing = mutate(
        [id](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->deleteRecord(AdminSettingsRecord::metaAccount, {id}, std::move(token));
        },
        false);
    co_await std::move(removing);
}

} // namespace kelvra
