#include "features/storefront/state/storefront_pages_controller.h"

#include "data/api/endpoints/admin_settings_api.h"
#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/api/failure_sentence.h"
#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "features/storefront/state/storefront_document.h"
#include "foundation/state/provider_container.h"

using namespace Qt::StringLiterals;

namespace kelvra {

StorefrontPageCard storefrontPageCard(const Json &page)
{
    const auto text = [&page](const char *key) { return json::toQString(json::member(page, key)); };
    return {text("id"), text("title"), text("slug"), text("seo_description"),
            text("status") == u"published"_s};
}

QString storefrontPagesMessage(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        if (request.response() && request.response()->body.is_object()) {
            const Json &body = request.response()->body;
            if (body.contains("message") && !body.at("message").is_null())
                return json::textOf(body.at("message"));
            if (request.message() && !request.message()->isEmpty())
                return *request.message();
        }
    } catch (...) {
    }
    return failureSentence(failure);
}

StorefrontPagesController::StorefrontPagesController(ProviderContainer &container,
                                                     StorefrontPagesUi ui)
    : m_container(container)
    , m_ui(std::move(ui))
    , m_access(std::make_unique<ElevatedWriteAccess>(container, m_ui.stepUp))
{}

StorefrontPagesController::~StorefrontPagesController() = default;

void StorefrontPagesController::update(const std::function<void(StorefrontPagesState &)> &change)
{
    change(m_state);
    if (m_ui.changed)
        m_ui.changed();
}

QCoro::Task<> StorefrontPagesController::load()
{
    const TaskScope::Token life = m_tasks.token();
    update([](StorefrontPagesState &state) {
        state.loading = true;
        state.error.reset();
    });
    const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
    std::optional<QList<Json>> pages;
    std::exception_ptr failure;
    try {
        auto reading = api->listRecords(AdminSettingsRecord::storefrontPage);
        const Json answer = co_await std::move(reading);
        pages = storefrontMaps(json::member(answer, "data"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return;
    update([&](StorefrontPagesState &state) {
        // A failed read keeps the pages it had, hidden behind the error until a read succeeds.
        if (pages)
            state.pages = std::move(*pages);
        else
            state.error = storefrontPagesMessage(failure);
        state.loading = false;
    });
}

QCoro::Task<StorefrontPagesController::Written> StorefrontPagesController::write(Write request,
                                                                                 QString message)
{
    const TaskScope::Token life = m_tasks.token();
    update([](StorefrontPagesState &state) {
        state.busy = true;
        state.error.reset();
    });
    const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
    std::optional<Json> answer;
    Written written;
    try {
        auto running = m_access->run<Json>(
            [api, request](std::optional<QString> token) { return request(api, token); });
        answer = co_await std::move(running);
        written.sent = answer.has_value();
    } catch (...) {
        written.sent = true;
        written.failure = std::current_exception();
    }
    if (!life)
        co_return Written{};
    if (written.failure || !written.sent) {
        update([](StorefrontPagesState &state) { state.busy = false; });
        co_return written;
    }
    if (m_ui.notice)
        m_ui.notice(message);
    auto loading = load();
    co_await std::move(loading);
    if (life)
        update([](StorefrontPagesState &state) { state.busy = false; });
    co_return written;
}

QCoro::Task<StorefrontPageSaveOutcome> StorefrontPagesController::save(QString pageId, Json body,
                                                                       QString idempotencyKey)
{
    const bool creating = pageId.isEmpty();
    Write request;
    if (creating) {
        request = [body, idempotencyKey](std::shared_ptr<AdminSettingsApi> api,
                                         std::optional<QString> token) {
            return api->createRecord(AdminSettingsRecord::storefrontPage, {}, body,
                                     std::move(token), idempotencyKey);
        };
    } else {
        request = [pageId, body](std::shared_ptr<AdminSettingsApi> api,
                                 std::optional<QString> token) {
            return api->updateRecord(AdminSettingsRecord::storefrontPage, {pageId}, body,
                                     std::move(token));
        };
    }
    auto running = write(std::move(request), creating ? u"Page created"_s : u"Page saved"_s);
    const Written ended = co_await std::move(running);
    StorefrontPageSaveOutcome outcome;
    if (!ended.sent)
        co_return outcome;
    if (!ended.failure) {
        outcome.saved = true;
        co_return outcome;
    }
    outcome.error = storefrontPagesMessage(ended.failure);
    outcome.keepsKey = keepsWriteKey(ended.failure);
    co_return outcome;
}

QCoro::Task<bool> StorefrontPagesController::remove(Json page)
{
    const TaskScope::Token life = m_tasks.token();
    const QString id = json::toQString(json::member(page, "id"));
    auto running = write(
        [id](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->deleteRecord(AdminSettingsRecord::storefrontPage, {id}, std::move(token));
        },
        u"Page deleted"_s);
    const Written ended = co_await std::move(running);
    if (!ended.sent || !life)
        co_return false;
    if (ended.failure) {
        const QString message = storefrontPagesMessage(ended.failure);
        update([&message](StorefrontPagesState &state) { state.error = message; });
        co_return false;
    }
    co_return true;
}

} // namespace kelvra
