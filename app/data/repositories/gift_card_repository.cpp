#include "data/repositories/gift_card_repository.h"

#include "data/api/endpoints/pos_api.h"
#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

using namespace Qt::StringLiterals;

namespace kelvra {

QString lookupFailureMessage(std::exception_ptr error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        // The error step's sentence for the failed request.
        text = failure.message().value_or(userMessage(failure.error()));
    } catch (const AppException &e) {
        text = e.message();
    } catch (const FormatException &e) {
        text = e.message();
    } catch (...) {
        text = describe(std::current_exception());
    }
    const qsizetype at = text.indexOf(u"Exception: "_s);
    if (at >= 0)
        text.remove(at, 11);
    return text;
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
