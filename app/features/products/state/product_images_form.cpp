#include "features/products/state/product_images_form.h"

using namespace Qt::StringLiterals;

namespace kelvra {

SavedImagesUpload savedImagesUpload(int pickedCount, const QList<ProductUploadFile> &picked,
                                    const QStringList &oversized)
{
    if (pickedCount > kSavedImagesUploadLimit)
        return {{}, u"Up to 10 images per upload."_s};
    if (!oversized.isEmpty())
        return {{}, oversized.first() + u" is larger than 5 MB."_s};
    SavedImagesUpload upload;
    for (const ProductUploadFile &file : picked) {
        if (!file.bytes.isEmpty())
            upload.files << file;
    }
    return upload;
}

QStringList imageOrderAfterMove(QStringList ids, int oldIndex, int newIndex)
{
    if (oldIndex < 0 || oldIndex >= ids.size() || newIndex < 0 || newIndex > ids.size())
        return ids;
    const QString moved = ids.takeAt(oldIndex);
    ids.insert(oldIndex < newIndex ? newIndex - 1 : newIndex, moved);
    return ids;
}

} // namespace kelvra
