#include "data/repositories/discount_repository.h"

#include "data/api/api_client.h"
#include "data/api/failure_sentence.h"
#include "data/api/http_providers.h"
#include "data/models/record_fields.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kDiscountPreviewPath = u"/api/v1/discounts/preview"_s;
const QString kValidateDiscountPath = u"/api/v1/pos/validate-discount"_s;
const QString kValidateCustomDiscountPath = u"/api/v1/pos/validate-custom-discount"_s;

// "discount_amount": a number with two decimals, another value in its text form.
std::optional<QString> discountAmountText(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_number())
        return QString::number(value.get<double>(), 'f', 2);
    return json::textOf(value);
}

// "value": a number in its text form (10 stays "10"), a text unchanged, "0" when missing.
QString discountValueText(const Json &value)
{
    if (value.is_null())
        return u"0"_s;
    if (!value.is_number() && !value.is_string())
        record::fail(u"ValidateDiscountResponse.value"_s, u"expected a number or a text"_s);
    return json::textOf(value);
}

QString discountTextOr(const Json &data, const char *key, const QString &fallback)
{
    return field::OptionalText::read(json::member(data, key),
                                     u"ValidateDiscountResponse."_s + QLatin1String(key))
        .value_or(fallback);
}

// The refusals and shapes both validations share; `valid` builds the accepted result.
template<typename Valid>
ValidateDiscountResponse readValidation(const Json &body, const QString &refusedFallback,
                                        Valid valid)
{
    if (body.is_null() || (body.is_string() && body.get_ref<const std::string &>().empty()))
        return ValidateDiscountResponse::invalid(u"Invalid response from server"_s);
    const Json &data = json::member(body, "data");
    if (!data.is_object())
        return ValidateDiscountResponse::invalid(u"Invalid response format"_s);
    const Json &flag = json::member(data, "valid");
    if (!(flag.is_boolean() && flag.get<bool>()))
        return ValidateDiscountResponse::invalid(discountTextOr(data, "reason", refusedFallback));
    return valid(data);
}

} // namespace

DiscountRepository::DiscountRepository(std::shared_ptr<ApiClient> client, Clock &clock)
    : m_client(std::move(client))
    , m_clock(clock)
{}

QCoro::Task<DiscountPreviewResult>
DiscountRepository::previewDiscounts(QStringList codes, std::optional<QString> customerId,
                                     Json items, bool skipAutomatic, double shippingAmount,
                                     std::optional<CancelToken> cancel)
{
    Json body = Json::object();
    if (customerId && !customerId->isEmpty())
        body["customer_id"] = customerId->toStdString();
    body["shipping_amount"] = shippingAmount;
    body["channel"] = "pos";
    if (!codes.isEmpty())
        body["codes"] = StringListConverter::toJson(codes);
    if (skipAutomatic) {
        body["skip_automatic_discounts"] = true;
        body["skip_automatic"] = true;
    }
    body["items"] = items.is_array() ? std::move(items) : Json::array();

    const auto client = m_client;
    HttpResponse response;
    try {
        auto request = client->post(kDiscountPreviewPath, std::move(body), {}, std::move(cancel));
        response = co_await std::move(request);
    } catch (const RequestFailure &failure) {
        throw ApiException(u"Failed to preview discounts"_s, std::nullopt, std::current_exception(),
                           failure.status());
    }
    const Json &data = json::member(response.body, "data");
    if (!data.is_object())
        throw ApiException(u"Invalid discount preview response"_s);
    co_return DiscountPreviewResult::fromJson(data);
}

QCoro::Task<ValidateDiscountResponse> DiscountRepository::validateCode(QString code,
                                                                       double subtotal)
{
    const auto client = m_client;
    HttpResponse response;
    try {
        auto request = client->post(kValidateDiscountPath,
                                    Json{{"code", code.toStdString()}, {"subtotal", subtotal}});
        response = co_await std::move(request);
    } catch (const RequestFailure &failure) {
        const std::optional<int> status = failure.status();
        if (status == 404)
            co_return ValidateDiscountResponse::invalid(u"Discount code not found"_s);
        if (status == 422)
            co_return ValidateDiscountResponse::invalid(
                answerMessageOr(failure, u"Invalid discount code"_s));
        throw ApiException(u"Failed to validate discount code"_s, std::nullopt,
                           std::current_exception(), status);
    }
    co_return readValidation(response.body, u"Invalid discount code"_s, [&code](const Json &data) {
        const QString returnedCode = discountTextOr(data, "code", code);
        DiscountModel discount(DiscountModel::Fields{
            .id = returnedCode,
            .code = returnedCode,
            .type = discountTextOr(data, "type", u"percentage"_s),
            .value = discountValueText(json::member(data, "value")),
            .status = u"active"_s,
        });
        return ValidateDiscountResponse::validWith(
            std::move(discount), discountAmountText(json::member(data, "discount_amount")));
    });
}

QCoro::Task<ValidateDiscountResponse>
DiscountRepository::validateCustomDiscount(std::optional<QString> reason, QString type,
                                           double subtotal, double value)
{
    Json body = Json::object();
    body["type"] = type.toStdString();
    body["value"] = value;
    body["subtotal"] = subtotal;
    if (reason && !reason->isEmpty())
        body["reason"] = reason->toStdString();

    const auto client = m_client;
    Clock *clock = &m_clock;
    HttpResponse response;
    try {
        auto request = client->post(kValidateCustomDiscountPath, std::move(body));
        response = co_await std::move(request);
    } catch (const RequestFailure &failure) {
        const std::optional<int> status = failure.status();
        if (status == 422)
            co_return ValidateDiscountResponse::invalid(
                answerMessageOr(failure, u"Invalid custom discount"_s));
        if (status == 403)
            co_return ValidateDiscountResponse::invalid(
                u"You do not have permission to apply custom discounts"_s);
        throw ApiException(u"Failed to validate custom discount"_s, std::nullopt,
                           std::current_exception(), status);
    }
    co_return readValidation(
        response.body, u"Invalid custom discount"_s, [&type, clock](const Json &data) {
            DiscountModel discount(DiscountModel::Fields{
                .id = u"custom_"_s + QString::number(clock->now().toMSecsSinceEpoch()),
                .code = u"CUSTOM"_s,
                .type = discountTextOr(data, "type", type),
                .value = discountValueText(json::member(data, "value")),
                .status = u"active"_s,
            });
            return ValidateDiscountResponse::validWith(
                std::move(discount),
                discountAmountText(json::member(data, "discount_amount")).value_or(u"0.00"_s));
        });
}

const Provider<std::shared_ptr<DiscountRepository>> discountRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<DiscountRepository>(ref.watch(apiClientProvider),
                                                    *ref.read(clockProvider));
    },
    ProviderOptions{u"discountRepositoryProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
