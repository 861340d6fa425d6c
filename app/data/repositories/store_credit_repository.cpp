#include "data/repositories/store_credit_repository.h"

#include "data/api/endpoints/pos_api.h"
#include "data/repositories/gift_card_repository.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

using namespace Qt::StringLiterals;

namespace kelvra {

StoreCreditRepository::StoreCreditRepository(std::shared_ptr<PosApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<StoreCreditValidation> StoreCreditRepository::validateStoreCredit(QString customerId)
{
    const auto api = m_api;
    std::exception_ptr failure;
    try {
        auto request = api->validateStoreCredit(customerId);
        const Json body = co_await std::move(request);
        co_return StoreCreditValidation::fromJson(body, customerId);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return StoreCreditValidation::invalid(customerId, lookupFailureMessage(failure));
}

const Provider<std::shared_ptr<StoreCreditRepository>> storeCreditRepositoryProvider(
    [](Ref &ref) { return std::make_shared<StoreCreditRepository>(ref.watch(posApiProvider)); },
    ProviderOptions{u"storeCreditRepositoryProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
