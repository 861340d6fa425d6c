#include "features/restaurant/insights/state/ai_provider.h"

#include "data/repositories/restaurant/ai_repository.h"
#include "features/restaurant/common/state/restaurant_request_failure.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/settle.h"

#include <QtCore/QStringList>

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QList<AiInsight> withoutEntry(QList<AiInsight> entries, const QString &id)
{
    entries.removeIf([&id](const AiInsight &entry) { return entry.id == id; });
    return entries;
}

} // namespace

AiState AiState::copyWith(const Changes &changes) const
{
    AiState next = *this;
    if (changes.messages)
        next.messages = *changes.messages;
    if (changes.insights)
        next.insights = *changes.insights;
    if (changes.suggestions)
        next.suggestions = *changes.suggestions;
    if (changes.conversationId)
        next.conversationId = changes.conversationId;
    if (changes.isSending)
        next.isSending = *changes.isSending;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.error)
        next.error = changes.error;
    if (changes.dismissError)
        next.dismissError = changes.dismissError;
    if (changes.clearConversation)
        next.conversationId.reset();
    if (changes.clearError)
        next.error.reset();
    if (changes.clearDismissError)
        next.dismissError.reset();
    return next;
}

AiSeverity aiSeverityOf(const QString &severity)
{
    if (severity == u"critical"_s || severity == u"high"_s)
        return AiSeverity::urgent;
    if (severity == u"medium"_s || severity == u"warning"_s)
        return AiSeverity::warning;
    if (severity == u"success"_s)
        return AiSeverity::success;
    return AiSeverity::info;
}

AiNotifier::AiNotifier(std::shared_ptr<AiRepository> repository)
    : Notifier<AiState>(AiState{})
    , m_repository(std::move(repository))
{}

QCoro::Task<> AiNotifier::loadInsights()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    setState(state().copyWith({.isLoading = true, .clearError = true}));
    const auto repository = m_repository;
    std::exception_ptr failure;
    auto listingInsights = settle(repository->insights(), failure, QList<AiInsight>{});
    auto listingSuggestions = settle(repository->suggestions(), failure, QList<AiInsight>{});
    QList<AiInsight> insights = co_await std::move(listingInsights);
    QList<AiInsight> suggestions = co_await std::move(listingSuggestions);
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    if (failure) {
        // The lists stay as they were.
        setState(state().copyWith({.isLoading = false, .error = schedulingErrorMessage(failure)}));
        co_return;
    }
    setState(state().copyWith({
        .insights = std::move(insights),
        .suggestions = std::move(suggestions),
        .isLoading = false,
    }));
}

QCoro::Task<bool> AiNotifier::dismissInsight(QString id)
{
    if (id.isEmpty())
        co_return false;
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.action();
    setState(state().copyWith({.clearDismissError = true}));
    const auto repository = m_repository;
    std::exception_ptr failure;
    try {
        co_await repository->dismiss(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isRemembered(ticket))
        co_return false;
    if (failure) {
        setState(state().copyWith({.dismissError = schedulingErrorMessage(failure)}));
        co_return false;
    }
    // A suggestion is dismissed through the same call and leaves its own list too.
    setState(state().copyWith({
        .insights = withoutEntry(state().insights, id),
        .suggestions = withoutEntry(state().suggestions, id),
    }));
    co_return true;
}

QCoro::Task<> AiNotifier::sendMessage(QString text)
{
    if (text.trimmed().isEmpty())
        co_return;
    const LifeToken life = lifeToken();
    const std::uint64_t conversation = m_conversation;
    QList<AiChatMessage> messages = state().messages;
    messages.append(AiChatMessage::fromUser(text));
    setState(state().copyWith({.messages = messages, .isSending = true, .clearError = true}));
    const auto repository = m_repository;
    std::exception_ptr failure;
    AiChatReply reply;
    try {
        reply = co_await repository->chat(text, state().conversationId);
    } catch (...) {
        failure = std::current_exception();
    }
    // "New conversation" (or a forget) came first: the answer joins nothing shown.
    if (!life || conversation != m_conversation)
        co_return;
    if (failure) {
        setState(state().copyWith({.isSending = false, .error = schedulingErrorMessage(failure)}));
        co_return;
    }
    messages = state().messages;
    messages.append(AiChatMessage::fromAssistant(reply.text));
    setState(state().copyWith({
        .messages = messages,
        .conversationId = reply.conversationId ? reply.conversationId : state().conversationId,
        .isSending = false,
    }));
}

void AiNotifier::clearError()
{
    if (auto next = withoutError(state(), &AiState::error))
        setState(std::move(*next));
}

void AiNotifier::clearDismissError()
{
    if (auto next = withoutError(state(), &AiState::dismissError))
        setState(std::move(*next));
}

void AiNotifier::newConversation()
{
    ++m_conversation;
    setState(state().copyWith(
        {.messages = QList<AiChatMessage>{}, .isSending = false, .clearConversation = true}));
}

void AiNotifier::forget()
{
    ++m_conversation;
    m_loads.forget();
    setState(AiState{});
}

// Built again, empty, with the restaurant client; store-scoped, so another store never sees
// this one's conversation or insights.
const NotifierProvider<AiNotifier> aiProvider(
    [](Ref &ref) { return std::make_shared<AiNotifier>(ref.watch(aiRepositoryProvider)); },
    ProviderOptions{u"aiProvider"_s, false, QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

const StoreScopedForget kAiHolderForget(ForgetStage::repositories, 8,
                                        [](ProviderContainer *container,
                                           LifeToken) -> QCoro::Task<> {
                                            if (container->exists(aiProvider))
                                                container->notifier(aiProvider)->forget();
                                            co_return;
                                        });

} // namespace

} // namespace kelvra
