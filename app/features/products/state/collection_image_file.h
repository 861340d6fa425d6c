#pragma once
// The rules for a collection's image file: its content type by extension, the 5 MB limit
// and the size line of a file waiting to upload.

#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

// 5 × 1024 × 1024; a file of exactly this size is accepted.
inline constexpr std::int64_t kCollectionImageMaxBytes = 5 * 1024 * 1024;

// By the part after the last "." (the whole name without one), in any case: jpg and jpeg,
// png, webp, gif; none for anything else.
std::optional<QString> collectionImageContentType(const QString &fileName);
// None when the file may go; else the message: "<name> is larger than 5 MB."
std::optional<QString> collectionImageSizeRefusal(const QString &fileName, std::int64_t bytes);
// "2 KB · uploads after the collection is created" for 1,600 bytes: kilobytes rounded.
QString collectionPendingImageLine(std::int64_t bytes);

} // namespace kelvra
