#pragma once
// Holds the in-app update's state and runs its steps: download, verify, stage, install.
// An installer started detached ends in `installerStarted`; whoever shows the state then
// quits the program so the installer can replace its files.

#include "data/api/cancel_token.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "services/in_app_updater/auto_update_service.h"
#include "services/in_app_updater/auto_update_state.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class AutoUpdateNotifier : public Notifier<AutoUpdateState> {
public:
    explicit AutoUpdateNotifier(std::shared_ptr<AutoUpdateService> service);
    // Cancels a running transfer.
    ~AutoUpdateNotifier() override;

    // Ignored while a download runs or is being verified.
    QCoro::Task<> downloadUpdate(std::optional<QString> expectedChecksum, QString url,
                                 QString version);
    // Only from `ready` with a path.
    QCoro::Task<> installUpdate();
    void cancelDownload();
    void reset();
    void dispose();

private:
    std::shared_ptr<AutoUpdateService> m_service;
    std::optional<CancelToken> m_cancelToken;
    // Raised by every new download, cancel and reset, so a superseded one changes nothing.
    int m_generation = 0;
};

extern const NotifierProvider<AutoUpdateNotifier> autoUpdateStateProvider;

} // namespace kelvra
