#include "services/in_app_updater/auto_update_state.h"

namespace kelvra {

namespace {

QString megabytes(qint64 bytes)
{
    return QString::number(static_cast<double>(bytes) / 1048576.0, 'f', 1);
}

} // namespace

AutoUpdateState AutoUpdateState::copyWith(const Changes &changes) const
{
    AutoUpdateState next = *this;
    if (changes.status)
        next.status = *changes.status;
    if (changes.progress)
        next.progress = *changes.progress;
    if (changes.downloadPath)
        next.downloadPath = changes.downloadPath;
    next.errorMessage = changes.errorMessage;
    if (changes.downloadedBytes)
        next.downloadedBytes = changes.downloadedBytes;
    if (changes.totalBytes)
        next.totalBytes = changes.totalBytes;
    return next;
}

QString AutoUpdateState::statusMessage() const
{
    switch (status) {
    case UpdateDownloadStatus::idle:
        return QStringLiteral("No updates available");
    case UpdateDownloadStatus::checking:
        return QStringLiteral("Checking for updates...");
    case UpdateDownloadStatus::downloading:
        if (totalBytes && *totalBytes > 0) {
            return QStringLiteral("Downloading... ") + megabytes(downloadedBytes.value_or(0)) +
                   QStringLiteral(" / ") + megabytes(*totalBytes) + QStringLiteral(" MB");
        }
        return QStringLiteral("Downloading update...");
    case UpdateDownloadStatus::verifying:
        return QStringLiteral("Verifying download...");
    case UpdateDownloadStatus::ready:
        return QStringLiteral("Update ready to install");
    case UpdateDownloadStatus::installing:
        return QStringLiteral("Installing update...");
    case UpdateDownloadStatus::failed:
        return errorMessage.value_or(QStringLiteral("Update failed"));
    case UpdateDownloadStatus::completed:
        return QStringLiteral("Update completed. Restart to apply.");
    case UpdateDownloadStatus::installerStarted:
        return QStringLiteral("Installer started. The app will close so it can finish.");
    }
    return {};
}

} // namespace kelvra
