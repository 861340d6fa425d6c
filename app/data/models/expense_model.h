#pragma once
// The retail backend's bills (expenses) with their lines and payments, vendors, expense
// categories and recurring schedules. Read leniently: a field of an unexpected kind takes its
// default and never fails the record, except a line's or category's "sort_order", which must
// be a number when present. Amounts are whole cents of the bill's currency.

#include "data/models/money.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

enum class ExpenseStatus { draft, pendingApproval, approved, partiallyPaid, paid, voided };
enum class ExpensePaymentStatus { unpaid, partial, paid };
enum class ExpensePaymentMethod { cash, bankTransfer, card, cheque, other };
enum class ExpenseCategoryType { operating, cogs, payroll, tax, financial, other };
enum class RecurringExpenseFrequency { daily, weekly, monthly, quarterly, yearly };

const QList<ExpenseStatus> &allExpenseStatuses();
const QList<ExpensePaymentStatus> &allExpensePaymentStatuses();
const QList<ExpensePaymentMethod> &allExpensePaymentMethods();
const QList<ExpenseCategoryType> &allExpenseCategoryTypes();
const QList<RecurringExpenseFrequency> &allRecurringExpenseFrequencies();

// The texts the backend sends and requests carry ("pending_approval", "void").
QString apiText(ExpenseStatus value);
QString apiText(ExpensePaymentStatus value);
QString apiText(ExpensePaymentMethod value);
QString apiText(ExpenseCategoryType value);
QString apiText(RecurringExpenseFrequency value);
// The texts the screens show ("Pending approval", "Bank transfer", "COGS").
QString label(ExpenseStatus value);
QString label(ExpensePaymentStatus value);
QString label(ExpensePaymentMethod value);
QString label(ExpenseCategoryType value);
QString label(RecurringExpenseFrequency value);
// "ExpenseStatus.pendingApproval".
QString enumText(ExpenseStatus value);
QString enumText(ExpensePaymentStatus value);
QString enumText(ExpensePaymentMethod value);
QString enumText(ExpenseCategoryType value);
QString enumText(RecurringExpenseFrequency value);

// Exact and case-sensitive; none for anything else, so "voided" or "PAID" is never taken for
// a draft.
std::optional<ExpenseStatus> expenseStatusFromApi(const std::optional<QString> &text);
// Anything unrecognised is other.
ExpenseCategoryType expenseCategoryTypeFromApi(const std::optional<QString> &text);

// A date the backend sent, and whether it was a day alone ("2024-03-05") rather than a moment.
struct ExpenseDate {
    QDateTime moment; // a day alone is its local midnight
    bool dayOnly = false;
    bool operator==(const ExpenseDate &) const = default;
};

class ExpenseItemModel {
public:
    bool operator==(const ExpenseItemModel &) const = default;

    // Throws RecordFormatException when "sort_order" is present and no number.
    static ExpenseItemModel fromJson(const Json &json);

    const QString &id() const { return m_id; }
    const std::optional<QString> &categoryId() const { return m_categoryId; }
    const QString &description() const { return m_description; }
    // Thousandths of a unit: 1.5 reads 1500; missing or unreadable is one unit.
    qint64 quantityMilli() const { return m_quantityMilli; }
    qint64 unitAmountCents() const { return m_unitAmountCents; }
    // The same to six decimals, as an editor shows them again: 1.2345 reads 1234500 and a
    // unit amount of 12.995 reads 12995000.
    qint64 quantityMicros() const { return m_quantityMicros; }
    qint64 unitAmountMicros() const { return m_unitAmountMicros; }
    qint64 taxAmountCents() const { return m_taxAmountCents; }
    qint64 lineTotalCents() const { return m_lineTotalCents; }

private:
    QString m_id;
    std::optional<QString> m_categoryId;
    QString m_description;
    qint64 m_quantityMilli = 1000;
    qint64 m_unitAmountCents = 0;
    qint64 m_quantityMicros = 1'000'000;
    qint64 m_unitAmountMicros = 0;
    qint64 m_taxAmountCents = 0;
    qint64 m_lineTotalCents = 0;
};

class ExpensePaymentModel {
public:
    bool operator==(const ExpensePaymentModel &) const = default;

