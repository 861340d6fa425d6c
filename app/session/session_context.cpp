#include "session/session_context.h"

#include "foundation/state/ref.h"

namespace kelvra {

namespace {

SessionContextSource::Read &source()
{
    static SessionContextSource::Read read;
    return read;
}

} // namespace

SessionContextSource::SessionContextSource(Read read)
{
    source() = std::move(read);
}

const Provider<SessionContext> sessionContextProvider(
    [](Ref &ref) {
        const SessionContextSource::Read &read = source();
        return read ? SessionContext(read(ref)) : SessionContext();
    },
    ProviderOptions{QStringLiteral("sessionContextProvider")});

} // namespace kelvra
