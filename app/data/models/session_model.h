#pragma once
// A cashier's till session and what hangs off it: cash movements, the backend's totals,
// gateway breakdown and cash reconciliation, the cashier and the stock location. The same
// records hold server answers, the device's cached copy and sessions made up offline.
// Amounts are kept as sent (decimal texts or reals) and never rounded here.

#include "data/models/money.h"
#include "data/models/record_fields.h"

#include <QtCore/QList>

#include <cstdint>
#include <optional>

namespace kelvra {

#define KELVRA_SESSION_STAFF_REF_FIELDS(X)                                                         \
    X(id, "id", field::NullableId)                                                                 \
    X(name, "name", field::OptionalText)

class SessionStaffRef {
public:
    KELVRA_RECORD_MEMBERS(SessionStaffRef, KELVRA_SESSION_STAFF_REF_FIELDS)
    KELVRA_RECORD_VALUE(SessionStaffRef)
    static SessionStaffRef fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(SessionStaffRef)

#define KELVRA_SESSION_LOCATION_REF_FIELDS(X)                                                      \
    X(id, "id", field::NullableId)                                                                 \
    X(name, "name", field::OptionalText)

class SessionLocationRef {
public:
    KELVRA_RECORD_MEMBERS(SessionLocationRef, KELVRA_SESSION_LOCATION_REF_FIELDS)
    KELVRA_RECORD_VALUE(SessionLocationRef)
    static SessionLocationRef fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(SessionLocationRef)

#define KELVRA_CASH_MOVEMENT_FIELDS(X)                                                             \
    X(id, "id", field::Id)                                                                         \
    X(type, "type", field::Text)                                                                   \
    X(amountCents, "amount", field::LenientAmount)                                                 \
    X(reason, "reason", field::TextOr<"">)                                                         \
    X(note, "note", field::OptionalText)                                                           \
    X(orderId, "order_id", field::NullableId)                                                      \
    X(userId, "user_id", field::NullableId)                                                        \
    X(createdAt, "created_at", field::DateTime)

class CashMovement {
public:
    KELVRA_RECORD_MEMBERS(CashMovement, KELVRA_CASH_MOVEMENT_FIELDS)
    KELVRA_RECORD_VALUE(CashMovement)
    // The note is read from "notes" when that holds a value, else from "note"; the type
    // must be there.
    static CashMovement fromJson(const Json &json);
    Json toJson() const;

