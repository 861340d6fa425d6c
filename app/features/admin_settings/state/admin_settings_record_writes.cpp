// The steps every record write of the panel controller shares: the permission or a step-up
// approval, the write with its retry after a refusal, the snack bar, what follows a success,
// and the outcome a dialog that stays open reads.

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "foundation/state/provider_container.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The first message of each field of a refusal's "errors" ({"name": ["..."]}), read from the
// answer the failure carries, or from the error family under it.
QMap<QString, QString> adminSettingsFieldErrors(std::exception_ptr failure)
{
    QMap<QString, QString> out;
    const auto read = [&out](const Json &errors) {
        if (!errors.is_object())
            return;
        for (const auto &[field, value] : errors.items()) {
            const Json first = value.is_array() && !value.empty() ? value.front() : value;
            if (first.is_string() && !out.contains(QString::fromStdString(field)))
                out.insert(QString::fromStdString(field), json::toQString(first));
        }
    };
    if (!failure)
        return out;
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        if (request.response())
            read(json::member(request.response()->body, "errors"));
        if (out.isEmpty() && request.error()) {
            try {
                std::rethrow_exception(request.error());
            } catch (const ApiException &api) {
                if (api.errors())
                    read(*api.errors());
            } catch (...) {
            }
        }
    } catch (const ApiException &api) {
        if (api.errors())
            read(*api.errors());
    } catch (...) {
    }
    return out;
}

} // namespace

std::unique_ptr<StepUpWriteAccess>
AdminSettingsPanelController::writeAccess(const QString &permission, bool retryRefused) const
{
    StepUpWriteAccess::Options options;
    options.retryRefused = retryRefused;
    return std::make_unique<StepUpWriteAccess>(
        m_container, permission, meta().title + u" confirmation"_s,
        u"This action requires "_s + permission +
            u". Confirm with a manager PIN or your own account password to continue."_s,
        m_ui.stepUp, options);
}

QCoro::Task<AdminSettingsWriteOutcome> AdminSettingsPanelController::runMutation(
    QString permission, Write write, QString successMessage, AfterWrite after,
    std::function<QCoro::Task<>()> onSuccess, std::chrono::milliseconds noticeFor)
{
    const TaskScope::Token life = m_tasks.token();
    if (!shown(life))
        co_return AdminSettingsWriteOutcome{};
    const std::unique_ptr<StepUpWriteAccess> access = writeAccess(permission, true);
    std::optional<QString> token;
    if (!access->hasPermission()) {
        auto asking = access->token();
        token = co_await std::move(asking);
        if (!token || !shown(life))
            co_return AdminSettingsWriteOutcome{};
    }
    update([](AdminSettingsPanelState &state) {
        state.busy = true;
        state.error.reset();
    });
    const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
    std::exception_ptr failure;
    bool succeeded = false;
    try {
        auto writing =
            access->withRefusalRetry<Json>(token, [api, write](std::optional<QString> given) {
                return write(api, std::move(given));
            });
        const Json answer = co_await std::move(writing);
        if (!shown(life))
            co_return AdminSettingsWriteOutcome{.saved = true};
        succeeded = true;
        if (after == AfterWrite::storefront) {
            // The whole storefront document comes back beside its store: the wizard shows
            // the domain, theme and checklist from it.
            Json document = editablePayload(answer);
            if (json::member(document, "store").is_object())
                update([&document](AdminSettingsPanelState &state) {
                    state.sectionData = std::move(document);
                });
        }
        notice(successMessage, noticeFor);
        if (after == AfterWrite::reload) {
            auto loading = load();
            co_await std::move(loading);
            if (onSuccess && shown(life)) {
                auto following = onSuccess();
                co_await std::move(following);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    AdminSettingsWriteOutcome outcome;
    // A write that went through stays saved even when the reload after it failed.
    outcome.saved = succeeded;
    if (failure && !succeeded) {
        outcome.error = adminSettingsFailureText(failure);
        outcome.fieldErrors = adminSettingsFieldErrors(failure);
        outcome.uncertain = keepsWriteKey(failure);
    }
    if (!shown(life))
        co_return outcome;
    update([&](AdminSettingsPanelState &state) {
        if (failure)
            state.error = adminSettingsFailureText(failure);
        state.busy = false;
    });
    co_return outcome;
}

QCoro::Task<AdminSettingsWriteOutcome> AdminSettingsPanelController::runKeyedCreate(
    std::shared_ptr<RetryKey<Json>> key, Json body,
    std::function<QCoro::Task<AdminSettingsWriteOutcome>(QString key)> create)
{
    if (!key)
        key = std::make_shared<RetryKey<Json>>();
    auto creating = create(key->sending(body));
    AdminSettingsWriteOutcome outcome = co_await std::move(creating);
    // Only a body the server answered with a refusal goes under a new key once it changes.
    if (!outcome.saved && outcome.error && !outcome.uncertain)
        key->refused(std::move(body));
    co_return outcome;
}

QCoro::Task<>
AdminSettingsPanelController::runStaffMutation(Write write, QString successMessage,
                                               std::function<QCoro::Task<>()> onSuccess)
{
    auto running = runMutation(u"staff:write"_s, std::move(write), std::move(successMessage),
                               AfterWrite::reload, std::move(onSuccess));
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::runCurrencyMutation(Write write, QString successMessage)
{
    auto running = runMutation(u"currency:write"_s, std::move(write), std::move(successMessage),
                               AfterWrite::reload, {});
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::runNotificationMutation(Write write,
                                                                    QString successMessage)
{
    auto running = runMutation(u"settings:write"_s, std::move(write), std::move(successMessage),
                               AfterWrite::nothing, {});
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::runInventoryMutation(Write write,
                                                                 QString successMessage)
{
    auto running = runMutation(u"inventory:write"_s, std::move(write), std::move(successMessage),
                               AfterWrite::reload, {});
    co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::runShippingMutation(Write write, QString successMessage)
{
    auto running = runMutation(u"shipping:write"_s, std::move(write), std::move(successMessage),
                               AfterWrite::reload, {});
    co_return co_await std::move(running);
}

QCoro::Task<bool> AdminSettingsPanelController::runStorefrontMutation(Write write,
                                                                      QString successMessage,
                                                                      QString requiredAbility)
{
    auto running = runMutation(std::move(requiredAbility), std::move(write),
                               std::move(successMessage), AfterWrite::storefront, {});
    co_return (co_await std::move(running)).saved;
}

QCoro::Task<> AdminSettingsPanelController::createRedirect(Json redirect)
{
    // Made once for this confirmation: the retry after a refusal is the same write.
    const QString key = newIdempotencyKey();
    auto running = runMutation(
        u"redirects:write"_s,
        [redirect = std::move(redirect), key](std::shared_ptr<AdminSettingsApi> api,
                                              std::optional<QString> token) {
            return api->createRedirect(redirect, std::move(token), key);
        },
        u"Redirect created"_s, AfterWrite::reload, {}, std::chrono::seconds(4));
    co_await std::move(running);
}

} // namespace kelvra
