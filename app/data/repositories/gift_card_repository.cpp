#include "data/repositories/gift_card_repository.h"

#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/format/formatting.h"
#include "data/api/endpoints/pos_api.h"
#include "data/api/request_failure.h"
#include "data/models/record_fields.h"

using namespace Qt::StringLiterals;

namespace kelvra {

GiftCardValidation::GiftCardValidation(bool valid, QString code, double balance, QString currency,
                                       std::optional<QString> message)
    : valid(valid)
    , code(std::move(code))
    , balance(balance)
    , currency(std::move(currency))
    , message(std::move(message))
{}

double GiftCardValidation::parseDouble(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return json::parseRealText(json::toQString(value)).value_or(0.0);
    return 0.0;
}

GiftCardValidation GiftCardValidation::fromJson(const Json &body)
{
    const Json &data = json::member(body, "data");
    if (data.is_null())
        return invalid(json::messageOr(body, u"Invalid response"_s));
    if (!data.is_object())
        record::fail(u"GiftCardValidation.data"_s, u"expected an object"_s);
    const bool valid =
        field::Flag::read(json::member(data, "valid"), u"GiftCardValidation.valid"_s);
    const QString code =
        field::OptionalText::read(json::member(data, "code"), u"GiftCardValidation.code"_s)
            .value_or(QString());
    const QString currency =
        field::OptionalText::read(json::member(data, "currency"), u"GiftCardValidation.currency"_s)
            .value_or(u"MVR"_s);
    // A refusal's reason is at the top level; one inside "data" is not the server's message.
    std::optional<QString> message;
    if (!valid)
        message = field::OptionalText::read(json::member(body, "message"),
                                            u"GiftCardValidation.message"_s);
    const double balance = parseDouble(json::member(data, "balance"));
    // A usable card's balance is what a tender may take from it.
    if (valid && !(balance >= 0 && balance <= kMaxMoneyAmount))
        record::fail(u"GiftCardValidation.balance"_s,
                     u"a balance from 0 to %1 expected"_s.arg(formatAmount(kMaxMoneyAmount)));
    return GiftCardValidation(valid, code, balance, currency, message);
}

GiftCardValidation GiftCardValidation::invalid(std::optional<QString> message)
{
    return GiftCardValidation(false, QString(), 0.0, u"MVR"_s, std::move(message));
}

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
