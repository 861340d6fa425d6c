#pragma once
// The payment proofs of one order as the review screen watches them, who may upload or review
// them, which of their file links may be opened, and the upload the screen's form asks for.
// The per-order entries are made when first watched and dropped when nothing watches them,
// so each opening loads afresh; they belong to the signed-in store (kStoreScopedTag).

#include "data/api/endpoints/payment_proof_api.h"
#include "data/models/order_model.h"
#include "data/models/payment_proof_model.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace kelvra {

class AuthState;

extern const Family<QString, FutureProvider<QList<PaymentProofModel>>> paymentProofsProvider;
// None when the server answers without an order.
extern const Family<QString, FutureProvider<std::optional<OrderModel>>> proofOrderProvider;

struct PaymentProofPerms {
    bool canUpload = false; // "orders:payment_proof"
    bool canReview = false; // "orders:write": approve, reject, delete
};
PaymentProofPerms resolvePaymentProofPerms(const AuthState &auth);

// A proof's file opens only over https with a host: a server-given file:, http: or custom
// address is never handed to the system.
std::optional<QUrl> openableProofUrl(const std::optional<QString> &fileUrl);
inline constexpr const char *kProofLinkRefusedText = "This file link cannot be opened.";

// What the upload form holds when the user confirms it.
struct PaymentProofUploadForm {
    QString filePath;
    QString fileName;
    QString transferReference;
    QString bankAccountTo;
    QString amount;
    QString notes;
    std::optional<QDate> transferDate;
};
// Texts trimmed and left out when empty; an amount that is not a number is left out.
PaymentProofUpload paymentProofUploadFrom(const PaymentProofUploadForm &form);

// "2024-03-05" of the date as the record holds it.
QString proofDateText(const QDateTime &date);

} // namespace kelvra
