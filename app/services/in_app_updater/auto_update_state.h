#pragma once
// Where an in-app update stands: download, verification, installation.

#include <QtCore/QString>

#include <optional>

namespace kelvra {

// The order is relied upon (screens choose by position); `checking` is never entered.
// `installerStarted`: an installer runs on its own and this program has to quit so it can
// replace the files; nothing is installed yet.
enum class UpdateDownloadStatus {
    idle,
    checking,
    downloading,
    verifying,
    ready,
    installing,
    failed,
    completed,
    installerStarted,
};

struct AutoUpdateState {
    UpdateDownloadStatus status = UpdateDownloadStatus::idle;
    double progress = 0.0; // share of bytes received, 0.0 to 1.0
    std::optional<QString> version;
    std::optional<QString> downloadPath;
    std::optional<QString> errorMessage;
    std::optional<qint64> downloadedBytes;
    std::optional<qint64> totalBytes;

    // Unnamed fields keep their values, except errorMessage, which a copy clears unless it
    // names one. The version is kept by every copy.
    struct Changes {
        std::optional<UpdateDownloadStatus> status = {};
        std::optional<double> progress = {};
        std::optional<QString> downloadPath = {};
        std::optional<QString> errorMessage = {};
        std::optional<qint64> downloadedBytes = {};
        std::optional<qint64> totalBytes = {};
    };
    AutoUpdateState copyWith(const Changes &changes) const;

    QString statusMessage() const;

    bool operator==(const AutoUpdateState &) const = default;
};

} // namespace kelvra
