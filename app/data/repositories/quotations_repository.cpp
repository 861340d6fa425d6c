#include "data/repositories/quotations_repository.h"

#include "data/api/endpoints/quotations_api.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

using namespace Qt::StringLiterals;

namespace kelvra {

QuotationsRepository::QuotationsRepository(std::shared_ptr<QuotationsApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<QuotationModel> QuotationsRepository::create(Json body, QString idempotencyKey)
{
    const auto api = m_api;
    auto creating = api->create(std::move(body), std::move(idempotencyKey));
    const Json answer = co_await std::move(creating);
    // The record, under "data" or as the whole answer.
    const Json &data = json::member(answer, "data");
    const Json &record = data.is_object() ? data : answer;
    const QuotationModel quotation = QuotationModel::fromJson(record);
    if (quotation.id().isEmpty())
        throw ApiException(json::messageOr(answer, u"Failed to create quotation"_s));
    co_return quotation;
}

QCoro::Task<QByteArray> QuotationsRepository::downloadPdf(QString id)
{
    const auto api = m_api;
    auto downloading = api->downloadPdf(std::move(id));
    co_return co_await std::move(downloading);
}

const Provider<std::shared_ptr<QuotationsRepository>> quotationsRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<QuotationsRepository>(ref.watch(quotationsApiProvider));
    },
    ProviderOptions{u"quotationsRepositoryProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