    static ExpensePaymentModel fromJson(const Json &json);

    const QString &id() const { return m_id; }
    qint64 amountCents() const { return m_amountCents; }
    ExpensePaymentMethod paymentMethod() const { return m_paymentMethod; }
    const std::optional<ExpenseDate> &paidOn() const { return m_paidOn; }
    const std::optional<QString> &reference() const { return m_reference; }
    const std::optional<ExpenseDate> &reversedAt() const { return m_reversedAt; }
    bool isReversed() const { return m_reversedAt.has_value(); }

private:
    QString m_id;
    qint64 m_amountCents = 0;
    ExpensePaymentMethod m_paymentMethod = ExpensePaymentMethod::other;
    std::optional<ExpenseDate> m_paidOn;
    std::optional<QString> m_reference;
    std::optional<ExpenseDate> m_reversedAt;
};

class ExpenseModel {
public:
    bool operator==(const ExpenseModel &) const = default;

    // Throws RecordFormatException for a line whose "sort_order" is no number.
    static ExpenseModel fromJson(const Json &json);

    const QString &id() const { return m_id; }
    const QString &expenseNumber() const { return m_expenseNumber; }
    // None for a status text this client does not know; statusText() keeps it as sent.
    const std::optional<ExpenseStatus> &status() const { return m_status; }
    const QString &statusText() const { return m_statusText; }
    // The known status's label, else the text as sent.
    QString statusLabel() const;
    bool hasStatus(ExpenseStatus status) const { return m_status == status; }
    ExpensePaymentStatus paymentStatus() const { return m_paymentStatus; }
    // None when missing or unreadable.
    const std::optional<ExpenseDate> &expenseDate() const { return m_expenseDate; }
    const std::optional<ExpenseDate> &dueDate() const { return m_dueDate; }
    const std::optional<QString> &vendorId() const { return m_vendorId; }
    const std::optional<QString> &vendorName() const { return m_vendorName; }
    const std::optional<QString> &categoryId() const { return m_categoryId; }
    const std::optional<QString> &categoryName() const { return m_categoryName; }
    const std::optional<QString> &locationId() const { return m_locationId; }
    const std::optional<QString> &locationName() const { return m_locationName; }
    const std::optional<QString> &currencyCode() const { return m_currencyCode; }
    qint64 subtotalCents() const { return m_subtotalCents; }
    qint64 taxTotalCents() const { return m_taxTotalCents; }
    qint64 totalCents() const { return m_totalCents; }
    qint64 paidAmountCents() const { return m_paidAmountCents; }
    qint64 balanceDueCents() const { return m_balanceDueCents; }
    const std::optional<ExpensePaymentMethod> &paymentMethod() const { return m_paymentMethod; }
    const std::optional<QString> &reference() const { return m_reference; }
    const std::optional<QString> &notes() const { return m_notes; }
    const std::optional<QString> &creatorName() const { return m_creatorName; }
    const std::optional<QString> &approverName() const { return m_approverName; }
    const std::optional<ExpenseDate> &approvedAt() const { return m_approvedAt; }
    const std::optional<QString> &voidReason() const { return m_voidReason; }
    const QList<ExpenseItemModel> &items() const { return m_items; }
    const QList<ExpensePaymentModel> &payments() const { return m_payments; }

    // The bill's currency, `fallback` when it has none.
    QString currencyOr(const QString &fallback) const;
    Money total(const QString &fallbackCurrency) const;
    Money balanceDue(const QString &fallbackCurrency) const;

    // Past due and neither paid nor void. A due day alone is overdue only once that day is
    // over; a due moment from the moment on.
    bool isOverdue(const QDateTime &now) const;

private:
    QString m_id;
    QString m_expenseNumber;
    std::optional<ExpenseStatus> m_status;
    QString m_statusText;
    ExpensePaymentStatus m_paymentStatus = ExpensePaymentStatus::unpaid;
    std::optional<ExpenseDate> m_expenseDate;
    std::optional<ExpenseDate> m_dueDate;
    std::optional<QString> m_vendorId;
    std::optional<QString> m_vendorName;
    std::optional<QString> m_categoryId;
    std::optional<QString> m_categoryName;
    std::optional<QString> m_locationId;
    std::optional<QString> m_locationName;
    std::optional<QString> m_currencyCode;
    qint64 m_subtotalCents = 0;
    qint64 m_taxTotalCents = 0;
    qint64 m_totalCents = 0;
    qint64 m_paidAmountCents = 0;
    qint64 m_balanceDueCents = 0;
    std::optional<ExpensePaymentMethod> m_paymentMethod;
    std::optional<QString> m_reference;
    std::optional<QString> m_notes;
    std::optional<QString> m_creatorName;
    std::optional<QString> m_approverName;
    std::optional<ExpenseDate> m_approvedAt;
    std::optional<QString> m_voidReason;
    QList<ExpenseItemModel> m_items;
    QList<ExpensePaymentModel> m_payments;
};

