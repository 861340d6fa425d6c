#pragma once
// What the account menu calls outside itself. Production fills every empty member from the
// container (completedFrom, in the shell feature); tests pass their own to see what was called.

#include "foundation/platform/external_url_opener.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace kelvra {

class ProviderContainer;

struct AccountMenuActions {
    // The session holder's actions (AuthNotifier::logout, lock, switchStore).
    std::function<QCoro::Task<>()> logout;
    std::function<QCoro::Task<>()> lock;
    std::function<QCoro::Task<>()> switchStore;
    // Offline sales not yet synchronised on this device; none when they cannot be counted.
    std::function<QCoro::Task<std::optional<int>>()> unsyncedOfflineSaleCount;
    // The data synchronisation dialog; completes when it closes. Empty: not offered.
    std::function<QCoro::Task<>(QWidget *context)> showSyncDataDialog;
    // The staff switch dialog; true when it ended with a switch.
    std::function<QCoro::Task<bool>(QWidget *context)> showStaffSwitchDialog;
    // Opens a web address outside the application; false when it could not.
    ExternalUrlOpener openUrl;

    // This set with every empty member taken from the application.
    AccountMenuActions completedFrom(ProviderContainer &container) const;
};

} // namespace kelvra
