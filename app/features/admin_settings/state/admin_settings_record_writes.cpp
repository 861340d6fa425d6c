// The steps every record write of the panel controller shares: the permission or a step-up
// approval, the write with its retry after a refusal, the snack bar, what follows a success,
// and the outcome a dialog that stays open reads; and the record kinds' rules, one row a kind.

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "foundation/state/provider_container.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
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

// What a record kind's writes go under: the permission, the snack bar texts, how long they
// show, and whether a committed write changes what the till charges.
struct AdminSettingsRecordRules {
    AdminSettingsRecord record;
    const char16_t *permission;
    const char16_t *created;
    const char16_t *updated;
    const char16_t *deleted;
    std::chrono::milliseconds noticeFor{};
    bool refreshesTaxRules = false;
};

// A step a kind has no text for is not one the panel offers.
constexpr AdminSettingsRecordRules kAdminSettingsRecordRules[] = {
    {AdminSettingsRecord::taxRate,
     u"tax:write",
     u"Tax rate created",
     u"Tax rate updated",
     u"Tax rate deleted",
     {},
     true},
    {AdminSettingsRecord::shippingZone, u"shipping:write", u"Shipping zone created",
     u"Shipping zone updated", u"Shipping zone deleted"},
    {AdminSettingsRecord::shippingRate, u"shipping:write", u"Shipping rate created",
     u"Shipping rate updated", u"Shipping rate deleted"},
    {AdminSettingsRecord::inventoryLocation, u"inventory:write", u"Inventory location created",
     u"Inventory location updated", u"Inventory location deleted"},
    {AdminSettingsRecord::staff, u"staff:write", u"Staff member created", u"Staff member updated",
     u"Staff member deleted"},
    {AdminSettingsRecord::storeCurrency, u"currency:write", nullptr, nullptr, u"Currency removed"},
    {AdminSettingsRecord::redirect, u"redirects:write", u"Redirect created", nullptr, nullptr,
     std::chrono::seconds(4)},
};

const AdminSettingsRecordRules &adminSettingsRecordRules(AdminSettingsRecord record)
{
    const auto *found = std::find_if(
        std::begin(kAdminSettingsRecordRules), std::end(kAdminSettingsRecordRules),
        [record](const AdminSettingsRecordRules &rules) { return rules.record == record; });
    if (found == std::end(kAdminSettingsRecordRules))
        throw std::invalid_argument("The panel writes no such record.");
    return *found;
}

// The text after `step`; a step without one is a fault of the caller.
QString adminSettingsRecordText(const char16_t *text)
{
    if (!text)
        throw std::invalid_argument("The panel offers no such write of this record.");
    return QString::fromUtf16(text);
}

bool adminSettingsIdsGiven(const AdminSettingsRecordIds &ids)
{
    return std::none_of(ids.cbegin(), ids.cend(),
                        [](const QString &id) { return id.trimmed().isEmpty(); });
}

// The write, then the selling side's tax rules emptied and loaded again; a failing refresh
// leaves the committed write a success.
QCoro::Task<Json> adminSettingsWriteThenTaxRefresh(ProviderContainer *container,
                                                   AdminSettingsPanelController::Write write,
                                                   std::shared_ptr<AdminSettingsApi> api,
                                                   std::optional<QString> token)
{
    auto writing = write(std::move(api), std::move(token));
    Json answer = co_await std::move(writing);
    try {
        auto refresh = refreshAfterAdminSettingsSave(*container, AdminSettingsSection::tax);
        co_await std::move(refresh);
    } catch (...) {
    }
    co_return answer;
}

} // namespace

