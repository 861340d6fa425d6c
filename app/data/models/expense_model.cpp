#include "data/models/expense_model.h"

#include "data/models/micros_field.h"
#include "data/models/record_format_exception.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

template<class E> struct ExpenseEnumEntry {
    E value;
    const char *api;
    const char *label;
    const char *name;
};

constexpr ExpenseEnumEntry<ExpenseStatus> kExpenseStatuses[] = {
    {ExpenseStatus::draft, "draft", "Draft", "draft"},
    {ExpenseStatus::pendingApproval, "pending_approval", "Pending approval", "pendingApproval"},
    {ExpenseStatus::approved, "approved", "Approved", "approved"},
    {ExpenseStatus::partiallyPaid, "partially_paid", "Partially paid", "partiallyPaid"},
    {ExpenseStatus::paid, "paid", "Paid", "paid"},
    {ExpenseStatus::voided, "void", "Void", "voided"},
};
constexpr ExpenseEnumEntry<ExpensePaymentStatus> kExpensePaymentStatuses[] = {
    {ExpensePaymentStatus::unpaid, "unpaid", "Unpaid", "unpaid"},
    {ExpensePaymentStatus::partial, "partial", "Partial", "partial"},
    {ExpensePaymentStatus::paid, "paid", "Paid", "paid"},
};
constexpr ExpenseEnumEntry<ExpensePaymentMethod> kExpenseMethods[] = {
    {ExpensePaymentMethod::cash, "cash", "Cash", "cash"},
    {ExpensePaymentMethod::bankTransfer, "bank_transfer", "Bank transfer", "bankTransfer"},
    {ExpensePaymentMethod::card, "card", "Card", "card"},
    {ExpensePaymentMethod::cheque, "cheque", "Cheque", "cheque"},
    {ExpensePaymentMethod::other, "other", "Other", "other"},
};
constexpr ExpenseEnumEntry<ExpenseCategoryType> kExpenseCategoryTypes[] = {
    {ExpenseCategoryType::operating, "operating", "Operating", "operating"},
    {ExpenseCategoryType::cogs, "cogs", "COGS", "cogs"},
    {ExpenseCategoryType::payroll, "payroll", "Payroll", "payroll"},
    {ExpenseCategoryType::tax, "tax", "Tax", "tax"},
    {ExpenseCategoryType::financial, "financial", "Financial", "financial"},
    {ExpenseCategoryType::other, "other", "Other", "other"},
};
constexpr ExpenseEnumEntry<RecurringExpenseFrequency> kExpenseFrequencies[] = {
    {RecurringExpenseFrequency::daily, "daily", "Daily", "daily"},
    {RecurringExpenseFrequency::weekly, "weekly", "Weekly", "weekly"},
    {RecurringExpenseFrequency::monthly, "monthly", "Monthly", "monthly"},
    {RecurringExpenseFrequency::quarterly, "quarterly", "Quarterly", "quarterly"},
    {RecurringExpenseFrequency::yearly, "yearly", "Yearly", "yearly"},
};

template<class E, std::size_t N>
const ExpenseEnumEntry<E> &expenseEntryOf(const ExpenseEnumEntry<E> (&table)[N], E v)
{
    return table[static_cast<std::size_t>(v)];
}

template<class E, std::size_t N> QList<E> expenseValuesOf(const ExpenseEnumEntry<E> (&table)[N])
{
    QList<E> out;
    for (const ExpenseEnumEntry<E> &entry : table)
        out << entry.value;
    return out;
}

template<class E, std::size_t N>
std::optional<E> expenseFromApi(const ExpenseEnumEntry<E> (&table)[N],
                                const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    for (const ExpenseEnumEntry<E> &entry : table) {
        if (*text == QLatin1StringView(entry.api))
            return entry.value;
    }
    return std::nullopt;
}

std::optional<double> expenseRealOf(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return json::parseRealText(json::toQString(value).trimmed());
    return std::nullopt;
}

// Unreadable reads one unit; a quantity beyond the shop's range is held at its edge.
qint64 expenseQuantityMilli(const Json &value)
{
    const std::optional<double> quantity = expenseRealOf(value);
    if (!quantity || !std::isfinite(*quantity))
        return 1000;
    const double limit = static_cast<double>(kMaxLineQuantity);
    return std::llround(std::clamp(*quantity, -limit, limit) * 1000.0);
}

