#include "data/repositories/customer_credit.h"

#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

#include <cmath>

namespace kelvra {

namespace {

// Money: a number, or a text holding one; anything else 0.
double customerCreditAmount(const Json &object, std::string_view key)
{
    return DoubleConverter::fromJson(json::member(object, key));
}

// The value's text form ("" when missing); a number 17 gives "17".
QString customerCreditText(const Json &object, std::string_view key)
{
    return IdConverter::fromJson(json::member(object, key));
}

std::optional<QString> customerCreditOptionalText(const Json &object, std::string_view key)
{
    return NullableIdConverter::fromJson(json::member(object, key));
}

std::optional<QDateTime> customerCreditDate(const Json &object, std::string_view key)
{
    const QDateTime parsed =
        QDateTime::fromString(customerCreditText(object, key), Qt::ISODateWithMs);
    return parsed.isValid() ? std::optional<QDateTime>(parsed) : std::nullopt;
}

// Absent or null is empty; a list keeps its object elements; anything else fails.
template<typename R>
QList<R> customerCreditObjects(const Json &object, std::string_view key, const char *where)
{
    QList<R> out;
    const Json &value = json::member(object, key);
    if (value.is_null())
        return out;
    if (!value.is_array())
        record::fail(QLatin1String(where), QStringLiteral("expected a list"));
    for (const Json &element : value) {
        if (element.is_object())
            out << R::fromJson(element);
    }
    return out;
}

// Absent or null is an empty object; anything but an object fails.
const Json &customerCreditSection(const Json &object, std::string_view key, const char *where)
{
    static const Json empty = Json::object();
    const Json &value = json::member(object, key);
    if (value.is_null())
        return empty;
    if (!value.is_object())
        record::fail(QLatin1String(where), QStringLiteral("expected an object"));
    return value;
}

} // namespace

CustomerCreditOrder CustomerCreditOrder::fromJson(const Json &json)
{
    return CustomerCreditOrder(Fields{
        .id = customerCreditText(json, "id"),
        .orderNumber = customerCreditText(json, "order_number"),
        .total = customerCreditAmount(json, "total"),
        .createdAt = customerCreditDate(json, "created_at"),
    });
}

CustomerCreditRepaymentRecord CustomerCreditRepaymentRecord::fromJson(const Json &json)
{
    return CustomerCreditRepaymentRecord(Fields{
        .id = customerCreditText(json, "id"),
        .amount = customerCreditAmount(json, "amount"),
        .paymentMethod =
            customerCreditOptionalText(json, "payment_method").value_or(QStringLiteral("cash")),
        .reference = customerCreditOptionalText(json, "reference"),
        .note = customerCreditOptionalText(json, "note"),
        .createdAt = customerCreditDate(json, "created_at"),
    });
}

CustomerCreditSummary CustomerCreditSummary::fromJson(const Json &json)
{
    return CustomerCreditSummary(Fields{
        .creditLimit = customerCreditAmount(json, "credit_limit"),
        .creditUsed = customerCreditAmount(json, "credit_used"),
        .availableCredit = customerCreditAmount(json, "available_credit"),
        .onCreditOrders = customerCreditObjects<CustomerCreditOrder>(
            json, "on_credit_orders", "CustomerCreditSummary.on_credit_orders"),
        .repayments = customerCreditObjects<CustomerCreditRepaymentRecord>(
            json, "repayments", "CustomerCreditSummary.repayments"),
    });
}

CustomerCreditStatementTransaction CustomerCreditStatementTransaction::fromJson(const Json &json)
{
    return CustomerCreditStatementTransaction(Fields{
        .date = customerCreditDate(json, "date"),
        .type = customerCreditText(json, "type"),
        .reference = customerCreditText(json, "reference"),
        .description = customerCreditText(json, "description"),
        .debit = customerCreditAmount(json, "debit"),
        .credit = customerCreditAmount(json, "credit"),
        .runningBalance = customerCreditAmount(json, "running_balance"),
    });
}

CustomerCreditStatement CustomerCreditStatement::fromJson(const Json &json)
{
    const Json &period = customerCreditSection(json, "period", "CustomerCreditStatement.period");
    const Json &totals = customerCreditSection(json, "totals", "CustomerCreditStatement.totals");
    return CustomerCreditStatement(Fields{
        .periodStart = customerCreditDate(period, "from"),
        .periodEnd = customerCreditDate(period, "to"),
        .openingBalance = customerCreditAmount(json, "opening_balance"),
        .closingBalance = customerCreditAmount(json, "closing_balance"),
        .totalDebit = customerCreditAmount(totals, "debit"),
        .totalCredit = customerCreditAmount(totals, "credit"),
        .transactions = customerCreditObjects<CustomerCreditStatementTransaction>(
            json, "transactions", "CustomerCreditStatement.transactions"),
    });
}

KELVRA_DEFINE_RECORD_COPY(CustomerCreditOrder, KELVRA_CUSTOMER_CREDIT_ORDER_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(CustomerCreditOrder, KELVRA_CUSTOMER_CREDIT_ORDER_FIELDS)
KELVRA_DEFINE_RECORD_COPY(CustomerCreditRepaymentRecord, KELVRA_CUSTOMER_CREDIT_REPAYMENT_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(CustomerCreditRepaymentRecord, KELVRA_CUSTOMER_CREDIT_REPAYMENT_FIELDS)
KELVRA_DEFINE_RECORD_COPY(CustomerCreditSummary, KELVRA_CUSTOMER_CREDIT_SUMMARY_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(CustomerCreditSummary, KELVRA_CUSTOMER_CREDIT_SUMMARY_FIELDS)
KELVRA_DEFINE_RECORD_COPY(CustomerCreditStatementTransaction,
                          KELVRA_CUSTOMER_CREDIT_STATEMENT_LINE_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(CustomerCreditStatementTransaction,
                           KELVRA_CUSTOMER_CREDIT_STATEMENT_LINE_FIELDS)
KELVRA_DEFINE_RECORD_COPY(CustomerCreditStatement, KELVRA_CUSTOMER_CREDIT_STATEMENT_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(CustomerCreditStatement, KELVRA_CUSTOMER_CREDIT_STATEMENT_FIELDS)

std::optional<CreditRepaymentFormData> checkCreditRepaymentForm(const QString &amountText,
                                                                const QString &paymentMethod,
                                                                const QString &reference,
                                                                const QString &note)
{
    const std::optional<qint64> cents = readTypedDecimal(amountText, typedMoneyRule()).scaled;
    if (!cents || *cents <= 0)
        return std::nullopt;
    return CreditRepaymentFormData{.amount = centsToDouble(*cents),
                                   .paymentMethod = paymentMethod,
                                   .reference = reference.trimmed(),
                                   .note = note.trimmed()};
}

} // namespace kelvra
