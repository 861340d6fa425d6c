#include "features/orders/state/payment_proofs_provider.h"

#include "data/repositories/order_repository.h"
#include "data/repositories/payment_proof_repository.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "session/auth_state.h"
#include "session/entries/payment_proof_provider.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

ProviderOptions paymentProofsEntryOptions(const QString &name)
{
    return ProviderOptions{name, true, {QString::fromLatin1(kStoreScopedTag)}};
}

// Each task holds its repository, so a load ends even when its entry is rebuilt.
QCoro::Task<QList<PaymentProofModel>>
loadPaymentProofs(std::shared_ptr<PaymentProofRepository> repository, QString orderId)
{
    co_return co_await repository->list(std::move(orderId));
}

QCoro::Task<std::optional<OrderModel>>
loadPaymentProofOrder(std::shared_ptr<OrderRepository> repository, QString orderId)
{
    co_return co_await repository->getOrder(std::move(orderId));
}

std::optional<QString> paymentProofText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

const Family<QString, FutureProvider<QList<PaymentProofModel>>> paymentProofsProvider(
    [](Ref &ref, const QString &orderId) {
        return loadPaymentProofs(ref.watch(paymentProofRepositoryProvider), orderId);
    },
    paymentProofsEntryOptions(u"paymentProofsProvider"_s));

const Family<QString, FutureProvider<std::optional<OrderModel>>> proofOrderProvider(
    [](Ref &ref, const QString &orderId) {
        return loadPaymentProofOrder(ref.watch(orderRepositoryProvider), orderId);
    },
    paymentProofsEntryOptions(u"proofOrderProvider"_s));

PaymentProofPerms resolvePaymentProofPerms(const AuthState &auth)
{
    const bool admin = auth.isAdmin();
    return {admin || auth.hasPermission(u"orders:payment_proof"_s),
            admin || auth.hasPermission(u"orders:write"_s)};
}

std::optional<QUrl> openableProofUrl(const std::optional<QString> &fileUrl)
{
    if (!fileUrl)
        return std::nullopt;
    const QUrl url(fileUrl->trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(u"https"_s, Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty())
        return std::nullopt;
    return url;
}

PaymentProofUpload paymentProofUploadFrom(const PaymentProofUploadForm &form)
{
    PaymentProofUpload upload;
    upload.filePath = form.filePath;
    upload.fileName = form.fileName;
    upload.transferReference = paymentProofText(form.transferReference);
    upload.bankAccountTo = paymentProofText(form.bankAccountTo);
    upload.notes = paymentProofText(form.notes);
    // To the cent as typed; anything else is no amount and is left out.
    if (const std::optional<qint64> cents = readTypedDecimal(form.amount, typedMoneyRule()).scaled)
        upload.amount = centsToDouble(*cents);
    if (form.transferDate && form.transferDate->isValid())
        upload.transferDate = QDateTime(*form.transferDate, QTime(0, 0), Qt::UTC);
    return upload;
}

QString proofDateText(const QDateTime &date)
{
    return date.date().toString(Qt::ISODate);
}

} // namespace kelvra