// Six decimals, the range and fallbacks of the two readers above.
qint64 expenseQuantityMicros(const Json &value)
{
    const std::optional<double> quantity = expenseRealOf(value);
    if (!quantity || !std::isfinite(*quantity))
        return field::kMicrosPerUnit;
    const double limit = static_cast<double>(kMaxLineQuantity);
    return field::microsOf(std::clamp(*quantity, -limit, limit)).value_or(field::kMicrosPerUnit);
}

qint64 expenseAmountMicros(const Json &value)
{
    const std::optional<double> amount = expenseRealOf(value);
    if (!amount || !std::isfinite(*amount))
        return 0;
    return field::microsOf(*amount).value_or(0);
}

std::optional<QString> expenseNestedNameOf(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (!value.is_object())
        return std::nullopt;
    return expense_read::text(json::member(value, "name"));
}

QString expenseRequiredText(const Json &object, const char *key)
{
    return expense_read::text(json::member(object, key)).value_or(QString());
}

std::optional<QString> expenseOptionalText(const Json &object, const char *key)
{
    return expense_read::text(json::member(object, key));
}

void expenseRequireNumericSortOrder(const Json &object, const QString &record)
{
    const Json &sortOrder = json::member(object, "sort_order");
    if (!sortOrder.is_null() && !sortOrder.is_number())
        throw RecordFormatException(record + u".sort_order: expected a number"_s);
}

ExpensePaymentMethod expenseMethodOr(const Json &value, ExpensePaymentMethod fallback)
{
    return expenseFromApi(kExpenseMethods, value.is_string() ? std::optional(json::toQString(value))
                                                             : std::optional<QString>())
        .value_or(fallback);
}

template<class Record> QList<Record> expenseRecordsOf(const Json &value)
{
    QList<Record> out;
    if (!value.is_array())
        return out;
    for (const Json &element : value) {
        if (element.is_object())
            out << Record::fromJson(element);
    }
    return out;
}

} // namespace

const QList<ExpenseStatus> &allExpenseStatuses()
{
    static const QList<ExpenseStatus> values = expenseValuesOf(kExpenseStatuses);
    return values;
}
const QList<ExpensePaymentStatus> &allExpensePaymentStatuses()
{
    static const QList<ExpensePaymentStatus> values = expenseValuesOf(kExpensePaymentStatuses);
    return values;
}
const QList<ExpensePaymentMethod> &allExpensePaymentMethods()
{
    static const QList<ExpensePaymentMethod> values = expenseValuesOf(kExpenseMethods);
    return values;
}
const QList<ExpenseCategoryType> &allExpenseCategoryTypes()
{
    static const QList<ExpenseCategoryType> values = expenseValuesOf(kExpenseCategoryTypes);
    return values;
}
const QList<RecurringExpenseFrequency> &allRecurringExpenseFrequencies()
{
    static const QList<RecurringExpenseFrequency> values = expenseValuesOf(kExpenseFrequencies);
    return values;
}

#define KELVRA_EXPENSE_ENUM_TEXTS(Type, table)                                                     \
    QString apiText(Type value)                                                                    \
    {                                                                                              \
        return QString::fromLatin1(expenseEntryOf(table, value).api);                              \
    }                                                                                              \
    QString label(Type value)                                                                      \
    {                                                                                              \
        return QString::fromLatin1(expenseEntryOf(table, value).label);                            \
    }                                                                                              \
    QString enumText(Type value)                                                                   \
    {                                                                                              \
        return QStringLiteral(#Type ".") + QString::fromLatin1(expenseEntryOf(table, value).name); \
    }
KELVRA_EXPENSE_ENUM_TEXTS(ExpenseStatus, kExpenseStatuses)
KELVRA_EXPENSE_ENUM_TEXTS(ExpensePaymentStatus, kExpensePaymentStatuses)
KELVRA_EXPENSE_ENUM_TEXTS(ExpensePaymentMethod, kExpenseMethods)
KELVRA_EXPENSE_ENUM_TEXTS(ExpenseCategoryType, kExpenseCategoryTypes)
KELVRA_EXPENSE_ENUM_TEXTS(RecurringExpenseFrequency, kExpenseFrequencies)
#undef KELVRA_EXPENSE_ENUM_TEXTS

std::optional<ExpenseStatus> expenseStatusFromApi(const std::optional<QString> &text)
{
    return expenseFromApi(kExpenseStatuses, text);
}

ExpenseCategoryType expenseCategoryTypeFromApi(const std::optional<QString> &text)
{
    return expenseFromApi(kExpenseCategoryTypes, text).value_or(ExpenseCategoryType::other);
}

namespace expense_read {

std::optional<QString> text(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_string())
        return json::toQString(value);
    return json::textOf(value);
}

qint64 cents(const Json &value, qint64 fallback)
{
    const std::optional<double> amount = expenseRealOf(value);
    if (!amount || !std::isfinite(*amount) || !isMoneyInRange(*amount))
        return fallback;
    return toCents(*amount);
}

bool flag(const Json &value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0.0;
    if (value.is_string()) {
        const QString lower = json::toQString(value).toLower();
        return lower == "true"_L1 || lower == "1"_L1 || lower == "yes"_L1;
    }
    return true;
}

std::optional<ExpenseDate> date(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    QString text = json::toQString(value);
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression dayOnly(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
    if (dayOnly.match(text).hasMatch()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid())
            return std::nullopt;
        return ExpenseDate{QDateTime(day, QTime(0, 0)), true};
    }
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(text, Qt::ISODate);
    if (!moment.isValid())
        return std::nullopt;
    if (moment.timeSpec() != Qt::LocalTime)
        moment = moment.toUTC();
    return ExpenseDate{moment, false};
}

} // namespace expense_read

