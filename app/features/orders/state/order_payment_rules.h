#pragma once
// What the order's money corrections decide without widgets: the options a settlement of an
// overpayment offers (from the server's preview, or from an attempt the server already knows
// of), and the message its outcome reads as. The check of a typed insurer payment is in
// data/models/insurer_payment_amount.h.

#include "data/models/excess_settlement_model.h"
#include "data/models/insurer_payment_amount.h"
#include "data/models/money.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

inline constexpr const char *kSettleToOriginalPayment = "original_payment";
inline constexpr const char *kSettleAsStoreCredit = "store_credit";

struct ExcessSettlementOption {
    bool available = false; // only an exact true
    std::optional<QString> reason;
};

struct ExcessSettlementOptions {
    ExcessSettlementOption originalPayment;
    ExcessSettlementOption storeCredit;
    QList<ExcessSettlementAllocation> allocations;
    // An allocation off the card gateway: the cash or transfer is paid out by hand first.
    bool needsManualStep = false;
};

// A pending attempt to the original payments shows that option available with the
// attempt's own allocations.
ExcessSettlementOptions excessSettlementOptions(const ExcessSettlementPreview &preview);

// The code, a blank and the amount with two decimals.
QString excessSettlementMoney(const QString &currencyCode, std::int64_t cents);

// What the opener says once the settlement is recorded.
QString excessSettlementOutcomeMessage(const ExcessSettlementRecord &record);

} // namespace kelvra
