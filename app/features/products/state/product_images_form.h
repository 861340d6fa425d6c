#pragma once
// The rules of a saved product's pictures, widget-free: what an upload sends from the files
// picked, and the order a drag makes.

#include "data/api/endpoints/product_api.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

inline constexpr int kSavedImagesUploadLimit = 10;

struct SavedImagesUpload {
    // In pick order; empty when nothing is to be sent.
    QList<ProductUploadFile> files;
    // Said instead of sending anything.
    std::optional<QString> refusal;
};

// `picked` holds the files read, `oversized` the names refused by their size, `pickedCount`
// every file chosen. More than 10 chosen, or any one over its size, sends nothing at all.
SavedImagesUpload savedImagesUpload(int pickedCount, const QList<ProductUploadFile> &picked,
                                    const QStringList &oversized);

// The ids after moving the one at `oldIndex` to the drop place `newIndex` (a place counted
// before the moved one is taken out); unchanged for a place outside the list.
QStringList imageOrderAfterMove(QStringList ids, int oldIndex, int newIndex);

} // namespace kelvra
