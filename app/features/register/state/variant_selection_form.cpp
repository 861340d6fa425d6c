#include "features/register/state/variant_selection_form.h"

#include "data/models/money.h"
#include "foundation/utils/format/formatting.h"

#include <cmath>

namespace kelvra {

namespace {

QString variantStockNumber(double value)
{
    if (value == std::floor(value))
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'f', 3);
}

} // namespace

VariantSheetShape variantSheetShape(const QSize &screen)
{
    return {.landscape = screen.width() > screen.height(), .compact = screen.width() < 400};
}

VariantSelectionForm::VariantSelectionForm(ProductModel product, const QString &currency,
                                           VariantStockLevels stock)
    : m_product(std::move(product))
    , m_stock(std::move(stock))
{
    setCurrency(currency);
    // The first variant stands chosen even when it cannot be sold.
    if (!m_product.variants().isEmpty())
        m_selected = m_product.variants().first();
}

void VariantSelectionForm::setCurrency(const QString &currency)
{
    m_currency = currency.isEmpty() ? QString::fromLatin1(kDefaultCurrency) : currency;
}

QString VariantSelectionForm::variantCountText() const
{
    return QStringLiteral("%1 variants").arg(m_product.variants().size());
}

double VariantSelectionForm::stockFigure(const VariantModel &variant) const
{
    if (variant.isMeasured())
        return variant.displayInventoryQuantity().value_or(0.0);
    if (m_stock.loaded) {
        if (const std::optional<double> available = m_stock.availableFor(variant.id()))
            return *available;
    }
    if (variant.locationInventoryQuantity())
        return static_cast<double>(*variant.locationInventoryQuantity());
    return static_cast<double>(variant.inventoryQuantity());
}

bool VariantSelectionForm::tileOutOfStock(const VariantModel &variant) const
{
    if (variant.allowsOversell())
        return false;
    if (variant.isMeasured())
        return stockFigure(variant) <= 0;
    if (m_stock.loaded) {
        if (const std::optional<double> available = m_stock.availableFor(variant.id()))
            return *available <= 0;
    }
    return !variant.inStock();
}

// The add button looks at the location stock or the in-stock flag, also for measured items.
bool VariantSelectionForm::footerInStock(const VariantModel &variant) const
{
    if (variant.allowsOversell())
        return true;
    if (!m_stock.loaded)
        return variant.inStock();
    return m_stock.inStockFor(variant.id()).value_or(variant.inStock());
}

QList<VariantTileView> VariantSelectionForm::tiles() const
{
    QList<VariantTileView> views;
    for (const VariantModel &variant : m_product.variants()) {
        VariantTileView view;
        view.variantId = variant.id();
        view.title = variant.title();
        if (variant.sku())
            view.skuLine = QStringLiteral("SKU: ") + *variant.sku();
        view.price = formatMoneyCents(variant.priceCents(), m_currency);
        if (variant.compareAtPriceCents() && *variant.compareAtPriceCents() > variant.priceCents())
            view.compareAtPrice = formatMoneyCents(*variant.compareAtPriceCents(), m_currency);
        view.selected = m_selected && m_selected->id() == variant.id();
        view.outOfStock = tileOutOfStock(variant);
        const double figure = stockFigure(variant);
        if (view.outOfStock) {
            view.badge = QStringLiteral("Out of stock");
            view.badgeTone = VariantTileView::BadgeTone::outOfStock;
        } else if (variant.allowsOversell() && figure <= 0) {
            view.badge = QStringLiteral("Oversell allowed");
        } else {
            const QString text =
                variant.isMeasured() ? variant.displayInventoryText() : variantStockNumber(figure);
            view.badge = text + QStringLiteral(" in stock");
        }
        views.append(view);
    }
    return views;
}

bool VariantSelectionForm::select(const QString &variantId)
{
    for (const VariantModel &variant : m_product.variants()) {
        if (variant.id() != variantId)
            continue;
        if (tileOutOfStock(variant))
            return false;
        m_selected = variant;
        return true;
    }
    return false;
}

void VariantSelectionForm::decrement()
{
    if (canDecrement())
        --m_quantity;
}

QString VariantSelectionForm::totalText() const
{
    const Money price = Money::fromCents(m_selected ? m_selected->priceCents() : 0, m_currency);
    return (price * m_quantity).toText();
}

bool VariantSelectionForm::canAdd() const
{
    return m_selected && footerInStock(*m_selected);
}

QString VariantSelectionForm::addLabel(bool shortFooter) const
{
    if (m_selected && !footerInStock(*m_selected))
        return QStringLiteral("Out of Stock");
    return shortFooter ? QStringLiteral("Add") : QStringLiteral("Add to Cart");
}

std::optional<VariantSelectionResult> VariantSelectionForm::result() const
{
    if (!canAdd())
        return std::nullopt;
    return VariantSelectionResult{.variant = *m_selected, .quantity = m_quantity};
}

} // namespace kelvra
