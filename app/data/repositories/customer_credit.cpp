#include "data/repositories/customer_credit.h"

namespace kelvra {

namespace {

// Money: a number, or a text holding one; anything else 0.
double creditAmount(const Json &object, std::string_view key)
{
    return DoubleConverter::fromJson(json::member(object, key));
}

// The value's text form ("" when missing); a number 17 gives "17".
QString creditText(const Json &object, std::string_view key)
{
    return IdConverter::fromJson(json::member(object, key));
}

std::optional<QString> creditOptionalText(const Json &object, std::string_view key)
{
    return NullableIdConverter::fromJson(json::member(object, key));
}

std::optional<QDateTime> creditDate(const Json &object, std::string_view key)
{
    const QDateTime parsed = QDateTime::fromString(creditText(object, key), Qt::ISODateWithMs);
    return parsed.isValid() ? std::optional<QDateTime>(parsed) : std::nullopt;
}

// Absent or null is empty; a list keeps its object elements; anything else fails.
template<typename R> QList<R> creditObjects(const Json &object, std::string_view key,
                                            const char *where)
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
const Json &creditSection(const Json &object, std::string_view key, const char *where)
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
        .id = creditText(json, "id"),
        .orderNumber = creditText(json, "order_number"),
        .total = creditAmount(json, "total"),
        .createdAt = creditDate(json, "created_at"),
    });
}

CustomerCreditRepaymentRecord CustomerCreditRepaymentRecord::fromJson(const Json &json)
{
    return CustomerCreditRepaymentRecord(Fields{
        .id = creditText(json, "id"),
        .amount = creditAmount(json, "amount"),
        .paymentMethod = creditOptionalText(json, "payment_method").value_or(QStringLiteral("cash")),
        .reference = creditOptionalText(json, "reference"),
        .note = creditOptionalText(json, "note"),
        .createdAt = creditDate(json, "created_at"),
    });
}

CustomerCreditSummary CustomerCreditSummary::fromJson(const Json &json)
{
    return CustomerCreditSummary(Fields{
        .creditLimit = creditAmount(json, "credit_limit"),
        .creditUsed = creditAmount(json, "credit_used"),
        .availableCredit = creditAmount(json, "available_credit"),
        .onCreditOrders = creditObjects<CustomerCreditOrder>(
            json, "on_credit_orders", "CustomerCreditSummary.on_credit_orders"),
        .repayments = creditObjects<CustomerCreditRepaymentRecord>(
            json, "repayments", "CustomerCreditSummary.repayments"),
    });
}

CustomerCreditStatementTransaction CustomerCreditStatementTransaction::fromJson(const Json &json)
{
    return CustomerCreditStatementTransaction(Fields{
        .date = creditDate(json, "date"),
        .type = creditText(json, "type"),
        .reference = creditText(json, "reference"),
        .description = creditText(json, "description"),
        .debit = creditAmount(json, "debit"),
        .credit = creditAmount(json, "credit"),
        .runningBalance = creditAmount(json, "running_balance"),
    });
}

CustomerCreditStatement CustomerCreditStatement::fromJson(const Json &json)
{
    const Json &period = creditSection(json, "period", "CustomerCreditStatement.period");
    const Json &totals = creditSection(json, "totals", "CustomerCreditStatement.totals");
    return CustomerCreditStatement(Fields{
        .periodStart = creditDate(period, "from"),
        .periodEnd = creditDate(period, "to"),
        .openingBalance = creditAmount(json, "opening_balance"),
        .closingBalance = creditAmount(json, "closing_balance"),
        .totalDebit = creditAmount(totals, "debit"),
        .totalCredit = creditAmount(totals, "credit"),
        .transactions = creditObjects<CustomerCreditStatementTransaction>(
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

} // namespace kelvra
