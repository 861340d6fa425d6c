#include "data/repositories/store_credit_repository.h"

#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "data/api/endpoints/pos_api.h"
#include "data/models/record_fields.h"
#include "data/repositories/gift_card_repository.h"

using namespace Qt::StringLiterals;

namespace kelvra {

StoreCreditValidation::StoreCreditValidation(bool available, QString customerId, double balance,
                                             QString currency, std::optional<QString> message)
    : available(available)
    , customerId(std::move(customerId))
    , balance(balance)
    , currency(std::move(currency))
    , message(std::move(message))
{}

StoreCreditValidation StoreCreditValidation::fromJson(const Json &body, const QString &customerId)
{
    const Json &data = json::member(body, "data");
    if (!data.is_object())
        return invalid(customerId, json::messageOr(body, u"Invalid response"_s));
    const bool serverAvailable =
        field::Flag::read(json::member(data, "available"), u"StoreCreditValidation.available"_s);
    const double balance = GiftCardValidation::parseDouble(json::member(data, "balance"));
    const QString currency = field::OptionalText::read(json::member(data, "currency"),
                                                       u"StoreCreditValidation.currency"_s)
                                 .value_or(u"MVR"_s);
    std::optional<QString> message;
    if (!serverAvailable)
        message = u"No store credit available"_s;
    return StoreCreditValidation(serverAvailable && balance > 0, customerId, balance, currency,
                                 message);
}

StoreCreditValidation StoreCreditValidation::invalid(QString customerId,
                                                     std::optional<QString> message)
{
    return StoreCreditValidation(false, std::move(customerId), 0.0, u"MVR"_s, std::move(message));
}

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
