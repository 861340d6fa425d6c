#pragma once
// The restaurant assistant: the conversation shown, the conversation id the server keeps it
// under, and the server's insights and suggestions. The holder lives as long as the restaurant
// client; a store change or the clear-all starts it again from empty. A reply that arrives
// after "New conversation" belongs to no conversation shown and is dropped.

#include "data/models/restaurant/ai_records.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvra {

class AiRepository;

struct AiState {
    // Oldest first.
    QList<AiChatMessage> messages;
    QList<AiInsight> insights;
    QList<AiInsight> suggestions;
    // Sent with every further message of the conversation.
    std::optional<QString> conversationId;
    bool isSending = false;
    bool isLoading = false;
    // The chat tab's banner: a failed send or load, until cleared.
    std::optional<QString> error;
    // A failed dismissal, shown on the insights tab that holds the card.
    std::optional<QString> dismissError;

    struct Changes {
        std::optional<QList<AiChatMessage>> messages;
        std::optional<QList<AiInsight>> insights;
        std::optional<QList<AiInsight>> suggestions;
        std::optional<QString> conversationId;
        std::optional<bool> isSending;
        std::optional<bool> isLoading;
        std::optional<QString> error;
        std::optional<QString> dismissError;
        // Each wins over a value given for the same field.
        bool clearConversation = false;
        bool clearError = false;
        bool clearDismissError = false;
    };
    AiState copyWith(const Changes &changes) const;
    bool operator==(const AiState &) const = default;
};

// How an insight's severity shows: "critical" and "high" urgent, "medium" and "warning" a
// warning, "success" good news, anything else information.
enum class AiSeverity { urgent, warning, success, info };
AiSeverity aiSeverityOf(const QString &severity);

class AiNotifier final : public Notifier<AiState> {
public:
    explicit AiNotifier(std::shared_ptr<AiRepository> repository);

    // Insights and suggestions together. Never throws.
    QCoro::Task<> loadInsights();
    // True once the server accepted: the entries of that id leave the insights and the
    // suggestions. An empty id sends nothing.
    QCoro::Task<bool> dismissInsight(QString id);
    // Whitespace alone sends nothing. Never throws.
    QCoro::Task<> sendMessage(QString text);
    void clearError();
    void clearDismissError();
    // An empty conversation without an id; the next message opens one on the server.
    void newConversation();
    // Back to the empty state; nothing under way lands.
    void forget();

private:
    std::shared_ptr<AiRepository> m_repository;
    LatestLoad m_loads;
    // Moves on with every new conversation: a reply of an earlier one lands nowhere.
    std::uint64_t m_conversation = 0;
};

extern const NotifierProvider<AiNotifier> aiProvider;

} // namespace kelvra
