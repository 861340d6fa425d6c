#include "data/models/quotation_model.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

struct QuotationStatusEntry {
    QuotationStatus status;
    const char *wire;
    const char *label;
    const char *name;
};

// Index order is the status order.
constexpr QuotationStatusEntry kQuotationStatusEntries[kQuotationStatusCount] = {
    {QuotationStatus::draft, "draft", "Draft", "draft"},
    {QuotationStatus::pendingApproval, "pending_approval", "Pending approval", "pendingApproval"},
    {QuotationStatus::approved, "approved", "Approved", "approved"},
    {QuotationStatus::sent, "sent", "Sent", "sent"},
    {QuotationStatus::viewed, "viewed", "Viewed", "viewed"},
    {QuotationStatus::accepted, "accepted", "Accepted", "accepted"},
    {QuotationStatus::declined, "declined", "Declined", "declined"},
    {QuotationStatus::partiallyConverted, "partially_converted", "Partially converted",
     "partiallyConverted"},
    {QuotationStatus::converted, "converted", "Converted", "converted"},
    {QuotationStatus::expired, "expired", "Expired", "expired"},
    {QuotationStatus::cancelled, "cancelled", "Cancelled", "cancelled"},
};

const QuotationStatusEntry &quotationStatusEntry(QuotationStatus status)
{
    return kQuotationStatusEntries[static_cast<int>(status)];
}

} // namespace

const QList<QuotationStatus> &allQuotationStatuses()
{
    static const QList<QuotationStatus> statuses = [] {
        QList<QuotationStatus> out;
        for (const QuotationStatusEntry &entry : kQuotationStatusEntries)
            out << entry.status;
        return out;
    }();
    return statuses;
}

QString quotationStatusWireText(QuotationStatus status)
{
    return QString::fromLatin1(quotationStatusEntry(status).wire);
}

std::optional<QuotationStatus> quotationStatusFromWire(const QString &text)
{
    for (const QuotationStatusEntry &entry : kQuotationStatusEntries) {
        if (text == QLatin1StringView(entry.wire))
            return entry.status;
    }
    return std::nullopt;
}

QString quotationStatusLabel(QuotationStatus status)
{
    return QString::fromLatin1(quotationStatusEntry(status).label);
}

QString enumText(QuotationStatus status)
{
    return u"QuotationStatus."_s + QString::fromLatin1(quotationStatusEntry(status).name);
}

namespace field {

QuotationStatus QuotationStatusKind::read(const Json &value, const QString &where)
{
    QStringList supported;
    for (const QuotationStatusEntry &entry : kQuotationStatusEntries)
        supported << QString::fromLatin1(entry.wire);
    if (!value.is_string())
        record::fail(where, u"expected one of "_s + supported.join(u", "_s));
    const QString text = QString::fromStdString(value.get<std::string>());
    const std::optional<QuotationStatus> status = quotationStatusFromWire(text);
    if (!status)
        record::fail(where, u"unknown status \""_s + text + u"\", expected one of "_s +
                                supported.join(u", "_s));
    return *status;
}

Json QuotationStatusKind::write(QuotationStatus value)
{
    return quotationStatusWireText(value).toStdString();
}

std::optional<Json> OptionalJsonArray::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_array())
        record::fail(where, u"expected a list"_s);
    return value;
}

} // namespace field

KELVRA_DEFINE_RECORD_COPY(QuotationItemModel, KELVRA_QUOTATION_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(QuotationItemModel, KELVRA_QUOTATION_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(QuotationItemModel, KELVRA_QUOTATION_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(QuotationItemModel, KELVRA_QUOTATION_ITEM_FIELDS)

KELVRA_DEFINE_RECORD_COPY(QuotationModel, KELVRA_QUOTATION_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(QuotationModel, KELVRA_QUOTATION_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(QuotationModel, KELVRA_QUOTATION_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(QuotationModel, KELVRA_QUOTATION_FIELDS)

bool QuotationModel::canBeDeleted() const
{
    const QuotationStatus current = status();
    return current != QuotationStatus::converted && current != QuotationStatus::partiallyConverted;
}

} // namespace kelvra
