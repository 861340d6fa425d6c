#include "features/register/state/custom_item_form.h"

#include "features/cart/state/cart_provider.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

#include <QtCore/QRegularExpression>

namespace kelvra {

namespace {

// The price's message: a third decimal says so, anything else not read (or 0) is no price.
QString customItemPriceError(const TypedDecimal &price)
{
    switch (price.refusal) {
    case TypedDecimalRefusal::none:
        return *price.scaled > 0 ? QString() : QStringLiteral("Enter a valid price");
    case TypedDecimalRefusal::tooManyDecimals:
        return price.problem;
    case TypedDecimalRefusal::tooLarge:
        return QStringLiteral("Enter a price up to ") + formatAmount(kMaxMoneyAmount);
    case TypedDecimalRefusal::notANumber:
    case TypedDecimalRefusal::negative:
        break;
    }
    return QStringLiteral("Enter a valid price");
}

// Whole pieces, digits only: "1.0" or "+2" is not a count typed.
std::optional<std::int64_t> customItemQuantity(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    // Past the line's bound any count reads as too many.
    const TypedDecimal count = readTypedDecimal(text, typedWholeRule(kMaxLineQuantity));
    if (count.refusal == TypedDecimalRefusal::tooLarge)
        return kMaxLineQuantity + 1;
    if (!count.scaled || *count.scaled < 1)
        return std::nullopt;
    return *count.scaled;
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
    const TypedDecimal parsedPrice = readTypedDecimal(price, typedMoneyRule());
    const std::optional<std::int64_t> parsedQuantity = customItemQuantity(quantity.trimmed());

    m_titleError = trimmedTitle.isEmpty() ? QStringLiteral("Title is required") : QString();
    m_priceError = customItemPriceError(parsedPrice);
    m_quantityError = !parsedQuantity ? QStringLiteral("≥1")
                      : *parsedQuantity > kMaxLineQuantity
                          ? QStringLiteral("≤") + QString::number(kMaxLineQuantity)
                          : QString();
    if (!m_titleError.isEmpty() || !m_priceError.isEmpty() || !m_quantityError.isEmpty())
        return std::nullopt;

    return CustomItemEntry{.title = trimmedTitle,
                           .price = Money::fromCents(*parsedPrice.scaled),
                           .quantity = *parsedQuantity,
                           .sku = customItemOptionalText(sku),
                           .note = customItemOptionalText(note),
                           .taxable = taxable,
                           .requiresShipping = requiresShipping};
}

void CustomItemForm::addTo(CartNotifier &cart, const CustomItemEntry &entry)
{
    cart.addCustomItem(entry.note, entry.quantity, entry.requiresShipping, entry.sku, entry.taxable,
                       entry.price, entry.title);
}

} // namespace kelvra
