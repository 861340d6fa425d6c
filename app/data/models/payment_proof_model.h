#pragma once
// A file (a picture or a PDF of a bank-transfer receipt) attached to an order as evidence
// that the customer paid, with the transfer's details. Read from the server only.

#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

class PaymentProofModel {
public:
    // A value of another kind under a text key fails the read (RecordFormatException).
    static PaymentProofModel fromJson(const Json &json);

    const QString &id() const { return m_id; }
    // "pending" until reviewed, then "approved" or "rejected".
    const QString &verificationStatus() const { return m_verificationStatus; }
    const std::optional<QString> &fileUrl() const { return m_fileUrl; }
    const std::optional<QString> &originalName() const { return m_originalName; }
    const std::optional<QString> &mimeType() const { return m_mimeType; }
    const std::optional<QString> &transferReference() const { return m_transferReference; }
    const std::optional<QDateTime> &transferDate() const { return m_transferDate; }
    const std::optional<QString> &bankAccountTo() const { return m_bankAccountTo; }
    // Whole cents; absent when the server sent none or no readable number.
    const std::optional<std::int64_t> &amountCents() const { return m_amountCents; }
    const std::optional<QString> &notes() const { return m_notes; }
    const std::optional<QString> &rejectionReason() const { return m_rejectionReason; }

    bool isApproved() const;
    bool isRejected() const;
    bool isPdf() const;
    bool isImage() const;

private:
    PaymentProofModel() = default;

    QString m_id;
    QString m_verificationStatus;
    std::optional<QString> m_fileUrl;
    std::optional<QString> m_originalName;
    std::optional<QString> m_mimeType;
    std::optional<QString> m_transferReference;
    std::optional<QDateTime> m_transferDate;
    std::optional<QString> m_bankAccountTo;
    std::optional<std::int64_t> m_amountCents;
    std::optional<QString> m_notes;
    std::optional<QString> m_rejectionReason;
};

} // namespace kelvra
