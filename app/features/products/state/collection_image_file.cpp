#include "features/products/state/collection_image_file.h"

#include <algorithm>

namespace kelvra {

std::optional<QString> collectionImageContentType(const QString &fileName)
{
    const QString extension = fileName.mid(fileName.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (extension == QLatin1String("png") || extension == QLatin1String("webp") ||
        extension == QLatin1String("gif"))
        return QStringLiteral("image/") + extension;
    return std::nullopt;
}

std::optional<QString> collectionImageSizeRefusal(const QString &fileName, std::int64_t bytes)
{
    if (bytes <= kCollectionImageMaxBytes)
        return std::nullopt;
    return fileName + QStringLiteral(" is larger than 5 MB.");
}

QString collectionPendingImageLine(std::int64_t bytes)
{
    // Whole kilobytes, halves rounded up, without a real in between.
    const std::int64_t kilobytes = (std::max<std::int64_t>(bytes, 0) + 512) / 1024;
    return QString::number(kilobytes) +
           QStringLiteral(" KB · uploads after the collection is created");
}

} // namespace kelvra
