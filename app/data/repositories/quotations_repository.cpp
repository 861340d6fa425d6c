#include "data/repositories/quotations_repository.h"

#include "data/api/endpoints/quotations_api.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/record_format_exception.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The answer's "data", which must be an object.
const Json &quotationDataObject(const Json &answer, const QString &operation)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw RecordFormatException(operation + u": the answer's data is no object"_s);
    return data;
}

QuotationModel quotationFromAnswer(const Json &answer, const QString &operation)
{
    return QuotationModel::fromJson(quotationDataObject(answer, operation));
}

// A write that happened but whose answer cannot be read may be sent again with its key; it is
// never reported as refused.
template<typename F> auto quotationWriteResult(F read) -> decltype(read())
{
    try {
        return read();
    } catch (const RecordFormatException &e) {
        throw UnreadableAnswerException(e.message());
    }
}

// The quotation a write answered with, read as a write's answer. `api` is held until then.
QCoro::Task<QuotationModel> quotationWritten(std::shared_ptr<QuotationsApi> api,
                                             QCoro::Task<Json> writing, QString operation)
{
    const Json answer = co_await std::move(writing);
    co_return quotationWriteResult([&] { return quotationFromAnswer(answer, operation); });
}

// "data" when it is an object, the whole answer when there is none.
Json quotationDocument(const Json &answer, const QString &operation)
{
    const Json &data = json::member(answer, "data");
    if (data.is_null())
        return answer;
    if (!data.is_object())
        throw RecordFormatException(operation + u": the answer's data is no object"_s);
    return data;
}

QuotationConvertResult quotationConvertResult(const Json &answer)
{
    const QString operation = u"convertToOrder"_s;
    const Json &data = quotationDataObject(answer, operation);
    const Json &quotation = json::member(data, "quotation");
    if (!quotation.is_object())
        throw RecordFormatException(operation + u": the answer holds no quotation"_s);
    const Json &inner = json::member(quotation, "data");
    QuotationModel::fromJson(inner.is_object() ? inner : quotation);
    const Json &order = json::member(data, "order");
    if (!order.is_object())
        throw RecordFormatException(operation + u": the answer holds no order"_s);
    const Json &number = json::member(order, "order_number");
    return QuotationConvertResult{number.is_null() ? QString() : json::textOf(number)};
}

} // namespace

QuotationsRepository::QuotationsRepository(std::shared_ptr<QuotationsApi> api)
    : m_api(std::move(api))
{}

// Each operation holds the API in a local: the repository may go while a request runs.

QCoro::Task<PaginatedResult<QuotationModel>>
QuotationsRepository::list(std::optional<QuotationStatus> status, std::optional<QString> search,
                           bool expiringSoon, int page)
{
    const auto api = m_api;
    std::optional<QString> wire;
    if (status)
        wire = quotationStatusWireText(*status);
    auto listing = api->list(std::move(wire), std::move(search), expiringSoon, page);
    const Json answer = co_await std::move(listing);
    co_return PaginatedResult<QuotationModel>::fromAnswer(answer);
}

QCoro::Task<Json> QuotationsRepository::stats()
{
    const auto api = m_api;
    auto reading = api->stats();
    const Json answer = co_await std::move(reading);
    co_return quotationDocument(answer, u"stats"_s);
}

QCoro::Task<QuotationModel> QuotationsRepository::get(QString id)
{
    const auto api = m_api;
    auto reading = api->get(std::move(id));
    const Json answer = co_await std::move(reading);
    co_return quotationFromAnswer(answer, u"get"_s);
}

QCoro::Task<QuotationModel> QuotationsRepository::create(Json body, QString idempotencyKey)
{
    auto creating = quotationWritten(
        m_api, m_api->create(std::move(body), std::move(idempotencyKey)), u"create"_s);
    co_return co_await std::move(creating);
}

QCoro::Task<QuotationModel> QuotationsRepository::update(QString id, Json body)
{
    auto updating =
        quotationWritten(m_api, m_api->update(std::move(id), std::move(body)), u"update"_s);
    co_return co_await std::move(updating);
}

QCoro::Task<> QuotationsRepository::remove(QString id)
{
    const auto api = m_api;
    auto removing = api->remove(std::move(id));
    co_await std::move(removing);
}

