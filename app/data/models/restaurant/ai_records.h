#pragma once
// The assistant's answers: a chat message of the conversation, an insight or suggestion the
// server raised, and a chat reply with the conversation it belongs to. Read leniently: a member
// that is missing or null is absent, a present one is taken in its text form, and a
// wrong-shaped answer reads as empty rather than failing.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct AiChatMessage {
    // "user" or "assistant".
    QString role;
    QString text;

    static AiChatMessage fromUser(QString text)
    {
        return {QStringLiteral("user"), std::move(text)};
    }
    static AiChatMessage fromAssistant(QString text)
    {
        return {QStringLiteral("assistant"), std::move(text)};
    }
    bool isUser() const { return role == QLatin1String("user"); }
    bool operator==(const AiChatMessage &) const = default;
};

// An insight or a suggestion; both read and show alike.
struct AiInsight {
    // "id"; empty when absent, and then it cannot be dismissed.
    QString id;
    // "title", else "Insight".
    QString title;
    // "message", else "description", else "body", else empty.
    QString message;
    // "severity", else "info".
    QString severity;

    bool canDismiss() const { return !id.isEmpty(); }
    static AiInsight fromJson(const Json &entry);
    bool operator==(const AiInsight &) const = default;
};

// The entries of a list answer: its "data" member, else its `member`; the elements that are
// objects, in order. Anything that is no list gives none.
QList<AiInsight> aiInsightsOf(const Json &answer, const char *member);

struct AiChatReply {
    // "message", else "response", else "content" of the payload, else empty.
    QString text;
    // "conversation_id", else "conversationId"; none when the server sent neither.
    std::optional<QString> conversationId;

    // The payload is the answer's "data" member, else the whole answer; one that is no object
    // reads as an empty one.
    static AiChatReply fromJson(const Json &answer);
    bool operator==(const AiChatReply &) const = default;
};

} // namespace kelvra
