#include "session/entries/payment_proof_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

using namespace Qt::StringLiterals;

namespace kelvra {

const Provider<std::shared_ptr<PaymentProofApi>> paymentProofApiProvider(
    [](Ref &ref) { return std::make_shared<PaymentProofApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"paymentProofApiProvider"_s});

const Provider<std::shared_ptr<PaymentProofRepository>> paymentProofRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<PaymentProofRepository>(ref.watch(paymentProofApiProvider));
    },
    ProviderOptions{
        u"paymentProofRepositoryProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
