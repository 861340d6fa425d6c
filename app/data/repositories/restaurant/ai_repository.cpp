#include "data/repositories/restaurant/ai_repository.h"

#include "data/api/restaurant/menu_image_api_provider.h"
#include "foundation/state/ref.h"

#include <utility>

namespace kelvra {

AiRepository::AiRepository(std::shared_ptr<AiApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<QList<AiInsight>> AiRepository::insights()
{
    const auto api = m_api;
    const Json answer = co_await api->insights();
    co_return aiInsightsOf(answer, "insights");
}

QCoro::Task<QList<AiInsight>> AiRepository::suggestions()
{
    const auto api = m_api;
    const Json answer = co_await api->suggestions();
    co_return aiInsightsOf(answer, "suggestions");
}

QCoro::Task<> AiRepository::dismiss(QString id)
{
    const auto api = m_api;
    co_await api->dismissInsight(std::move(id));
}

QCoro::Task<AiChatReply> AiRepository::chat(QString message, std::optional<QString> conversationId)
{
    const auto api = m_api;
    const Json answer = co_await api->chat(std::move(message), std::move(conversationId));
    co_return AiChatReply::fromJson(answer);
}

const Provider<std::shared_ptr<AiRepository>> aiRepositoryProvider(
    [](Ref &ref) { return std::make_shared<AiRepository>(ref.watch(aiApiProvider)); },
    ProviderOptions{QStringLiteral("aiRepositoryProvider")});

} // namespace kelvra
