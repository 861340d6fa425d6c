#include "data/models/product_image_url.h"

namespace kelvra {

std::optional<QString> resolveVariantImageUrl(const ProductModel &product,
                                              const std::optional<VariantModel> &variant)
{
    if (variant) {
        for (const ProductImage &image : product.images())
            if (!image.src().isEmpty() && image.variantIds().contains(variant->id()))
                return image.src();
        const QString own =
            variant->image() ? variant->image()->src() : variant->imageUrl().value_or(QString());
        if (!own.isEmpty())
            return own;
    }
    if (product.images().isEmpty())
        return std::nullopt;
    return product.images().front().src();
}

} // namespace kelvra
