#pragma once
// A retail customer's credit account as the server computed it: the summary, a repayment,
// and one period's statement. Read leniently (money as numbers or numeric texts, else 0;
// dates that do not parse are absent); never stored on the device, so never written.

#include "data/models/record_fields.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <array>
#include <optional>

namespace kelvra {

#define KELVRA_CUSTOMER_CREDIT_ORDER_FIELDS(X)                                                     \
    X(id, "id", field::Plain<QString>)                                                             \
    X(orderNumber, "order_number", field::Plain<QString>)                                          \
    X(total, "total", field::Plain<double>)                                                        \
    X(createdAt, "created_at", field::Plain<std::optional<QDateTime>>)

// An order still owed on credit.
class CustomerCreditOrder {
public:
    KELVRA_RECORD_MEMBERS(CustomerCreditOrder, KELVRA_CUSTOMER_CREDIT_ORDER_FIELDS)
    KELVRA_RECORD_VALUE(CustomerCreditOrder)
    static CustomerCreditOrder fromJson(const Json &json);

private:
    Fields m_fields;
};

#define KELVRA_CUSTOMER_CREDIT_REPAYMENT_FIELDS(X)                                                 \
    X(id, "id", field::Plain<QString>)                                                             \
    X(amount, "amount", field::Plain<double>)                                                      \
    X(paymentMethod, "payment_method", field::Plain<QString>)                                      \
    X(reference, "reference", field::Plain<std::optional<QString>>)                                \
    X(note, "note", field::Plain<std::optional<QString>>)                                          \
    X(createdAt, "created_at", field::Plain<std::optional<QDateTime>>)

// A repayment the server recorded; "cash" when the answer names no method.
class CustomerCreditRepaymentRecord {
public:
    KELVRA_RECORD_MEMBERS(CustomerCreditRepaymentRecord, KELVRA_CUSTOMER_CREDIT_REPAYMENT_FIELDS)
    KELVRA_RECORD_VALUE(CustomerCreditRepaymentRecord)
    static CustomerCreditRepaymentRecord fromJson(const Json &json);

private:
    Fields m_fields;
};

#define KELVRA_CUSTOMER_CREDIT_SUMMARY_FIELDS(X)                                                   \
    X(creditLimit, "credit_limit", field::Plain<double>)                                           \
    X(creditUsed, "credit_used", field::Plain<double>)                                             \
    X(availableCredit, "available_credit", field::Plain<double>)                                   \
    X(onCreditOrders, "on_credit_orders", field::Plain<QList<CustomerCreditOrder>>)                \
    X(repayments, "repayments", field::Plain<QList<CustomerCreditRepaymentRecord>>)

class CustomerCreditSummary {
public:
    KELVRA_RECORD_MEMBERS(CustomerCreditSummary, KELVRA_CUSTOMER_CREDIT_SUMMARY_FIELDS)
    KELVRA_RECORD_VALUE(CustomerCreditSummary)
    // The lists must be lists when present; only their object elements are read.
    static CustomerCreditSummary fromJson(const Json &json);

private:
    Fields m_fields;
};

#define KELVRA_CUSTOMER_CREDIT_STATEMENT_LINE_FIELDS(X)                                            \
    X(date, "date", field::Plain<std::optional<QDateTime>>)                                        \
    X(type, "type", field::Plain<QString>)                                                         \
    X(reference, "reference", field::Plain<QString>)                                               \
    X(description, "description", field::Plain<QString>)                                           \
    X(debit, "debit", field::Plain<double>)                                                        \
    X(credit, "credit", field::Plain<double>)                                                      \
    X(runningBalance, "running_balance", field::Plain<double>)

class CustomerCreditStatementTransaction {
public:
    KELVRA_RECORD_MEMBERS(CustomerCreditStatementTransaction,
                          KELVRA_CUSTOMER_CREDIT_STATEMENT_LINE_FIELDS)
    KELVRA_RECORD_VALUE(CustomerCreditStatementTransaction)
    static CustomerCreditStatementTransaction fromJson(const Json &json);

private:
    Fields m_fields;
};

#define KELVRA_CUSTOMER_CREDIT_STATEMENT_FIELDS(X)                                                 \
    X(periodStart, "period.from", field::Plain<std::optional<QDateTime>>)                          \
    X(periodEnd, "period.to", field::Plain<std::optional<QDateTime>>)                              \
    X(openingBalance, "opening_balance", field::Plain<double>)                                     \
    X(closingBalance, "closing_balance", field::Plain<double>)                                     \
    X(totalDebit, "totals.debit", field::Plain<double>)                                            \
    X(totalCredit, "totals.credit", field::Plain<double>)                                          \
    X(transactions, "transactions", field::Plain<QList<CustomerCreditStatementTransaction>>)

class CustomerCreditStatement {
public:
    KELVRA_RECORD_MEMBERS(CustomerCreditStatement, KELVRA_CUSTOMER_CREDIT_STATEMENT_FIELDS)
    KELVRA_RECORD_VALUE(CustomerCreditStatement)
    // "period" and "totals" must be objects and "transactions" a list when present.
    static CustomerCreditStatement fromJson(const Json &json);

private:
    Fields m_fields;
};

// The repayment form of a customer's credit account, shared by the checkout and the customer
// screens.
struct CreditRepaymentMethodOption {
    const char *label;
    const char *value;
};
inline constexpr std::array<CreditRepaymentMethodOption, 3> kCreditRepaymentMethods{{
    {"Cash", "cash"},
    {"Card", "card"},
    {"Bank Transfer", "bank_transfer"},
}};

// What the repayment dialog answers. Reference and note are trimmed, empty when blank (and
// then not sent).
struct CreditRepaymentFormData {
    double amount = 0;
    QString paymentMethod;
    QString reference;
    QString note;
};

// None unless the trimmed amount is a finite number above zero.
std::optional<CreditRepaymentFormData> checkCreditRepaymentForm(const QString &amountText,
                                                                const QString &paymentMethod,
                                                                const QString &reference,
                                                                const QString &note);

} // namespace kelvra
