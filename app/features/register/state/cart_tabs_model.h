#pragma once
// What the cart tabs rail shows, without its widgets: one tab per open cart in tab order, its
// label, badge, tooltip and the question asked before it closes.

#include "features/cart/state/open_carts_provider.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

class CartState;

struct CartTabData {
    QString id;
    // The place in the tab order, from 1; tabs are renumbered when one closes.
    int position = 1;
    std::optional<QString> customerName;
    std::int64_t itemCount = 0;
    double total = 0.0;
    bool isActive = false;

    // The customer's name, else "Cart <position>".
    QString label() const;
    bool hasCustomer() const { return customerName && !customerName->isEmpty(); }
    // The count on the tab's icon, "99+" from 100 on; empty for no badge.
    QString badgeText() const;
    // "<label>\nEmpty", or "<label>\n3 items · MVR 12.50".
    QString tooltip(const QString &currency) const;

    bool operator==(const CartTabData &) const = default;
};

// The tabs for `tabs.slotOrder`. The active one shows the current cart and `activeTotal`, the
// checkout total, so the tab and the cart panel agree; inactive ones what their slot captured.
QList<CartTabData> buildCartTabs(const OpenCartsState &tabs, const CartState &cart,
                                 double activeTotal);

// Inactive tabs always close; the active one only beside others or with lines to clear.
bool cartTabClosable(const CartTabData &tab, int totalCount, bool cartHasLines);

// "3/20".
QString cartTabsCounterText(int totalCount);
// The new-cart button's tooltip.
QString cartTabsNewCartTooltip(bool canAddMore);

// The question before a tab with items closes; none for an empty tab, closed at once.
struct CartTabCloseQuestion {
    QString title;
    QString text;
    QString confirmLabel;
};
std::optional<CartTabCloseQuestion> cartTabCloseQuestion(const CartTabData &tab, bool onlyCart);

} // namespace kelvra
