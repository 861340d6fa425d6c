// The currencies section's writes of the panel controller: the Save of every row and the
// default, and a row removed.

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/state/currency_settings_rules.h"

#include <QtCore/QHash>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// How far a currency Save got: the next step to send and each attach's key.
struct CurrencySaveProgress {
    qsizetype next = 0;
    bool defaultSent = false;
    QHash<QString, QString> keys;
};

QCoro::Task<Json> adminSettingsSendCurrencies(CurrencySavePlan plan,
                                              std::shared_ptr<CurrencySaveProgress> progress,
                                              std::shared_ptr<AdminSettingsApi> api,
                                              std::optional<QString> token)
{
    Json answer = Json::object();
    // A retry after a refusal goes on from the refused step: what went before is saved.
    for (; progress->next < plan.steps.size(); ++progress->next) {
        const CurrencySaveStep &step = plan.steps.at(progress->next);
        auto sending = step.attach
                           ? api->createRecord(AdminSettingsRecord::storeCurrency, {}, step.body,
                                               token, progress->keys.value(step.code))
                           : api->updateRecord(AdminSettingsRecord::storeCurrency, {step.code},
                                               step.body, token);
        answer = co_await std::move(sending);
    }
    if (!plan.defaultCode.isEmpty() && !progress->defaultSent) {
        auto sending = api->setDefaultStoreCurrency(plan.defaultCode, token);
        answer = co_await std::move(sending);
        progress->defaultSent = true;
    }
    co_return answer;
}

} // namespace

QCoro::Task<> AdminSettingsPanelController::saveCurrencies()
{
    CurrencySavePlan plan = currencySavePlan(m_state.sectionData);
    if (plan.error) {
        update([&plan](AdminSettingsPanelState &state) { state.error = plan.error; });
        co_return;
    }
    auto progress = std::make_shared<CurrencySaveProgress>();
    // One key per attach for this confirmation, kept through the retry.
    for (const CurrencySaveStep &step : plan.steps) {
        if (step.attach)
            progress->keys.insert(step.code, newIdempotencyKey());
    }
    auto running = runRecordMutation(
        AdminSettingsRecord::storeCurrency,
        [plan = std::move(plan), progress](std::shared_ptr<AdminSettingsApi> api,
                                           std::optional<QString> token) {
            return adminSettingsSendCurrencies(plan, progress, std::move(api), std::move(token));
        },
        u"Currency settings saved"_s);
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::removeStoreCurrency(Json row)
{
    const QString code = currencyRowCode(row).trimmed();
    if (code.isEmpty())
        co_return;
    if (currencyRowIsLocal(row)) {
        // Never saved: the backend has nothing to remove.
        const QList<Json> rows = currencyRows(m_state.sectionData);
        const qsizetype index = rows.indexOf(row);
        if (index >= 0)
            replaceSection(withoutCurrencyRow(m_state.sectionData, index));
        co_return;
    }
    auto running = deleteRecord(AdminSettingsRecord::storeCurrency, {code});
    co_await std::move(running);
}

} // namespace kelvra
