#include "data/repositories/cost_corrections_repository.h"

#include "data/api/endpoints/inventory_api.h"

namespace kelvra {

CostCorrectionsRepository::CostCorrectionsRepository(std::shared_ptr<InventoryApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<CostCorrectionPreview>
CostCorrectionsRepository::preview(QList<CostCorrectionItem> items)
{
    Json body = Json::array();
    for (const CostCorrectionItem &item : items)
        body.push_back(item.toJson());
    const std::shared_ptr<InventoryApi> api = m_api;
    auto call = api->previewCostCorrections(std::move(body));
    const Json answer = co_await std::move(call);
    co_return CostCorrectionPreview::fromJson(answer);
}

QCoro::Task<CostCorrectionApplyResult> CostCorrectionsRepository::apply(QString previewToken,
                                                                        QString reason)
{
    const std::shared_ptr<InventoryApi> api = m_api;
    auto call = api->applyCostCorrections(std::move(previewToken), std::move(reason));
    const Json answer = co_await std::move(call);
    co_return CostCorrectionApplyResult::fromJson(answer);
}

} // namespace kelvra
