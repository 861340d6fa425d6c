#include "features/sessions/state/session_force_close.h"

#include "data/repositories/session_repository.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/state/provider_container.h"
#include "session/entries/session_repository_provider.h"

#include <utility>

namespace kelvra {

QCoro::Task<SessionModel> forceClosePosSession(ProviderContainer &container, QString stepUpToken,
                                               std::optional<QString> notes, QString reason,
                                               QString sessionId, Money closingCash)
{
    const auto repository = container.read(sessionRepositoryProvider);
    auto closing = repository->forceCloseSession(std::move(stepUpToken), std::move(notes),
                                                 std::move(reason), sessionId, closingCash);
    SessionModel closed = co_await std::move(closing);
    container.invalidate(posSessionsListProvider);
    container.invalidate(posSessionDetailProvider(sessionId));
    co_return closed;
}

} // namespace kelvra
