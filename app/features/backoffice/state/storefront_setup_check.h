#pragma once
// The question behind the back office's storefront welcome: has the selected store finished
// setting up its online store? Only administrators of a retail store are invited, so only
// they are asked.

#include "foundation/state/provider.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class AdminSettingsApi;
class AuthState;

// A store is selected, it is not served by the restaurant backend and the user administers it.
bool storefrontWelcomeApplies(const AuthState &session);

class StorefrontSetupCheck {
public:
    explicit StorefrontSetupCheck(std::shared_ptr<AdminSettingsApi> api);

    // True only when the answer's "data" object says "completed": true; any other answer
    // counts as not completed. A failed request throws.
    QCoro::Task<bool> isCompleted();

private:
    std::shared_ptr<AdminSettingsApi> m_api;
};

extern const Provider<std::shared_ptr<StorefrontSetupCheck>> storefrontSetupCheckProvider;

} // namespace kelvra
