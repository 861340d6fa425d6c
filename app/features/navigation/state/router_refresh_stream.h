#pragma once
// Tells the router to match and redirect its location again whenever the session changes.
// It is bound to one subscription to the stream of session values; dispose() (or the
// destructor) closes it, after which nothing is heard from it.
//
//   auto refresh = RouterRefreshStream::fromNotifier(container, sessionProvider);

#include "foundation/router/refresh_listenable.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/subscription.h"
#include "session/auth_state.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace kelvra {

class RouterRefreshStream : public RefreshListenable {
    Q_OBJECT
public:
    using StateListener = std::function<void(const AuthState &)>;
    // Starts delivering every new session value to the listener until the subscription closes.
    using Subscribe = std::function<Subscription(StateListener)>;

    explicit RouterRefreshStream(const Subscribe &subscribe, QObject *parent = nullptr);
    ~RouterRefreshStream() override;

    // The stream of the notifier held by `provider` in `container`.
    template<typename N>
    static std::shared_ptr<RouterRefreshStream> fromNotifier(ProviderContainer &container,
                                                             const NotifierProvider<N> &provider);

    void dispose();
    bool isDisposed() const { return m_disposed; }

private:
    Subscription m_subscription;
    bool m_disposed = false;
};

template<typename N>
std::shared_ptr<RouterRefreshStream>
RouterRefreshStream::fromNotifier(ProviderContainer &container, const NotifierProvider<N> &provider)
{
    static_assert(std::is_same_v<typename N::State, AuthState>,
                  "the router follows a holder of the session value");
    return std::make_shared<RouterRefreshStream>([&container, &provider](StateListener listener) {
        return container.listen(
            provider, [listener = std::move(listener)](const AuthState *, const AuthState &next) {
                listener(next);
            });
    });
}

} // namespace kelvra
