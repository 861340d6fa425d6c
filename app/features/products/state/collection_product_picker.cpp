#include "features/products/state/collection_product_picker.h"

#include "foundation/utils/text_utils.h"

namespace kelvra {

namespace {

QString pickerFoldedTexts(const ProductModel &product)
{
    QStringList texts{product.title()};
    if (product.vendor())
        texts << *product.vendor();
    if (product.productType())
        texts << *product.productType();
    texts << product.tags();
    for (const VariantModel &variant : product.variants()) {
        texts << variant.title();
        if (variant.sku())
            texts << *variant.sku();
        if (variant.barcode())
            texts << *variant.barcode();
    }
    return normalizeProductSearchText(texts.join(QLatin1Char('\n')));
}

} // namespace

CollectionProductPicker::CollectionProductPicker(const QList<ProductModel> &catalogue,
                                                 const QSet<QString> &inCollection)
{
    for (const ProductModel &product : catalogue) {
        if (inCollection.contains(product.id()))
            continue;
        m_candidates.append(product);
        m_folded.append(pickerFoldedTexts(product));
    }
}

QList<int> CollectionProductPicker::listed(const QString &query) const
{
    QList<int> positions;
    const QString trimmed = query.trimmed();
    const QStringList words = productSearchWords(trimmed);
    for (int i = 0; i < m_candidates.size(); ++i) {
        if (trimmed.isEmpty() || matchesNormalizedProductSearchText(words, m_folded[i]))
            positions.append(i);
    }
    return positions;
}

void CollectionProductPicker::toggle(const QString &productId)
{
    if (!m_selection.removeOne(productId))
        m_selection.append(productId);
}

QString CollectionProductPicker::addLabel() const
{
    return QStringLiteral("Add ") + QString::number(m_selection.size());
}

QString CollectionProductPicker::nothingListedText(const QString &query)
{
    return query.trimmed().isEmpty() ? QStringLiteral("All products are already in this collection")
                                     : QStringLiteral("No matching products");
}

} // namespace kelvra
