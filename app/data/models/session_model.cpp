#include "data/models/session_model.h"

#include "foundation/utils/json.h"

namespace kelvra {

KELVRA_DEFINE_RECORD_COPY(SessionStaffRef, KELVRA_SESSION_STAFF_REF_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(SessionStaffRef, KELVRA_SESSION_STAFF_REF_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(SessionStaffRef, KELVRA_SESSION_STAFF_REF_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(SessionStaffRef, KELVRA_SESSION_STAFF_REF_FIELDS)

KELVRA_DEFINE_RECORD_COPY(SessionLocationRef, KELVRA_SESSION_LOCATION_REF_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(SessionLocationRef, KELVRA_SESSION_LOCATION_REF_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(SessionLocationRef, KELVRA_SESSION_LOCATION_REF_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(SessionLocationRef, KELVRA_SESSION_LOCATION_REF_FIELDS)

KELVRA_DEFINE_RECORD_COPY(CashMovement, KELVRA_CASH_MOVEMENT_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(CashMovement, KELVRA_CASH_MOVEMENT_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(CashMovement, KELVRA_CASH_MOVEMENT_FIELDS)

CashMovement CashMovement::fromJson(const Json &json)
{
    const QString where = QStringLiteral("CashMovement.");
    if (!json.is_object())
        record::fail(QStringLiteral("CashMovement"), QStringLiteral("expected an object"));
    Fields fields;
    KELVRA_CASH_MOVEMENT_FIELDS(KELVRA_RECORD_READ)
    const Json &notes = json::member(json, "notes");
    if (!notes.is_null())
        fields.note = field::OptionalText::read(notes, where + QStringLiteral("notes"));
    return CashMovement(std::move(fields));
}

bool CashMovement::isCashIn() const
{
    return m_fields.type == QLatin1String("cash_in") || m_fields.type == QLatin1String("in");
}
bool CashMovement::isCashOut() const
{
    return m_fields.type == QLatin1String("cash_out") || m_fields.type == QLatin1String("out");
}
bool CashMovement::isSale() const
{
    return m_fields.type == QLatin1String("sale");
}
bool CashMovement::isRefund() const
{
    return m_fields.type == QLatin1String("refund");
}
bool CashMovement::isTip() const
{
    return m_fields.type == QLatin1String("tip");
}

KELVRA_DEFINE_RECORD_COPY(SessionTotals, KELVRA_SESSION_TOTALS_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(SessionTotals, KELVRA_SESSION_TOTALS_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(SessionTotals, KELVRA_SESSION_TOTALS_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(SessionTotals, KELVRA_SESSION_TOTALS_FIELDS)

KELVRA_DEFINE_RECORD_COPY(SessionPaymentBreakdown, KELVRA_SESSION_PAYMENT_BREAKDOWN_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(SessionPaymentBreakdown, KELVRA_SESSION_PAYMENT_BREAKDOWN_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(SessionPaymentBreakdown, KELVRA_SESSION_PAYMENT_BREAKDOWN_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(SessionPaymentBreakdown, KELVRA_SESSION_PAYMENT_BREAKDOWN_FIELDS)

KELVRA_DEFINE_RECORD_COPY(CashReconciliation, KELVRA_CASH_RECONCILIATION_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(CashReconciliation, KELVRA_CASH_RECONCILIATION_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(CashReconciliation, KELVRA_CASH_RECONCILIATION_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(CashReconciliation, KELVRA_CASH_RECONCILIATION_FIELDS)

KELVRA_DEFINE_RECORD_COPY(SessionSummary, KELVRA_SESSION_SUMMARY_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(SessionSummary, KELVRA_SESSION_SUMMARY_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(SessionSummary, KELVRA_SESSION_SUMMARY_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(SessionSummary, KELVRA_SESSION_SUMMARY_FIELDS)

KELVRA_DEFINE_RECORD_COPY(SessionModel, KELVRA_SESSION_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(SessionModel, KELVRA_SESSION_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(SessionModel, KELVRA_SESSION_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(SessionModel, KELVRA_SESSION_MODEL_FIELDS)

bool SessionModel::isOfflineId(const QString &id)
{
    return id.startsWith(QLatin1String(kOfflineIdPrefix));
}

bool SessionModel::isOpen() const
{
    return m_fields.status == QLatin1String("open");
}

std::int64_t SessionModel::openingFloatCents() const
{
    if (m_fields.openingFloatAmountCents)
        return *m_fields.openingFloatAmountCents;
    // The opening balance text, read as the lenient amount kind reads one.
    return field::OptionalLenientAmount::read(Json(m_fields.openingBalance.toStdString()),
                                              QStringLiteral("SessionModel.opening_balance"))
        .value_or(0);
}

std::int64_t SessionModel::currentBalanceValueCents() const
{
    if (m_fields.expectedCashCents)
        return *m_fields.expectedCashCents;
    if (m_fields.currentBalanceCents)
        return *m_fields.currentBalanceCents;
    return openingFloatCents();
}

} // namespace kelvra
