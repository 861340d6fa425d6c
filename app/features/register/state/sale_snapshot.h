#pragma once
// Everything a sale submission reads once, at its start, for both roads and the receipt: the
// cart, the signed-in store and staff, the checkout total, the tenders and credits, the
// checkout's sections, the till session. Every piece of the submission works from this copy,
// never from the live state, so what is sent, recorded and printed is one sale.

#include "data/models/checkout_credit_models.h"
#include "data/models/money.h"
#include "data/models/sale/cart_state.h"
#include "data/models/sale/tax_summary.h"
#include "data/models/session_model.h"
#include "data/models/split_payment_model.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/register/state/checkout_model.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/json.h"
#include "session/auth_state.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

class ProviderContainer;

struct SaleSnapshot {
    CartState cart;
    AuthState auth;
    bool online = true;
    TaxSummary tax;
    EffectiveDiscountSummary discounts;
    SplitPaymentState payments;
    CheckoutSettlement settlement;
    std::optional<AppliedGiftCard> giftCard;
    std::optional<AppliedStoreCredit> storeCredit;
    std::optional<LoyaltyRedemption> loyalty;
    // The tip as the checkout rounded it, and the insurer's cover.
    Money tip;
    std::optional<int> tipPercent;
    Money cover;
    CheckoutModel::Sections sections;
    std::optional<SessionModel> session;
    std::optional<QString> locationId;
    bool skipAutomaticDiscounts = false;
    Json noteAttributes = Json::array();
    // Set by the submission once the id is kept with the cart.
    QString requestId;
    // The store's; every Money of the snapshot is in it.
    QString currency;
    // Set just before the order request leaves: from then on a failure may be uncertain.
    bool reachedServer = false;

    bool pending() const { return sections.saveAsPending; }
    bool creditSale() const;
    Money money(qint64 cents) const { return Money::fromCents(cents, currency); }
    // A record's real, rounded to cents once.
    Money rounded(double amount) const { return Money::fromReal(amount, currency); }
    // The checkout keeps its legs in cents of no store in particular: a leg in the sale's.
    Money legAmount(const SplitPaymentEntry &leg) const { return money(leg.amount().cents()); }
    Money giftCardPaid() const;
    Money storeCreditPaid() const;
    // The cash legs as recorded (the change already taken out).
    Money cashPaid() const;
    bool anyCash() const { return cashPaid().cents() > 0 || settlement.changeCents > 0; }
    // The manual and the automatic discount, each rounded to cents.
    Money discount() const;
    // The recorded legs ordered by amount, largest first (the first entered among equals).
    SplitPaymentState byAmount() const;
};

// The store's currency, the default one when the store names none.
QString saleCurrency(const AuthState &auth);

// Reads the container and the checkout into `sale` (its request id stays as it is).
void readSaleSnapshot(ProviderContainer &container, const CheckoutModel &model, SaleSnapshot &sale);

} // namespace kelvra
