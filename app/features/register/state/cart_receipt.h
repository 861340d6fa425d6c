#pragma once
// The receipt of a cart that has just been paid. It sits with the cart because it reads the
// cart's lines; the receipt record itself lives in the printing services below this layer.

#include "data/models/customer_model.h"
#include "data/models/sale/cart_state.h"
#include "services/printing/receipt_data.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

class Clock;

// What the payment screen knows of the sale when it prints. Each member fills the receipt
// field of the same name, except the lines, the tax rate (a fraction here) and the customer.
// Amounts are in `currency`.
struct ReceiptCartSale {
    QString orderNumber;
    QString storeName;
    std::optional<QString> storeAddress = {};
    std::optional<QString> storePhone = {};
    std::optional<QString> storeEmail = {};
    QList<CartItem> items = {};
    Money subtotal = {};
    double taxRate = 0; // 0.15 for 15 %
    Money taxAmount = {};
    std::optional<QString> taxLabel = {};
    Money total = {};
    std::optional<Money> discountAmount = {};
    std::optional<QString> discountCode = {};
    QString paymentMethod = {};
    Money amountPaid = {};
    std::optional<Money> changeAmount = {};
    std::optional<QString> giftCardCode = {};
    std::optional<Money> giftCardAmount = {};
    std::optional<Money> storeCreditAmount = {};
    std::optional<Money> creditAmount = {};
    std::optional<Money> creditBalance = {};
    std::optional<Money> creditLimit = {};
    std::optional<Money> availableCredit = {};
    std::optional<Money> serviceCharge = {};
    bool pricesIncludeTax = false;
    std::optional<Money> tipAmount = {};
    std::optional<int> tipPercent = {};
    std::optional<CustomerModel> customer = {};
    std::optional<QString> staffName = {};
    std::optional<QString> note = {};
    QString currency = {};
    std::optional<QString> thankYouMessage = {};
};

// The receipt line of one cart line: the amount sold (entered, else weight, else count), the
// price (of one unit with its unit for a weighed or unit-priced line), the subtotal before the
// line discount, and the price before an override, each rounded to cents in `currency`.
ReceiptItem receiptItemFromCartItem(const CartItem &item, const QString &currency = QString());

// Dated now on `clock`, in local time. Without a customer the receipt has no customer block.
ReceiptData receiptDataFromCart(const ReceiptCartSale &sale, const Clock &clock);

} // namespace kelvra
