#include "features/register/state/custom_item_form.h"

#include "features/cart/state/cart_provider.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QRegularExpression>

#include <cmath>

namespace kelvra {

namespace {

// Digits with at most one point; toDouble alone would also take "1e3" or "-2".
std::optional<double> customItemPrice(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0.0)
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> customItemQuantity(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < 1)
        return std::nullopt;
    return value;
}

std::optional<QString> customItemOptionalText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

CustomItemForm::CustomItemForm(const QString &currency)
    : m_currency(currency.isEmpty() ? QString::fromLatin1(kDefaultCurrency) : currency)
{}

std::optional<CustomItemEntry> CustomItemForm::submit()
{
    const QString trimmedTitle = title.trimmed();
    const std::optional<double> parsedPrice = customItemPrice(price.trimmed());
    const std::optional<std::int64_t> parsedQuantity = customItemQuantity(quantity.trimmed());

    m_titleError = trimmedTitle.isEmpty() ? QStringLiteral("Title is required") : QString();
    m_priceError = !parsedPrice ? QStringLiteral("Enter a valid price")
                   : *parsedPrice > kMaxMoneyAmount
                       ? QStringLiteral("Enter a price up to ") + formatAmount(kMaxMoneyAmount)
                       : QString();
    m_quantityError = !parsedQuantity ? QStringLiteral("≥1")
                      : *parsedQuantity > kMaxLineQuantity
                          ? QStringLiteral("≤") + QString::number(kMaxLineQuantity)
                          : QString();
    if (!m_titleError.isEmpty() || !m_priceError.isEmpty() || !m_quantityError.isEmpty())
        return std::nullopt;

    return CustomItemEntry{.title = trimmedTitle,
                           .price = *parsedPrice,
                           .quantity = *parsedQuantity,
                           .sku = customItemOptionalText(sku),
                           .note = customItemOptionalText(note),
                           .taxable = taxable,
                           .requiresShipping = requiresShipping};
}

void CustomItemForm::addTo(CartNotifier &cart, const CustomItemEntry &entry)
{
    cart.addCustomItem(entry.note, entry.quantity, entry.requiresShipping, entry.sku, entry.taxable,
                       Money::fromReal(entry.price), entry.title);
}

} // namespace kelvra
