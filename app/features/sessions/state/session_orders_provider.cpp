#include "features/sessions/state/session_orders_provider.h"

#include "data/repositories/order_repository.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

namespace kelvra {

const Family<QString, FutureProvider<QList<OrderModel>>> sessionOrdersProvider(
    [](Ref &ref, QString sessionId) -> QCoro::Task<QList<OrderModel>> {
        auto repository = ref.watch(orderRepositoryProvider);
        OrderListFilters filters;
        filters.page = 1;
        filters.posSessionId = sessionId;
        auto orders = repository->getOrders(kSessionOrdersPageSize, filters);
        co_return co_await std::move(orders);
    },
    ProviderOptions{QStringLiteral("sessionOrdersProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
