#pragma once
// The selected restaurant's food-waste figures, its waste analyses and the recommendations drawn
// from them, with a recommendation's steps, on the restaurant-scoped paths. Each call returns
// the answer's body as sent (an empty map for an empty body) and lets failures through.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class WasteReductionApi {
public:
    explicit WasteReductionApi(std::shared_ptr<ApiClient> client);

    QCoro::Task<Json> statistics(QString restaurantId);
    QCoro::Task<Json> listRecommendations(QString restaurantId);
    QCoro::Task<Json> listAnalyses(QString restaurantId);
    // No body.
    QCoro::Task<Json> acceptRecommendation(QString restaurantId, QString id);
    QCoro::Task<Json> startRecommendation(QString restaurantId, QString id);
    // An empty JSON object.
    QCoro::Task<Json> rejectRecommendation(QString restaurantId, QString id);
    QCoro::Task<Json> markRecommendationImplemented(QString restaurantId, QString id);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
