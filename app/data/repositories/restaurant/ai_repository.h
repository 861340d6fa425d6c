#pragma once
// The assistant between its client and its holder: the insights and suggestions, a chat reply
// and a dismissal, each answer read into its record. Failures pass unchanged.

#include "data/api/restaurant/menu_image_api.h"
#include "data/models/restaurant/ai_records.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class AiRepository {
public:
    explicit AiRepository(std::shared_ptr<AiApi> api);

    // The entries under "data", else under "insights" / "suggestions" (objects only).
    QCoro::Task<QList<AiInsight>> insights();
    QCoro::Task<QList<AiInsight>> suggestions();
    QCoro::Task<> dismiss(QString id);
    QCoro::Task<AiChatReply> chat(QString message, std::optional<QString> conversationId);

private:
    std::shared_ptr<AiApi> m_api;
};

// Over the assistant's client; rebuilt only with it.
extern const Provider<std::shared_ptr<AiRepository>> aiRepositoryProvider;

} // namespace kelvra
