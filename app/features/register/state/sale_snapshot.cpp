#include "features/register/state/sale_snapshot.h"

#include "features/cart/state/cart_provider.h"
#include "features/cart/state/tax_provider.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/text_utils.h"
#include "services/connectivity_service.h"
#include "session/entries/order_custom_fields_provider.h"
#include "session/selected_location_notifier.h"
#include "session/session_context.h"

#include <algorithm>

namespace kelvra {

bool SaleSnapshot::creditSale() const
{
    return payments.payments().size() == 1 &&
           payments.payments().front().method() == SplitPaymentMethod::credit;
}

Money SaleSnapshot::giftCardPaid() const
{
    return giftCard ? money(giftCard->amount.cents()) : money(0);
}

Money SaleSnapshot::storeCreditPaid() const
{
    return storeCredit ? money(storeCredit->amount.cents()) : money(0);
}

Money SaleSnapshot::cashPaid() const
{
    Money cash = money(0);
    for (const SplitPaymentEntry &leg : settlement.legs) {
        if (leg.method() == SplitPaymentMethod::cash)
            cash += legAmount(leg);
    }
    return cash;
}

Money SaleSnapshot::discount() const
{
    return money(addCents(discounts.manualDiscountCents, discounts.automaticDiscountCents));
}

SplitPaymentState SaleSnapshot::byAmount() const
{
    QList<SplitPaymentEntry> legs = settlement.legs;
    std::stable_sort(legs.begin(), legs.end(),
                     [](const SplitPaymentEntry &a, const SplitPaymentEntry &b) {
                         return a.amount().cents() > b.amount().cents();
                     });
    return SplitPaymentState(legs, payments.giftCardAmount(), payments.giftCardCode(),
                             payments.storeCreditAmount(), payments.tipAmount());
}

QString saleCurrency(const AuthState &auth)
{
    if (auth.selectedStore() && hasText(auth.selectedStore()->currency()))
        return *auth.selectedStore()->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

void readSaleSnapshot(ProviderContainer &container, const CheckoutModel &model, SaleSnapshot &sale)
{
    sale.cart = container.read(cartProvider);
    sale.auth = container.read(sessionContextProvider);
    sale.currency = saleCurrency(sale.auth);
    sale.online = container.read(isOnlineProvider);
    sale.tax = container.read(taxSummaryProvider);
    sale.discounts = container.read(effectiveDiscountSummaryProvider);
    sale.payments = model.splitPaymentState();
    sale.settlement = model.splitSettlement();
    sale.giftCard = model.appliedGiftCard();
    sale.storeCredit = model.appliedStoreCredit();
    sale.loyalty = model.loyaltyRedemption();
    sale.tip = sale.money(model.tipCents());
    sale.tipPercent = model.tipPercentage();
    sale.cover = sale.money(model.insuranceCoverageCents());
    sale.sections = model.sections();
    sale.session = container.read(sessionProvider).currentSession;
    sale.locationId = container.read(selectedLocationIdProvider);
    sale.skipAutomaticDiscounts = container.read(skipAutomaticDiscountsProvider);
    sale.noteAttributes = container.read(noteAttributesProvider);
}

} // namespace kelvra