ExpenseItemModel ExpenseItemModel::fromJson(const Json &json)
{
    expenseRequireNumericSortOrder(json, u"ExpenseItemModel"_s);
    ExpenseItemModel item;
    item.m_id = expenseRequiredText(json, "id");
    item.m_categoryId = expenseOptionalText(json, "category_id");
    item.m_description = expenseRequiredText(json, "description");
    item.m_quantityMilli = expenseQuantityMilli(json::member(json, "quantity"));
    item.m_unitAmountCents = expense_read::cents(json::member(json, "unit_amount"));
    item.m_quantityMicros = expenseQuantityMicros(json::member(json, "quantity"));
    item.m_unitAmountMicros = expenseAmountMicros(json::member(json, "unit_amount"));
    item.m_taxAmountCents = expense_read::cents(json::member(json, "tax_amount"));
    item.m_lineTotalCents = expense_read::cents(json::member(json, "line_total"));
    return item;
}

ExpensePaymentModel ExpensePaymentModel::fromJson(const Json &json)
{
    ExpensePaymentModel payment;
    payment.m_id = expenseRequiredText(json, "id");
    payment.m_amountCents = expense_read::cents(json::member(json, "amount"));
    payment.m_paymentMethod =
        expenseMethodOr(json::member(json, "payment_method"), ExpensePaymentMethod::other);
    payment.m_paidOn = expense_read::date(json::member(json, "paid_on"));
    payment.m_reference = expenseOptionalText(json, "reference");
    payment.m_reversedAt = expense_read::date(json::member(json, "reversed_at"));
    return payment;
}

ExpenseModel ExpenseModel::fromJson(const Json &json)
{
    ExpenseModel expense;
    expense.m_id = expenseRequiredText(json, "id");
    expense.m_expenseNumber = expenseRequiredText(json, "expense_number");
    const std::optional<QString> status = expenseOptionalText(json, "status");
    expense.m_status = status ? expenseStatusFromApi(status) : ExpenseStatus::draft;
    expense.m_statusText = status.value_or(apiText(ExpenseStatus::draft));
    const QString paymentStatus = json::member(json, "payment_status").is_string()
                                      ? json::toQString(json::member(json, "payment_status"))
                                      : QString();
    expense.m_paymentStatus = expenseFromApi(kExpensePaymentStatuses,
                                             paymentStatus.isEmpty() ? std::optional<QString>()
                                                                     : std::optional(paymentStatus))
                                  .value_or(ExpensePaymentStatus::unpaid);
    expense.m_expenseDate = expense_read::date(json::member(json, "expense_date"));
    expense.m_dueDate = expense_read::date(json::member(json, "due_date"));
    expense.m_vendorId = expenseOptionalText(json, "vendor_id");
    expense.m_vendorName = expenseNestedNameOf(json, "vendor");
    expense.m_categoryId = expenseOptionalText(json, "category_id");
    expense.m_categoryName = expenseNestedNameOf(json, "category");
    expense.m_locationId = expenseOptionalText(json, "location_id");
    expense.m_locationName = expenseNestedNameOf(json, "location");
    expense.m_currencyCode = expenseOptionalText(json, "currency_code");
    expense.m_subtotalCents = expense_read::cents(json::member(json, "subtotal"));
    expense.m_taxTotalCents = expense_read::cents(json::member(json, "tax_total"));
    expense.m_totalCents = expense_read::cents(json::member(json, "total"));
    expense.m_paidAmountCents = expense_read::cents(json::member(json, "paid_amount"));
    expense.m_balanceDueCents = expense_read::cents(json::member(json, "balance_due"));
    const Json &method = json::member(json, "payment_method");
    if (!method.is_null())
        expense.m_paymentMethod = expenseMethodOr(method, ExpensePaymentMethod::other);
    expense.m_reference = expenseOptionalText(json, "reference");
    expense.m_notes = expenseOptionalText(json, "notes");
    expense.m_creatorName = expenseNestedNameOf(json, "creator");
    expense.m_approverName = expenseNestedNameOf(json, "approver");
    expense.m_approvedAt = expense_read::date(json::member(json, "approved_at"));
    expense.m_voidReason = expenseOptionalText(json, "void_reason");
    expense.m_items = expenseRecordsOf<ExpenseItemModel>(json::member(json, "items"));
    expense.m_payments = expenseRecordsOf<ExpensePaymentModel>(json::member(json, "payments"));
    return expense;
}

