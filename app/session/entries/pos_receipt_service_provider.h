#pragma once
// The e-receipt service of the signed-in register context: made again whenever the selected
// store, the staff member, the account user or the backend kind changes.

#include "foundation/state/provider.h"
#include "services/pos_receipt_service.h"

#include <memory>

namespace kelvra {

class AuthState;

// The context of a session: the selected store's id ("" without one) and the actor
// "<user id>:<staff id>", the user being the account user, else the platform user.
PosReceiptContext posReceiptContextOf(const AuthState &auth);

extern const Provider<std::shared_ptr<PosReceiptService>> posReceiptServiceProvider;

} // namespace kelvra
