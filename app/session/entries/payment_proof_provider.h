#pragma once
// The payment proof client and repository. The repository belongs to the signed-in store
// (kStoreScopedTag): the clear-all discards it.

#include "data/api/endpoints/payment_proof_api.h"
#include "data/repositories/payment_proof_repository.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

extern const Provider<std::shared_ptr<PaymentProofApi>> paymentProofApiProvider;
extern const Provider<std::shared_ptr<PaymentProofRepository>> paymentProofRepositoryProvider;

} // namespace kelvra
