#include "data/models/restaurant/ai_records.h"

#include "data/models/restaurant/service_board_records.h"

using namespace Qt::StringLiterals;

namespace kelvra {

using serviceboard::firstText;

AiInsight AiInsight::fromJson(const Json &entry)
{
    AiInsight insight;
    insight.id = firstText(entry, {"id"}).value_or(QString());
    insight.title = firstText(entry, {"title"}).value_or(u"Insight"_s);
    insight.message = firstText(entry, {"message", "description", "body"}).value_or(QString());
    insight.severity = firstText(entry, {"severity"}).value_or(u"info"_s);
    return insight;
}

QList<AiInsight> aiInsightsOf(const Json &answer, const char *member)
{
    QList<AiInsight> out;
    for (const Json &entry : serviceboard::asList(serviceboard::dataOr(answer, member)))
        out.append(AiInsight::fromJson(entry));
    return out;
}

AiChatReply AiChatReply::fromJson(const Json &answer)
{
    const Json payload = serviceboard::asMap(serviceboard::dataOr(answer, nullptr));
    AiChatReply reply;
    reply.text = firstText(payload, {"message", "response", "content"}).value_or(QString());
    reply.conversationId = firstText(payload, {"conversation_id", "conversationId"});
    return reply;
}

} // namespace kelvra
