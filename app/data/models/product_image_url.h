#pragma once
// Which photo belongs to a product and, optionally, one of its variants.

#include "data/models/product_model.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

// With a variant: the first product image linked to it, else the variant's own image (its
// record, else its address). Then the product's first image, empty address included; none
// when the product has no images.
std::optional<QString> resolveVariantImageUrl(const ProductModel &product,
                                              const std::optional<VariantModel> &variant = {});

} // namespace kelvra
