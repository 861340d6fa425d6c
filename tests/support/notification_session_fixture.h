#pragma once
// The retail connection on loopback with a session holder the test sets: a retail store, a
// restaurant store or none.

#include "session/auth_state.h"
#include "support/backend_session_fixture.h"
#include "support/test_auth_notifier.h"

#include <memory>

namespace kelvra::test {

class NotificationSessionFixture : public BackendSessionFixture {
protected:
    NotificationSessionFixture()
        : auth(overrideAuth(container))
    {
        selectStore(StoreBackend::retail);
    }

    void selectStore(std::optional<StoreBackend> backend)
    {
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .selectedStore = StoreModel({.id = "7", .name = "Reef Mart"}),
                             .selectedStoreBackend = backend}));
    }
    void clearStore() { auth->set(AuthState({.status = AuthStatus::authenticated})); }

    // The answer of the unread-count route.
    void answerUnread(Json unread)
    {
        retail.onJson("GET", QStringLiteral("/api/v1/notifications/unread-count"),
                      Json{{"data", {{"unread", std::move(unread)}}}});
    }

    std::shared_ptr<TestAuthNotifier> auth;
};

} // namespace kelvra::test
