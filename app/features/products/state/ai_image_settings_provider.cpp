#include "features/products/state/ai_image_settings_provider.h"

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/api/request_failure.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QStringList aiImageStoreTags()
{
    return QStringList{QString::fromLatin1(kStoreScopedTag)};
}

// The answer, or none when the backend said it does not offer image generation.
QCoro::Task<std::optional<Json>> aiImageSettingsAnswer(std::shared_ptr<AdminSettingsApi> api)
{
    try {
        auto reading = api->getDocument(AdminSettingsDocument::aiImages);
        co_return co_await std::move(reading);
    } catch (const RequestFailure &failure) {
        if (failure.status() == 503)
            co_return std::nullopt;
        throw;
    }
}

QCoro::Task<std::optional<Json>> aiImageStylesAnswer(std::shared_ptr<AdminSettingsApi> api)
{
    try {
        auto reading = api->getAiImageStyles();
        co_return co_await std::move(reading);
    } catch (const RequestFailure &) {
        co_return std::nullopt;
    }
}

} // namespace

const FutureProvider<AiImageSettings> aiImageSettingsProvider(
    [](Ref &ref) -> QCoro::Task<AiImageSettings> {
        auto reading = aiImageSettingsAnswer(ref.watch(adminSettingsApiProvider));
        const std::optional<Json> body = co_await std::move(reading);
        if (!body)
            co_return AiImageSettings::unavailable();
        co_return AiImageSettings::fromJson(aiImageAnswerRecord(*body));
    },
    ProviderOptions{u"aiImageSettingsProvider"_s, true, aiImageStoreTags()});

const FutureProvider<AiImageOptions> aiImageOptionsProvider(
    [](Ref &ref) -> QCoro::Task<AiImageOptions> {
        auto reading = aiImageStylesAnswer(ref.watch(adminSettingsApiProvider));
        const std::optional<Json> body = co_await std::move(reading);
        if (!body)
            co_return AiImageOptions{};
        co_return AiImageOptions::fromJson(aiImageAnswerRecord(*body));
    },
    ProviderOptions{u"aiImageOptionsProvider"_s, true, aiImageStoreTags()});

} // namespace kelvra
