// The tax section's rate writes of the panel controller; each committed one refreshes what the
// selling side holds of the tax rules.

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "foundation/state/provider_container.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The write, then the selling side's tax rules emptied and loaded again; a failing refresh
// leaves the committed write a success.
QCoro::Task<Json> adminSettingsTaxWriteThenRefresh(ProviderContainer *container,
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

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::runTaxRateMutation(Write write, QString successMessage)
{
    // A committed rate write changes what the till charges: its tax rules are read again, as
    // after a settings save, whether or not the panel is still there.
    ProviderContainer *container = &m_container;
    Write refreshing = [container, write = std::move(write)](std::shared_ptr<AdminSettingsApi> api,
                                                             std::optional<QString> token) {
        return adminSettingsTaxWriteThenRefresh(container, write, std::move(api), std::move(token));
    };
    auto running = runMutation(u"tax:write"_s, std::move(refreshing), std::move(successMessage),
                               AfterWrite::reload, {});
    co_return co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::createTaxRate(Json body, std::shared_ptr<RetryKey<Json>> key)
{
    // The retry after a refused approval is the same write, under the same key.
    auto running = runKeyedCreate(std::move(key), body, [this, body](QString sentKey) {
        return runTaxRateMutation(
            [body, sentKey](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
                return api->createTaxRate(body, std::move(token), sentKey);
            },
            u"Tax rate created"_s);
    });
    co_return co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome> AdminSettingsPanelController::updateTaxRate(QString rateId,
                                                                                   Json body)
{
    if (rateId.trimmed().isEmpty())
        co_return AdminSettingsWriteOutcome{};
    auto running = runTaxRateMutation(
        adminSettingsWrite(&AdminSettingsApi::updateTaxRate, rateId, std::move(body)),
        u"Tax rate updated"_s);
    co_return co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::deleteTaxRate(QString rateId)
{
    if (rateId.trimmed().isEmpty())
        co_return;
    auto running = runTaxRateMutation(adminSettingsWrite(&AdminSettingsApi::deleteTaxRate, rateId),
                                      u"Tax rate deleted"_s);
    co_await std::move(running);
}

} // namespace kelvra
