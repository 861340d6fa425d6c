#pragma once
// The custom item sheet without its widgets: five texts and two switches, checked only when
// the cashier presses "Add to cart", and the line they make for the cart holder.

#include "data/models/money.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

class CartNotifier;

// A line outside the catalogue, as the cashier entered it.
struct CustomItemEntry {
    QString title;
    Money price;
    std::int64_t quantity = 1;
    std::optional<QString> sku;
    std::optional<QString> note;
    bool taxable = true;
    bool requiresShipping = false;
};

class CustomItemForm {
public:
    // `currency` as the selected store has it; empty reads as the default code.
    explicit CustomItemForm(const QString &currency = QString());

    // "<code> " in front of the price.
    QString pricePrefix() const { return m_currency + u' '; }

    QString title;
    QString price;
    QString quantity = QStringLiteral("1");
    QString sku;
    QString note;
    bool taxable = true;
    bool requiresShipping = false;

    // Each field's message after the last submit, empty when it passed.
    const QString &titleError() const { return m_titleError; }
    const QString &priceError() const { return m_priceError; }
    const QString &quantityError() const { return m_quantityError; }

    // Checks every field; the entry when all pass, nothing (and the messages set) otherwise.
    std::optional<CustomItemEntry> submit();

    // Hands a checked entry to the cart as a new line of its own.
    static void addTo(CartNotifier &cart, const CustomItemEntry &entry);

private:
    QString m_currency;
    QString m_titleError;
    QString m_priceError;
    QString m_quantityError;
};

} // namespace kelvra
