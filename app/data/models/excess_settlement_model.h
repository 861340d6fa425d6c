#pragma once
// The server's preview of settling an order's overpayment, and the settlement it records:
// read once here, so the dialog and its rules see typed fields and amounts in cents.
//
// An option is available only for an exact true. An allocation's amount counts only when it
// is a JSON number (else 0), and an amount beyond the shop's range fails the record.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

struct ExcessSettlementAllocation {
    QString gateway; // "Payment" when the server names none
    std::int64_t amountCents = 0;
    // Off the card gateway: paid out by hand first.
    bool isManual = true;

    bool operator==(const ExcessSettlementAllocation &) const = default;
};

struct ExcessSettlementChoice {
    bool available = false;
    std::optional<QString> reason;
    QList<ExcessSettlementAllocation> allocations; // entries that are not objects are skipped

    bool operator==(const ExcessSettlementChoice &) const = default;
};

// An attempt the server already knows of: its key and method are taken over whole.
struct PendingExcessSettlement {
    QString idempotencyKey;
    std::optional<QString> method;
    QList<ExcessSettlementAllocation> allocations;

    bool operator==(const PendingExcessSettlement &) const = default;
};

class ExcessSettlementPreview {
public:
    ExcessSettlementPreview() = default;
    // The preview's "data" object; members of another type read as absent.
    static ExcessSettlementPreview fromJson(const Json &data);

    // Read leniently: a number or a numeric text, else 0.
    std::int64_t amountCents() const { return m_amountCents; }
    const ExcessSettlementChoice &originalPayment() const { return m_originalPayment; }
    const ExcessSettlementChoice &storeCredit() const { return m_storeCredit; }
    // The "pending_settlement" object, when there is one.
    const std::optional<PendingExcessSettlement> &pending() const { return m_pending; }

    bool operator==(const ExcessSettlementPreview &) const = default;

private:
    std::int64_t m_amountCents = 0;
    ExcessSettlementChoice m_originalPayment;
    ExcessSettlementChoice m_storeCredit;
    std::optional<PendingExcessSettlement> m_pending;
};

// What a settlement recorded: its status ("pending" while the gateway confirms) and method.
struct ExcessSettlementRecord {
    std::optional<QString> status;
    std::optional<QString> method;

    static ExcessSettlementRecord fromJson(const Json &data);
    bool operator==(const ExcessSettlementRecord &) const = default;
};

} // namespace kelvra
