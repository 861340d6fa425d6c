#pragma once
// Where an update comes from: an installer file the in-app updater fetches, or an
// application store the system opens.

#include <QtCore/QString>

#include <optional>

namespace kelvra {

// Opened when no installer address is known.
inline const QString kPublicDownloadPage = QStringLiteral("https://kelvra.com/download");

bool isExternalStoreUrl(const QString &url);
bool useInAppDownloader(const std::optional<QString> &downloadUrl);
// The notes without tags, trimmed; nothing when absent, empty or holding "<p></p>".
std::optional<QString> releaseNotesText(const std::optional<QString> &notes);

} // namespace kelvra
