#include "features/register/state/cart_tabs_model.h"

#include "data/models/sale/cart_state.h"
#include "foundation/utils/format/formatting.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString cartTabItemsText(std::int64_t count)
{
    return QString::number(count) + (count == 1 ? u" item"_s : u" items"_s);
}

} // namespace

QString CartTabData::label() const
{
    if (hasCustomer())
        return *customerName;
    return u"Cart "_s + QString::number(position);
}

QString CartTabData::badgeText() const
{
    if (itemCount <= 0)
        return {};
    if (itemCount >= 100)
        return u"99+"_s;
    return QString::number(itemCount);
}

QString CartTabData::tooltip(const QString &currency) const
{
    if (itemCount < 1)
        return label() + u"\nEmpty"_s;
    return label() + u'\n' + cartTabItemsText(itemCount) + u" \u00b7 "_s +
           formatMoney(total, currency);
}

QList<CartTabData> buildCartTabs(const OpenCartsState &tabs, const CartState &cart,
                                 double activeTotal)
{
    QList<CartTabData> result;
    int position = 0;
    for (const QString &id : tabs.slotOrder()) {
        if (id == tabs.activeId()) {
            CartTabData tab;
            tab.id = id;
            tab.position = ++position;
            if (cart.customer())
                tab.customerName = cart.customer()->displayName();
            tab.itemCount = cart.totalItems();
            tab.total = activeTotal;
            tab.isActive = true;
            result.append(std::move(tab));
            continue;
        }
        for (const OpenCartSlot &slot : tabs.inactiveSlots()) {
            if (slot.id() != id)
                continue;
            CartTabData tab;
            tab.id = id;
            tab.position = ++position;
            tab.customerName = slot.capturedCustomerName();
            tab.itemCount = slot.capturedItemCount();
            tab.total = slot.capturedTotal();
            result.append(std::move(tab));
            break;
        }
    }
    return result;
}

bool cartTabClosable(const CartTabData &tab, int totalCount, bool cartHasLines)
{
    return !tab.isActive || totalCount > 1 || cartHasLines;
}

QString cartTabsCounterText(int totalCount)
{
    return QString::number(totalCount) + u'/' + QString::number(OpenCartsState::kMaxOpenCarts);
}

QString cartTabsNewCartTooltip(bool canAddMore)
{
    return canAddMore ? u"New cart"_s
                      : u"Maximum %1 carts open"_s.arg(OpenCartsState::kMaxOpenCarts);
}

std::optional<CartTabCloseQuestion> cartTabCloseQuestion(const CartTabData &tab, bool onlyCart)
{
    if (tab.itemCount == 0)
        return std::nullopt;
    const QString start = u"\""_s + tab.label() + u"\" has "_s + cartTabItemsText(tab.itemCount);
    if (onlyCart)
        return CartTabCloseQuestion{u"Clear cart?"_s, start + u". It will be cleared."_s,
                                    u"Clear"_s};
    return CartTabCloseQuestion{u"Close cart?"_s, start + u". These items will be discarded."_s,
                                u"Close"_s};
}

} // namespace kelvra
