#pragma once
// What the collection's product picker offers: the catalogue products the register already
// holds that are not in the collection yet, searched locally over texts folded once per
// product (each search folds only its query), and the chosen products in the order chosen.
// A chosen product that a search hides stays chosen.

#include "data/models/product_model.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace kelvra {

class CollectionProductPicker {
public:
    CollectionProductPicker(const QList<ProductModel> &catalogue,
                            const QSet<QString> &inCollection);

    const QList<ProductModel> &candidates() const { return m_candidates; }
    // The positions in candidates() that the trimmed query lists: all for an empty one, else
    // those whose title, vendor, type, tags or any variant's title, SKU or barcode hold every
    // word (case and accents ignored).
    QList<int> listed(const QString &query) const;

    void toggle(const QString &productId);
    bool isSelected(const QString &productId) const { return m_selection.contains(productId); }
    const QStringList &selection() const { return m_selection; }
    // "Add 3".
    QString addLabel() const;
    // The line shown when nothing is listed for `query`.
    static QString nothingListedText(const QString &query);

private:
    QList<ProductModel> m_candidates;
    QStringList m_folded; // one per candidate, its texts joined by line breaks
    QStringList m_selection;
};

} // namespace kelvra
