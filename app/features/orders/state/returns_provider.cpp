#include "features/orders/state/returns_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The repository is held by the task, so the load completes even if its entry is rebuilt.
QCoro::Task<QList<ReturnRequestModel>>
loadOrderReturns(std::shared_ptr<ReturnsRepository> repository, QString orderId)
{
    const PaginatedResult<ReturnRequestModel> page = co_await repository->list(std::move(orderId));
    co_return page.data();
}

} // namespace

const Provider<std::shared_ptr<ReturnsApi>> returnsApiProvider(
    [](Ref &ref) { return std::make_shared<ReturnsApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"returnsApiProvider"_s});

const Provider<std::shared_ptr<ReturnsRepository>> returnsRepositoryProvider(
    [](Ref &ref) { return std::make_shared<ReturnsRepository>(ref.watch(returnsApiProvider)); },
    ProviderOptions{u"returnsRepositoryProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

const Family<QString, FutureProvider<QList<ReturnRequestModel>>> orderReturnsProvider(
    [](Ref &ref, const QString &orderId) {
        return loadOrderReturns(ref.watch(returnsRepositoryProvider), orderId);
    },
    ProviderOptions{u"orderReturnsProvider"_s, true, {QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
