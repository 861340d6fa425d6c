#include "data/repositories/gift_card_repository.h"

#include "data/api/endpoints/pos_api.h"
#include "data/api/failure_sentence.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

using namespace Qt::StringLiterals;

namespace kelvra {

QString lookupFailureMessage(std::exception_ptr error)
{
    // A request failure by the error step's sentence for it.
    return failureSentence(std::move(error), {.request = RequestSentence::ownMessage,
                                              .message = {.dropInnerPrefix = true}});
}

GiftCardRepository::GiftCardRepository(std::shared_ptr<PosApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<GiftCardValidation> GiftCardRepository::validateGiftCard(QString code)
{
    const auto api = m_api;
    std::exception_ptr failure;
    try {
        auto request = api->validateGiftCard(code.trimmed());
        const Json body = co_await std::move(request);
        co_return GiftCardValidation::fromJson(body);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return GiftCardValidation::invalid(lookupFailureMessage(failure));
}

const Provider<std::shared_ptr<GiftCardRepository>> giftCardRepositoryProvider(
    [](Ref &ref) { return std::make_shared<GiftCardRepository>(ref.watch(posApiProvider)); },
    ProviderOptions{u"giftCardRepositoryProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
