#pragma once
// The bank-transfer monitor's calls and repository for the selected store: over the
// restaurant backend's client for a restaurant store, the retail one otherwise. Rebuilt only
// when the selected store's backend kind changes.

#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class TransferMonitorApi;
class TransferMonitorRepository;

extern const Provider<std::shared_ptr<TransferMonitorApi>> transferMonitorApiProvider;
extern const Provider<std::shared_ptr<TransferMonitorRepository>> transferMonitorRepositoryProvider;

} // namespace kelvra
