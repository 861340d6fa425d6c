#pragma once
// The variant sheet without its widgets: which variant is chosen, how many, what each tile
// says about its stock, and the answer the caller gets. It changes nothing itself.

#include "data/models/product_model.h"
#include "features/inventory/state/variant_stock_levels_provider.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

struct VariantSelectionResult {
    VariantModel variant;
    std::int64_t quantity = 1;
};

struct VariantTileView {
    enum class BadgeTone { inStock, outOfStock };

    QString variantId;
    QString title;
    QString skuLine; // "SKU: <sku>", empty without one
    QString badge;
    BadgeTone badgeTone = BadgeTone::inStock;
    QString price;
    QString compareAtPrice; // empty unless above the price
    bool selected = false;
    bool outOfStock = false;
};

// Measured on the screen: landscape when wider than high, compact below 400 wide.
struct VariantSheetShape {
    bool landscape = false;
    bool compact = false;
};
VariantSheetShape variantSheetShape(const QSize &screen);

class VariantSelectionForm {
public:
    // `currency` as the selected store has it; empty reads as the default code.
    VariantSelectionForm(ProductModel product, const QString &currency,
                         VariantStockLevels stock = {});

    const ProductModel &product() const { return m_product; }
    void setStock(VariantStockLevels stock) { m_stock = std::move(stock); }
    void setCurrency(const QString &currency);

    QString variantCountText() const;
    QList<VariantTileView> tiles() const;

    const std::optional<VariantModel> &selected() const { return m_selected; }
    // Out-of-stock tiles and unknown ids are refused; the quantity stays.
    bool select(const QString &variantId);

    std::int64_t quantity() const { return m_quantity; }
    bool canDecrement() const { return m_quantity >= 2; }
    void increment() { ++m_quantity; }
    void decrement();
    // From a stepper; below 1 reads as 1.
    void setQuantity(std::int64_t quantity) { m_quantity = quantity < 1 ? 1 : quantity; }

    // "<code> <price × quantity>", zero without a selection.
    QString totalText() const;
    bool canAdd() const;
    // "Add to Cart" ("Add" in the short footer), or "Out of Stock" for a selection that is not.
    QString addLabel(bool shortFooter) const;
    // The answer once the add button is pressed; nothing while it is disabled.
    std::optional<VariantSelectionResult> result() const;

private:
    double stockFigure(const VariantModel &variant) const;
    bool tileOutOfStock(const VariantModel &variant) const;
    bool footerInStock(const VariantModel &variant) const;

    ProductModel m_product;
    QString m_currency;
    VariantStockLevels m_stock;
    std::optional<VariantModel> m_selected;
    std::int64_t m_quantity = 1;
};

} // namespace kelvra