QString ExpenseModel::statusLabel() const
{
    return m_status ? label(*m_status) : m_statusText;
}

QString ExpenseModel::currencyOr(const QString &fallback) const
{
    return m_currencyCode && !m_currencyCode->isEmpty() ? *m_currencyCode : fallback;
}

Money ExpenseModel::total(const QString &fallbackCurrency) const
{
    return Money::fromCents(m_totalCents, currencyOr(fallbackCurrency));
}

Money ExpenseModel::balanceDue(const QString &fallbackCurrency) const
{
    return Money::fromCents(m_balanceDueCents, currencyOr(fallbackCurrency));
}

bool ExpenseModel::isOverdue(const QDateTime &now) const
{
    if (!m_dueDate || m_paymentStatus == ExpensePaymentStatus::paid ||
        m_status == ExpenseStatus::voided)
        return false;
    if (m_dueDate->dayOnly)
        return m_dueDate->moment.date() < now.toLocalTime().date();
    return m_dueDate->moment < now;
}

VendorModel VendorModel::fromJson(const Json &json)
{
    VendorModel vendor;
    vendor.m_id = expenseRequiredText(json, "id");
    vendor.m_name = expenseRequiredText(json, "name");
    vendor.m_displayName = expenseOptionalText(json, "display_name");
    vendor.m_email = expenseOptionalText(json, "email");
    vendor.m_phone = expenseOptionalText(json, "phone");
    vendor.m_taxNumber = expenseOptionalText(json, "tax_number");
    vendor.m_notes = expenseOptionalText(json, "notes");
    vendor.m_isActive = expense_read::flag(json::member(json, "is_active"));
    return vendor;
}

QString VendorModel::displayLabel() const
{
    return m_displayName && !m_displayName->isEmpty() ? *m_displayName : m_name;
}

ExpenseCategoryModel ExpenseCategoryModel::fromJson(const Json &json)
{
    expenseRequireNumericSortOrder(json, u"ExpenseCategoryModel"_s);
    ExpenseCategoryModel category;
    category.m_id = expenseRequiredText(json, "id");
    category.m_name = expenseRequiredText(json, "name");
    category.m_code = expenseOptionalText(json, "code");
    category.m_type = expenseCategoryTypeFromApi(expenseOptionalText(json, "type"));
    category.m_description = expenseOptionalText(json, "description");
    category.m_isActive = expense_read::flag(json::member(json, "is_active"));
    return category;
}

RecurringExpenseModel RecurringExpenseModel::fromJson(const Json &json)
{
    RecurringExpenseModel recurring;
    recurring.m_id = expenseRequiredText(json, "id");
    recurring.m_name = expenseRequiredText(json, "name");
    recurring.m_amountCents = expense_read::cents(json::member(json, "amount"));
    recurring.m_currencyCode = expenseOptionalText(json, "currency_code").value_or(u"USD"_s);
    recurring.m_frequency =
        expenseFromApi(kExpenseFrequencies, expenseOptionalText(json, "frequency"))
            .value_or(RecurringExpenseFrequency::monthly);
    recurring.m_startDate = expense_read::date(json::member(json, "start_date"));
    recurring.m_endDate = expense_read::date(json::member(json, "end_date"));
    recurring.m_nextRunAt = expense_read::date(json::member(json, "next_run_at"));
    recurring.m_vendorId = expenseOptionalText(json, "vendor_id");
    recurring.m_vendorName = expenseNestedNameOf(json, "vendor");
    recurring.m_categoryId = expenseOptionalText(json, "category_id");
    recurring.m_notes = expenseOptionalText(json, "notes");
    recurring.m_isActive = expense_read::flag(json::member(json, "is_active"));
    return recurring;
}

} // namespace kelvra