class VendorModel {
public:
    bool operator==(const VendorModel &) const = default;

    static VendorModel fromJson(const Json &json);

    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }
    const std::optional<QString> &displayName() const { return m_displayName; }
    const std::optional<QString> &email() const { return m_email; }
    const std::optional<QString> &phone() const { return m_phone; }
    const std::optional<QString> &taxNumber() const { return m_taxNumber; }
    const std::optional<QString> &notes() const { return m_notes; }
    bool isActive() const { return m_isActive; }
    // The display name when set and not empty (untrimmed), else the name.
    QString displayLabel() const;

private:
    QString m_id;
    QString m_name;
    std::optional<QString> m_displayName;
    std::optional<QString> m_email;
    std::optional<QString> m_phone;
    std::optional<QString> m_taxNumber;
    std::optional<QString> m_notes;
    bool m_isActive = true;
};

class ExpenseCategoryModel {
public:
    bool operator==(const ExpenseCategoryModel &) const = default;

    // Throws RecordFormatException when "sort_order" is present and no number.
    static ExpenseCategoryModel fromJson(const Json &json);

    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }
    const std::optional<QString> &code() const { return m_code; }
    ExpenseCategoryType type() const { return m_type; }
    const std::optional<QString> &description() const { return m_description; }
    bool isActive() const { return m_isActive; }

private:
    QString m_id;
    QString m_name;
    std::optional<QString> m_code;
    ExpenseCategoryType m_type = ExpenseCategoryType::other;
    std::optional<QString> m_description;
    bool m_isActive = true;
};

class RecurringExpenseModel {
public:
    bool operator==(const RecurringExpenseModel &) const = default;

    static RecurringExpenseModel fromJson(const Json &json);

    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }
    qint64 amountCents() const { return m_amountCents; }
    // "USD" when missing or null; an empty text stays empty.
    const QString &currencyCode() const { return m_currencyCode; }
    RecurringExpenseFrequency frequency() const { return m_frequency; }
    const std::optional<ExpenseDate> &startDate() const { return m_startDate; }
    const std::optional<ExpenseDate> &endDate() const { return m_endDate; }
    const std::optional<ExpenseDate> &nextRunAt() const { return m_nextRunAt; }
    const std::optional<QString> &vendorId() const { return m_vendorId; }
    const std::optional<QString> &vendorName() const { return m_vendorName; }
    const std::optional<QString> &categoryId() const { return m_categoryId; }
    const std::optional<QString> &notes() const { return m_notes; }
    bool isActive() const { return m_isActive; }

private:
    QString m_id;
    QString m_name;
    qint64 m_amountCents = 0;
    QString m_currencyCode;
    RecurringExpenseFrequency m_frequency = RecurringExpenseFrequency::monthly;
    std::optional<ExpenseDate> m_startDate;
    std::optional<ExpenseDate> m_endDate;
    std::optional<ExpenseDate> m_nextRunAt;
    std::optional<QString> m_vendorId;
    std::optional<QString> m_vendorName;
    std::optional<QString> m_categoryId;
    std::optional<QString> m_notes;
    bool m_isActive = true;
};

namespace expense_read {

// The lenient readers behind the records, open for their tests.
std::optional<QString> text(const Json &value);
// Unreadable gives `fallback`; amounts beyond the shop's range give the fallback too.
qint64 cents(const Json &value, qint64 fallback = 0);
bool flag(const Json &value);
std::optional<ExpenseDate> date(const Json &value);

} // namespace expense_read

} // namespace kelvra
