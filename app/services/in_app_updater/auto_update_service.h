#pragma once
// Downloads an installer into the per-user data folder, checks it against the expected
// SHA-256, records it as the pending update and starts it. Failures are plain exceptions
// (std::runtime_error) whose text the update dialog shows; a cancelled transfer is a
// RequestFailure of kind Cancelled.

#include "data/api/cancel_token.h"
#include "data/api/standalone_http_client.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class ProcessLauncher;

enum class InstallOutcome {
    // The package installer ran to its end with success.
    installed,
    // An installer runs detached; the program must quit now so it can replace the files.
    installerStarted,
};

class AutoUpdateService : public std::enable_shared_from_this<AutoUpdateService> {
public:
    static constexpr std::chrono::seconds kReceiveTimeout{1'800};
    using Progress = std::function<void(qint64 received, qint64 total)>;

    static QString checksumFailedMessage()
    {
        return QStringLiteral("Checksum verification failed. Download may be corrupted.");
    }

    // The platform's per-user application data folder.
    static QString defaultDataFolder();

    // Make it through std::make_shared: a running download keeps the service alive.
    AutoUpdateService(Clock &clock, std::shared_ptr<ProcessLauncher> launcher,
                      QString dataFolder = defaultDataFolder());

    // Created with missing parents when needed.
    QString getUpdatesDirectory() const;
    QString getPreviousVersionsDirectory() const;

    // The verified installer's full path. Without an expected checksum nothing is
    // transferred; a verified file of the same version already there is reused.
    QCoro::Task<QString> downloadUpdate(QString url, QString version,
                                        std::optional<QString> expectedChecksum, Progress progress,
                                        std::optional<CancelToken> cancelToken);
    // The file exists and its SHA-256, in lower-case hex, equals `expected` lower-cased.
    bool verifyChecksum(const QString &path, const QString &expected) const;
    // With its dot; ".exe" when the address's last path segment has no usable extension.
    static QString getFileExtension(const QString &url);
    // Letters, digits and . _ + - only, starting with a letter or digit, no "..": the
    // version becomes part of a file name.
    static bool isValidVersionText(const QString &version);

    // Writes "pending_update.json" in the updates folder; throws when it cannot.
    void stageUpdate(const QString &path, const QString &version);
    // The manifest's path; nothing (and a log line) when it cannot be written.
    std::optional<QString> backupCurrentVersion();
    QCoro::Task<InstallOutcome> installUpdate(QString path);

private:
    Clock &m_clock;
    std::shared_ptr<ProcessLauncher> m_launcher;
    QString m_dataFolder;
    StandaloneHttpClient m_http;
};

extern const Provider<std::shared_ptr<AutoUpdateService>> autoUpdateServiceProvider;

} // namespace kelvra
