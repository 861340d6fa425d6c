#include "data/models/product_model.h"

#include "foundation/utils/format/formatting.h"

#include <cmath>

namespace kelvra {

QString productStatusWireText(ProductStatus status)
{
    switch (status) {
    case ProductStatus::Draft:
        return QStringLiteral("draft");
    case ProductStatus::Active:
        return QStringLiteral("active");
    case ProductStatus::Archived:
        return QStringLiteral("archived");
    }
    return QStringLiteral("active");
}

QString enumText(ProductStatus status)
{
    return productStatusWireText(status);
}

// ---- variant getters -----------------------------------------------------------------------

bool VariantModel::allowsOversell() const
{
    return m_fields.inventoryPolicy == QStringLiteral("continue");
}

std::optional<double> VariantModel::displayInventoryQuantity() const
{
    // A measured item has no meaningful count: no fallback to the count fields.
    if (isMeasured())
        return m_fields.inventorySellingQuantity;
    if (m_fields.locationInventoryQuantity)
        return static_cast<double>(*m_fields.locationInventoryQuantity);
    return static_cast<double>(m_fields.inventoryQuantity);
}

std::optional<QString> VariantModel::displayInventoryUnitCode() const
{
    if (!isMeasured())
        return std::nullopt;
    for (const auto *unit : {&m_fields.inventorySellingUnitCode, &m_fields.sellingUnitCode,
                             &m_fields.sellingUnit, &m_fields.weightUnit}) {
        if (*unit)
            return **unit;
    }
    return QStringLiteral("each");
}

QString VariantModel::displayInventoryText() const
{
    const std::optional<double> quantity = displayInventoryQuantity();
    if (!quantity)
        return QString();
    const bool whole = std::isfinite(*quantity) && *quantity == std::trunc(*quantity);
    QString text = QString::number(*quantity, 'f', whole ? 0 : 3);
    if (const std::optional<QString> unit = displayInventoryUnitCode())
        text += QLatin1Char(' ') + *unit;
    return text;
}

QString VariantModel::effectivePriceUnit() const
{
    for (const auto *unit : {&m_fields.priceUnitCode, &m_fields.sellingUnitCode,
                             &m_fields.sellingUnit, &m_fields.weightUnit}) {
        if (*unit)
            return **unit;
    }
    return QStringLiteral("each");
}

bool VariantModel::canSellFromRegister() const
{
    if (allowsOversell())
        return true;
    if (const std::optional<double> quantity = displayInventoryQuantity())
        return *quantity > 0;
    return m_fields.inStock;
}

QString VariantModel::formatPrice(const QString &prefix) const
{
    return prefix + formatAmountCents(m_fields.priceCents);
}

// ---- product getters -----------------------------------------------------------------------

std::optional<VariantModel> ProductModel::defaultVariant() const
{
    if (m_fields.variants.isEmpty())
        return std::nullopt;
    return m_fields.variants.front();
}

std::int64_t ProductModel::displayPriceCents() const
{
    if (m_fields.priceMinCents)
        return *m_fields.priceMinCents;
    if (!m_fields.variants.isEmpty())
        return m_fields.variants.front().priceCents();
    return 0;
}

// ---- lookup records ------------------------------------------------------------------------

BarcodeLookupProduct BarcodeLookupProduct::fromProduct(const ProductModel &product)
{
    return BarcodeLookupProduct(Fields{.id = product.id(),
                                       .title = product.title(),
                                       .slug = product.slug(),
                                       .vendor = product.vendor(),
                                       .productType = product.productType(),
                                       .status = product.status(),
                                       .priceMinCents = product.priceMinCents(),
                                       .priceMaxCents = product.priceMaxCents(),
                                       .images = product.images()});
}

BarcodeLookupResult BarcodeLookupResult::fromCatalogue(const ProductModel &product,
                                                       const VariantModel &variant)
{
    return BarcodeLookupResult(
        Fields{.variant = variant.copyWith({.productId = std::optional<QString>(product.id())}),
               .product = BarcodeLookupProduct::fromProduct(product)});
}

KELVRA_DEFINE_RECORD_COPY(ProductImage, KELVRA_PRODUCT_IMAGE_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(ProductImage, KELVRA_PRODUCT_IMAGE_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(ProductImage, KELVRA_PRODUCT_IMAGE_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(ProductImage, KELVRA_PRODUCT_IMAGE_FIELDS)

KELVRA_DEFINE_RECORD_COPY(ProductOption, KELVRA_PRODUCT_OPTION_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(ProductOption, KELVRA_PRODUCT_OPTION_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(ProductOption, KELVRA_PRODUCT_OPTION_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(ProductOption, KELVRA_PRODUCT_OPTION_FIELDS)

KELVRA_DEFINE_RECORD_COPY(VariantModel, KELVRA_VARIANT_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(VariantModel, KELVRA_VARIANT_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(VariantModel, KELVRA_VARIANT_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(VariantModel, KELVRA_VARIANT_MODEL_FIELDS)

KELVRA_DEFINE_RECORD_COPY(ProductModel, KELVRA_PRODUCT_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(ProductModel, KELVRA_PRODUCT_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(ProductModel, KELVRA_PRODUCT_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(ProductModel, KELVRA_PRODUCT_MODEL_FIELDS)

KELVRA_DEFINE_RECORD_COPY(CollectionModel, KELVRA_COLLECTION_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(CollectionModel, KELVRA_COLLECTION_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(CollectionModel, KELVRA_COLLECTION_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(CollectionModel, KELVRA_COLLECTION_MODEL_FIELDS)

KELVRA_DEFINE_RECORD_COPY(BarcodeLookupProduct, KELVRA_BARCODE_LOOKUP_PRODUCT_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(BarcodeLookupProduct, KELVRA_BARCODE_LOOKUP_PRODUCT_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(BarcodeLookupProduct, KELVRA_BARCODE_LOOKUP_PRODUCT_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(BarcodeLookupProduct, KELVRA_BARCODE_LOOKUP_PRODUCT_FIELDS)

KELVRA_DEFINE_RECORD_COPY(BarcodeLookupResult, KELVRA_BARCODE_LOOKUP_RESULT_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(BarcodeLookupResult, KELVRA_BARCODE_LOOKUP_RESULT_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(BarcodeLookupResult, KELVRA_BARCODE_LOOKUP_RESULT_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(BarcodeLookupResult, KELVRA_BARCODE_LOOKUP_RESULT_FIELDS)

} // namespace kelvra