QString adminSettingsRecordNotice(AdminSettingsRecord record, AdminSettingsRecordStep step)
{
    const AdminSettingsRecordRules &rules = adminSettingsRecordRules(record);
    switch (step) {
    case AdminSettingsRecordStep::created:
        return adminSettingsRecordText(rules.created);
    case AdminSettingsRecordStep::updated:
        return adminSettingsRecordText(rules.updated);
    case AdminSettingsRecordStep::deleted:
        break;
    }
    return adminSettingsRecordText(rules.deleted);
}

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

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::runRecordMutation(AdminSettingsRecord record, Write write,
                                                QString message,
                                                std::function<QCoro::Task<>()> onSuccess)
{
    const AdminSettingsRecordRules &rules = adminSettingsRecordRules(record);
    if (rules.refreshesTaxRules) {
        // A committed write changes what the till charges: its tax rules are read again, as
        // after a settings save, whether or not the panel is still there.
        ProviderContainer *container = &m_container;
        write = [container, write = std::move(write)](std::shared_ptr<AdminSettingsApi> api,
                                                      std::optional<QString> token) {
            return adminSettingsWriteThenTaxRefresh(container, write, std::move(api),
                                                    std::move(token));
        };
    }
    auto running =
        runMutation(QString::fromUtf16(rules.permission), std::move(write), std::move(message),
                    AfterWrite::reload, std::move(onSuccess), rules.noticeFor);
    co_return co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::createRecord(AdminSettingsRecord record,
                                           AdminSettingsRecordIds parentIds, Json body,
                                           std::shared_ptr<RetryKey<Json>> key)
{
    if (!adminSettingsIdsGiven(parentIds))
        co_return AdminSettingsWriteOutcome{};
    const QString message = adminSettingsRecordNotice(record, AdminSettingsRecordStep::created);
    // The retry after a refused approval is the same write, under the same key.
    auto running = runKeyedCreate(
        std::move(key), body, [this, record, parentIds, body, message](QString sentKey) {
            return runRecordMutation(
                record,
                [record, parentIds, body, sentKey](std::shared_ptr<AdminSettingsApi> api,
                                                   std::optional<QString> token) {
                    return api->createRecord(record, parentIds, body, std::move(token), sentKey);
                },
                message);
        });
    co_return co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::updateRecord(AdminSettingsRecord record, AdminSettingsRecordIds ids,
                                           Json body)
{
    if (!adminSettingsIdsGiven(ids))
        co_return AdminSettingsWriteOutcome{};
    auto running = runRecordMutation(
        record, adminSettingsWrite(&AdminSettingsApi::updateRecord, record, ids, std::move(body)),
        adminSettingsRecordNotice(record, AdminSettingsRecordStep::updated));
    co_return co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::deleteRecord(AdminSettingsRecord record, AdminSettingsRecordIds ids)
{
    if (!adminSettingsIdsGiven(ids))
        co_return AdminSettingsWriteOutcome{};
    auto running =
        runRecordMutation(record, adminSettingsWrite(&AdminSettingsApi::deleteRecord, record, ids),
                          adminSettingsRecordNotice(record, AdminSettingsRecordStep::deleted));
    co_return co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::runTaxRateMutation(Write write, QString successMessage)
{
    auto running = runRecordMutation(AdminSettingsRecord::taxRate, std::move(write),
                                     std::move(successMessage));
    co_return co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::runNotificationMutation(Write write,
                                                                    QString successMessage)
{
    auto running = runMutation(u"settings:write"_s, std::move(write), std::move(successMessage),
                               AfterWrite::nothing, {});
    co_await std::move(running);
}

QCoro::Task<bool> AdminSettingsPanelController::runStorefrontMutation(Write write,
                                                                      QString successMessage,
                                                                      QString requiredAbility)
{
    auto running = runMutation(std::move(requiredAbility), std::move(write),
                               std::move(successMessage), AfterWrite::storefront, {});
    co_return (co_await std::move(running)).saved;
}

// ---- the records by their kinds' names ----

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::createTaxRate(Json body, std::shared_ptr<RetryKey<Json>> key)
{
    return createRecord(AdminSettingsRecord::taxRate, {}, std::move(body), std::move(key));
}

QCoro::Task<AdminSettingsWriteOutcome> AdminSettingsPanelController::updateTaxRate(QString rateId,
                                                                                   Json body)
{
    return updateRecord(AdminSettingsRecord::taxRate, {rateId}, std::move(body));
}

QCoro::Task<> AdminSettingsPanelController::deleteTaxRate(QString rateId)
{
    auto running = deleteRecord(AdminSettingsRecord::taxRate, {rateId});
    co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::createShippingZone(Json body, std::shared_ptr<RetryKey<Json>> key)
{
    return createRecord(AdminSettingsRecord::shippingZone, {}, std::move(body), std::move(key));
}

QCoro::Task<> AdminSettingsPanelController::deleteShippingZone(QString zoneId)
{
    auto running = deleteRecord(AdminSettingsRecord::shippingZone, {zoneId});
    co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::createShippingRate(QString zoneId, Json body,
                                                 std::shared_ptr<RetryKey<Json>> key)
{
    return createRecord(AdminSettingsRecord::shippingRate, {zoneId}, std::move(body),
                        std::move(key));
}

QCoro::Task<> AdminSettingsPanelController::createInventoryLocation(Json body)
{
    auto running = createRecord(AdminSettingsRecord::inventoryLocation, {}, std::move(body));
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::updateInventoryLocation(QString locationId, Json body)
{
    auto running =
        updateRecord(AdminSettingsRecord::inventoryLocation, {locationId}, std::move(body));
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::deleteInventoryLocation(QString locationId)
{
    auto running = deleteRecord(AdminSettingsRecord::inventoryLocation, {locationId});
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::deleteStaff(QString staffId)
{
    auto running = deleteRecord(AdminSettingsRecord::staff, {staffId});
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::createRedirect(Json redirect)
{
    auto running = createRecord(AdminSettingsRecord::redirect, {}, std::move(redirect));
    co_await std::move(running);
}

} // namespace kelvra
