#pragma once
// What the price override dialog knows and decides, without a widget: the line's prices as
// shown, who may override, the quick reasons and the checks before the cart is changed. The
// right is only checked here for the screen; the line keeps its original price and reason so
// the backend can check again.

#include "data/models/sale/cart_state.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kelvra {

class AuthState;

struct PriceOverrideQuickReason {
    QString label;
    QString reason;
};

// "Price Match", "Damaged", "VIP", "Clearance" with the text each puts in the reason field.
const std::vector<PriceOverrideQuickReason> &priceOverrideQuickReasons();

// "pos:price_override", else "pos:discount"; a role alone gives neither.
bool mayOverridePrice(const AuthState &auth);

class PriceOverrideController {
public:
    struct Actions {
        std::function<void(const QString &id, const QString &reason, const Money &price)>
            overridePrice;
        std::function<void(const QString &id)> resetPrice;
    };

    PriceOverrideController(CartItem item, QString currency, QString staffName, bool permitted,
                            Actions actions);

    bool permitted() const { return m_permitted; }
    bool canReset() const { return m_permitted && m_item.hasPriceOverride(); }
    bool isClosed() const { return m_closed; }
    const CartItem &item() const { return m_item; }

    QString unitSuffix() const; // "/kg", "/each" or empty
    double currentPrice() const;
    double referencePrice() const;
    QString referencePriceText() const; // "MVR 20.00/kg"
    QString currentPriceText() const;
    QString staffLine() const;   // "Overriding as: Aisha"
    QString priceLabel() const;  // "New Price (per unit)" / "New Price"
    QString pricePrefix() const; // "MVR "
    static QString refusalText();

    const QString &priceText() const { return m_priceText; }
    const QString &reasonText() const { return m_reasonText; }
    const std::optional<QString> &error() const { return m_error; }

    // Typed edits clear a shown error; a quick reason replaces the reason but keeps it.
    void setPriceText(const QString &text);
    void setReasonText(const QString &text);
    void chooseQuickReason(const PriceOverrideQuickReason &reason);

    // The confirmation to show once applied, or none while the entry is refused.
    std::optional<QString> apply();
    // "Price reset to original", or none when there is nothing to reset.
    std::optional<QString> reset();
    void close() { m_closed = true; }

private:
    CartItem m_item;
    QString m_currency;
    QString m_staffName;
    bool m_permitted = false;
    Actions m_actions;
    QString m_priceText;
    QString m_reasonText;
    std::optional<QString> m_error;
    bool m_closed = false;
};

} // namespace kelvra
