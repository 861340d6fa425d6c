#pragma once
// The one image picker of the product editor: the system's open dialog for jpg, jpeg, png,
// webp and gif files. Each caller gives its own size limit: a file over it is refused by the
// size the file system reports, and never read.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

class QWidget;

namespace kelvra {

struct PickedProductImage {
    QString name;
    QByteArray bytes;
};

struct ProductImagePick {
    // In the dialog's order; empty when cancelled.
    QList<PickedProductImage> files;
    // The names of the files over the limit, or that could not be read.
    QStringList refused;
};

inline constexpr qint64 kProductImageSizeLimit = 5 * 1024 * 1024;
inline constexpr qint64 kComposeImageSizeLimit = 10 * 1024 * 1024;

QCoro::Task<ProductImagePick> pickProductImages(QWidget *parent, bool allowMultiple,
                                                qint64 sizeLimit);

} // namespace kelvra
