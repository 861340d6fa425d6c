#include "features/transfers/state/transfer_capture_provider.h"

#include "foundation/state/ref.h"
#include "services/transfer_capture_service.h"
#include "storage/secure_storage_provider.h"

namespace kelvra {

const Provider<std::shared_ptr<TransferCaptureService>> transferCaptureServiceProvider(
    [](Ref &ref) {
        auto service = std::make_shared<TransferCaptureService>(ref.watch(secureStorageProvider));
        ref.onDispose([service] { service->dispose(); });
        return service;
    },
    ProviderOptions{QStringLiteral("transferCaptureServiceProvider")});

} // namespace kelvra