    bool isCashIn() const;
    bool isCashOut() const;
    bool isSale() const;
    bool isRefund() const;
    bool isTip() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(CashMovement)

#define KELVRA_SESSION_TOTALS_FIELDS(X)                                                            \
    X(orders, "orders", field::IntOr<0>)                                                           \
    X(grossSalesCents, "gross_sales", field::OptionalLenientAmount)                                \
    X(netSalesCents, "net_sales", field::OptionalLenientAmount)                                    \
    X(refundsCents, "refunds", field::OptionalLenientAmount)                                       \
    X(taxCents, "tax", field::OptionalLenientAmount)                                               \
    X(discountsCents, "discounts", field::OptionalLenientAmount)                                   \
    X(avgOrderValueCents, "avg_order_value", field::OptionalLenientAmount)

class SessionTotals {
public:
    KELVRA_RECORD_MEMBERS(SessionTotals, KELVRA_SESSION_TOTALS_FIELDS)
    KELVRA_RECORD_VALUE(SessionTotals)
    static SessionTotals fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(SessionTotals)

#define KELVRA_SESSION_PAYMENT_BREAKDOWN_FIELDS(X)                                                 \
    X(gateway, "gateway", field::TextOr<"unknown">)                                                \
    X(ordersCount, "orders_count", field::IntOr<0>)                                                \
    X(txnCount, "txn_count", field::IntOr<0>)                                                      \
    X(salesCents, "sales", field::OptionalLenientAmount)                                           \
    X(refundsCents, "refunds", field::OptionalLenientAmount)                                       \
    X(netCents, "net", field::OptionalLenientAmount)

class SessionPaymentBreakdown {
public:
    KELVRA_RECORD_MEMBERS(SessionPaymentBreakdown, KELVRA_SESSION_PAYMENT_BREAKDOWN_FIELDS)
    KELVRA_RECORD_VALUE(SessionPaymentBreakdown)
    static SessionPaymentBreakdown fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(SessionPaymentBreakdown)

#define KELVRA_CASH_RECONCILIATION_FIELDS(X)                                                       \
    X(openingFloatCents, "opening_float", field::OptionalLenientAmount)                            \
    X(cashInCents, "cash_in", field::OptionalLenientAmount)                                        \
    X(cashSalesCents, "cash_sales", field::OptionalLenientAmount)                                  \
    X(cashTipsCents, "cash_tips", field::OptionalLenientAmount)                                    \
    X(cashOutCents, "cash_out", field::OptionalLenientAmount)                                      \
    X(cashRefundsCents, "cash_refunds", field::OptionalLenientAmount)                              \
    X(expectedCashCents, "expected_cash", field::OptionalLenientAmount)                            \
    X(actualCashCents, "actual_cash", field::OptionalLenientAmount)                                \
    X(varianceCents, "variance", field::OptionalLenientAmount)

class CashReconciliation {
public:
    KELVRA_RECORD_MEMBERS(CashReconciliation, KELVRA_CASH_RECONCILIATION_FIELDS)
    KELVRA_RECORD_VALUE(CashReconciliation)
    static CashReconciliation fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(CashReconciliation)

#define KELVRA_SESSION_SUMMARY_FIELDS(X)                                                           \
    X(totalSales, "total_sales", field::OptionalText)                                              \
    X(totalRefunds, "total_refunds", field::OptionalText)                                          \
    X(cashPayments, "cash_payments", field::OptionalText)                                          \
    X(cardPayments, "card_payments", field::OptionalText)                                          \
    X(otherPayments, "other_payments", field::OptionalText)                                        \
    X(ordersCount, "orders_count", field::TruncatedOptionalInt)                                    \
    X(refundsCount, "refunds_count", field::TruncatedOptionalInt)

class SessionSummary {
public:
    KELVRA_RECORD_MEMBERS(SessionSummary, KELVRA_SESSION_SUMMARY_FIELDS)
    KELVRA_RECORD_VALUE(SessionSummary)
    static SessionSummary fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(SessionSummary)

#define KELVRA_SESSION_MODEL_FIELDS(X)                                                             \
    X(id, "id", field::Id)                                                                         \
    X(staffId, "staff_id", field::NullableId)                                                      \
    X(registerId, "register_id", field::NullableId)                                                \
    X(locationId, "location_id", field::NullableId)                                                \
    X(openingBalance, "opening_balance", field::TextOr<"0.00">)                                    \
    X(currentBalanceCents, "current_balance", field::OptionalLenientAmount)                        \
    X(closingBalance, "closing_balance", field::OptionalText)                                      \
    X(countedCash, "counted_cash", field::OptionalText)                                            \
    X(openingDenominations, "opening_denominations", field::OptionalJsonObject)                    \
    X(closingDenominations, "closing_denominations", field::OptionalJsonObject)                    \
    X(expectedBalanceCents, "expected_balance", field::OptionalLenientAmount)                      \
    X(varianceCents, "variance", field::OptionalLenientAmount)                                     \
    X(status, "status", field::TextOr<"open">)                                                     \
    X(cashMovements, "cash_movements", field::RecordList<CashMovement>)                            \
    X(summary, "summary", field::OptionalRecord<SessionSummary>)                                   \
    X(openedAt, "opened_at", field::DateTime)                                                      \
    X(closedAt, "closed_at", field::DateTime)                                                      \
    X(orderCount, "order_count", field::IntOr<0>)                                                  \
    X(totalSalesCents, "total_sales", field::OptionalLenientAmount)                                \
    X(staff, "staff", field::OptionalRecord<SessionStaffRef>)                                      \
    X(location, "location", field::OptionalRecord<SessionLocationRef>)                             \
    X(durationMinutes, "duration_minutes", field::TruncatedOptionalInt)                            \
    X(openingFloatAmountCents, "opening_float", field::OptionalLenientAmount)                      \
    X(expectedCashCents, "expected_cash", field::OptionalLenientAmount)                            \
    X(actualCashCents, "actual_cash", field::OptionalLenientAmount)                                \
    X(cashDifferenceCents, "cash_difference", field::OptionalLenientAmount)                        \
    X(closingNotes, "closing_notes", field::OptionalText)                                          \
    X(ordersCount, "orders_count", field::TruncatedOptionalInt)                                    \
    X(cashSalesCents, "cash_sales", field::OptionalLenientAmount)                                  \
    X(cardSalesCents, "card_sales", field::OptionalLenientAmount)                                  \
    X(otherSalesCents, "other_sales", field::OptionalLenientAmount)                                \
    X(totals, "totals", field::OptionalRecord<SessionTotals>)                                      \
    X(paymentBreakdown, "payment_breakdown", field::RecordList<SessionPaymentBreakdown>)           \
    X(cashReconciliation, "cash_reconciliation", field::OptionalRecord<CashReconciliation>)

class SessionModel {
public:
    KELVRA_RECORD_MEMBERS(SessionModel, KELVRA_SESSION_MODEL_FIELDS)
    KELVRA_RECORD_VALUE(SessionModel)
    static SessionModel fromJson(const Json &json);
    Json toJson() const;

    // Ids of sessions made up on the device while it had no connection.
    static constexpr const char *kOfflineIdPrefix = "offline_";
    static bool isOfflineId(const QString &id);

    bool isOpen() const;
    // The opening float in cents: "opening_float", else the opening balance text, else 0.
    std::int64_t openingFloatCents() const;
    // The drawer balance shown and built on, in cents: expected cash, else current balance,
    // else the opening float.
    std::int64_t currentBalanceValueCents() const;
    Money openingFloat() const { return Money::fromCents(openingFloatCents()); }
    Money currentBalanceValue() const { return Money::fromCents(currentBalanceValueCents()); }

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(SessionModel)

// What the session list asks for.
struct PosSessionsFilter {
    std::optional<QString> status;
    int perPage = 20;

    // `status` none sets no status; leaving it out keeps the current one.
    PosSessionsFilter copyWith(std::optional<std::optional<QString>> newStatus = std::nullopt) const
    {
        PosSessionsFilter out = *this;
        if (newStatus)
            out.status = *newStatus;
        return out;
    }
    bool operator==(const PosSessionsFilter &) const = default;
    std::size_t hash() const { return qHashMulti(0, record::hashOf(status), perPage); }
};
inline std::size_t qHash(const PosSessionsFilter &value, std::size_t seed = 0)
{
    return qHashMulti(seed, value.hash());
}

// One page of the session list.
struct PaginatedSessions {
    QList<SessionModel> sessions;
    std::int64_t currentPage = 1;
    std::int64_t lastPage = 1;
    std::int64_t total = 0;

    bool operator==(const PaginatedSessions &) const = default;
    std::size_t hash() const
    {
        return qHashMulti(0, record::hashOf(sessions), currentPage, lastPage, total);
    }
};
inline std::size_t qHash(const PaginatedSessions &value, std::size_t seed = 0)
{
    return qHashMulti(seed, value.hash());
}

} // namespace kelvra
