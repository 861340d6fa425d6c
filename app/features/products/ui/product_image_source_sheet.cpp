#include "features/products/ui/product_image_source_sheet.h"

#include "ui_common/file_picker.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace kelvra {

namespace {

const QStringList kProductImageExtensions{QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                          QStringLiteral("png"), QStringLiteral("webp"),
                                          QStringLiteral("gif")};

QCoro::Task<ProductImagePick> pickFromFiles(QWidget *parent, bool allowMultiple, qint64 sizeLimit)
{
    auto picking = filePicker().pickFiles(parent, QStringLiteral("Images"), kProductImageExtensions,
                                          allowMultiple);
    const QList<PickedFile> chosen = co_await std::move(picking);
    ProductImagePick pick;
    for (const PickedFile &file : chosen) {
        if (file.size > sizeLimit) {
            pick.refused << file.name;
            continue;
        }
        QFile source(file.path);
        // Read no more than the limit allows, should the file have grown meanwhile.
        if (!source.open(QIODevice::ReadOnly)) {
            pick.refused << file.name;
            continue;
        }
        QByteArray bytes = source.read(sizeLimit + 1);
        if (bytes.size() > sizeLimit) {
            pick.refused << file.name;
            continue;
        }
        pick.files.append(PickedProductImage{file.name, std::move(bytes)});
    }
    co_return pick;
}

} // namespace

QCoro::Task<ProductImagePick> pickProductImages(QWidget *parent, bool allowMultiple,
                                                qint64 sizeLimit)
{
    auto picking = pickFromFiles(parent, allowMultiple, sizeLimit);
    co_return co_await std::move(picking);
}

} // namespace kelvra