QCoro::Task<QuotationModel> QuotationsRepository::send(QString id)
{
    auto sending = quotationWritten(m_api, m_api->send(std::move(id)), u"send"_s);
    co_return co_await std::move(sending);
}

QCoro::Task<> QuotationsRepository::resend(QString id)
{
    const auto api = m_api;
    auto sending = api->resend(std::move(id));
    co_await std::move(sending);
}

QCoro::Task<QuotationModel> QuotationsRepository::accept(QString id)
{
    auto accepting = quotationWritten(m_api, m_api->accept(std::move(id)), u"accept"_s);
    co_return co_await std::move(accepting);
}

QCoro::Task<QuotationModel> QuotationsRepository::decline(QString id, std::optional<QString> reason)
{
    auto declining =
        quotationWritten(m_api, m_api->decline(std::move(id), std::move(reason)), u"decline"_s);
    co_return co_await std::move(declining);
}

QCoro::Task<QuotationModel> QuotationsRepository::approve(QString id)
{
    auto approving = quotationWritten(m_api, m_api->approve(std::move(id)), u"approve"_s);
    co_return co_await std::move(approving);
}

QCoro::Task<QuotationModel> QuotationsRepository::rejectApproval(QString id)
{
    auto rejecting =
        quotationWritten(m_api, m_api->rejectApproval(std::move(id)), u"rejectApproval"_s);
    co_return co_await std::move(rejecting);
}

QCoro::Task<QuotationModel> QuotationsRepository::submitForApproval(QString id)
{
    auto submitting =
        quotationWritten(m_api, m_api->submitForApproval(std::move(id)), u"submitForApproval"_s);
    co_return co_await std::move(submitting);
}

QCoro::Task<Json> QuotationsRepository::regenerateToken(QString id)
{
    const auto api = m_api;
    auto regenerating = api->regenerateToken(std::move(id));
    const Json answer = co_await std::move(regenerating);
    co_return quotationWriteResult(
        [&] { return Json(quotationDataObject(answer, u"regenerateToken"_s)); });
}

QCoro::Task<QuotationModel> QuotationsRepository::duplicate(QString id, QString idempotencyKey)
{
    auto duplicating = quotationWritten(
        m_api, m_api->duplicate(std::move(id), std::move(idempotencyKey)), u"duplicate"_s);
    co_return co_await std::move(duplicating);
}

QCoro::Task<QuotationConvertResult> QuotationsRepository::convertToOrder(QString id,
                                                                         QString idempotencyKey)
{
    const auto api = m_api;
    auto converting = api->convertToOrder(std::move(id), std::move(idempotencyKey));
    const Json answer = co_await std::move(converting);
    co_return quotationWriteResult([&] { return quotationConvertResult(answer); });
}

QCoro::Task<QByteArray> QuotationsRepository::downloadPdf(QString id)
{
    const auto api = m_api;
    auto downloading = api->downloadPdf(std::move(id));
    co_return co_await std::move(downloading);
}

QCoro::Task<QList<Json>> QuotationsRepository::activity(QString id)
{
    const auto api = m_api;
    auto reading = api->activity(std::move(id));
    const Json answer = co_await std::move(reading);
    const Json &data = json::member(answer, "data");
    QList<Json> entries;
    if (data.is_null())
        co_return entries;
    if (!data.is_array())
        throw RecordFormatException(u"activity: the answer's data is no list"_s);
    for (const Json &entry : data) {
        if (!entry.is_object())
            throw RecordFormatException(u"activity: an entry is no object"_s);
        entries.append(entry);
    }
    co_return entries;
}

QCoro::Task<Json> QuotationsRepository::bulk(QString action, QStringList ids,
                                             std::optional<QString> reason)
{
    const auto api = m_api;
    auto running = api->bulk(std::move(action), std::move(ids), std::move(reason));
    const Json answer = co_await std::move(running);
    co_return quotationDocument(answer, u"bulk"_s);
}

const Provider<std::shared_ptr<QuotationsRepository>> quotationsRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<QuotationsRepository>(ref.watch(quotationsApiProvider));
    },
    ProviderOptions{u"quotationsRepositoryProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
