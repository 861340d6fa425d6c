#include "features/register/state/pos_receipt_actions.h"

#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "session/entries/pos_receipt_service_provider.h"

#include <memory>
#include <utility>

namespace kelvra {

QCoro::Task<std::optional<Json>> savedPosReceiptRequest(ProviderContainer &container,
                                                        QString requestKey)
{
    // Held across the wait: the context may be replaced meanwhile.
    const std::shared_ptr<PosReceiptService> service = container.read(posReceiptServiceProvider);
    co_return co_await service->savedRequest(std::move(requestKey));
}

QCoro::Task<PosReceiptResult> requestPosReceipt(ProviderContainer &container, QString channel,
                                                bool offline, QString orderId, QString recipient,
                                                QString requestKey)
{
    const std::shared_ptr<PosReceiptService> service = container.read(posReceiptServiceProvider);
    const bool online = container.read(isOnlineProvider);
    co_return co_await service->request(std::move(channel), offline, online, std::move(orderId),
                                        std::move(recipient), std::move(requestKey));
}

} // namespace kelvra
