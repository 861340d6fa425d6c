#include "data/models/payment_proof_model.h"

#include "data/models/record_fields.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

std::optional<QString> proofText(const Json &json, const char *key)
{
    return field::OptionalText::read(json::member(json, key),
                                     u"PaymentProofModel."_s + QLatin1String(key));
}

std::optional<QDateTime> proofDate(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    const QDateTime parsed =
        QDateTime::fromString(json::textOf(value).trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

} // namespace

PaymentProofModel PaymentProofModel::fromJson(const Json &json)
{
    if (!json.is_object())
        record::fail(u"PaymentProofModel"_s, u"expected an object"_s);
    PaymentProofModel proof;
    proof.m_id = IdConverter::fromJson(json::member(json, "id"));
    const Json &status = json::member(json, "verification_status");
    proof.m_verificationStatus = status.is_null() ? u"pending"_s : json::textOf(status);
    proof.m_fileUrl = proofText(json, "file_url");
    proof.m_originalName = proofText(json, "original_name");
    proof.m_mimeType = proofText(json, "mime_type");
    proof.m_transferReference = proofText(json, "transfer_reference");
    proof.m_transferDate = proofDate(json::member(json, "transfer_date"));
    proof.m_bankAccountTo = proofText(json, "bank_account_to");
    proof.m_amountCents = field::OptionalLenientAmount::read(json::member(json, "amount"),
                                                             u"PaymentProofModel.amount"_s);
    proof.m_notes = proofText(json, "notes");
    proof.m_rejectionReason = proofText(json, "rejection_reason");
    return proof;
}

bool PaymentProofModel::isApproved() const
{
    return m_verificationStatus == u"approved"_s;
}

bool PaymentProofModel::isRejected() const
{
    return m_verificationStatus == u"rejected"_s;
}

bool PaymentProofModel::isPdf() const
{
    return m_mimeType == u"application/pdf"_s;
}

bool PaymentProofModel::isImage() const
{
    return m_mimeType && m_mimeType->startsWith(u"image/"_s);
}

} // namespace kelvra
