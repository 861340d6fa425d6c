// Demo routes of cost corrections at Kelvra Demo Mart: a preview of new variant costs against
// the stock at Main floor, under a token that expires ten minutes after the preview, and the
// apply of that token, once: a spent, unknown or expired token answers 409. Other stores have
// no such capability and answer 404.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <cmath>
#include <memory>

namespace kelvra::test {

namespace {

struct DemoCostPreview {
    Json items; // the answered items
    QDateTime expiresAt;
};

struct DemoCostState {
    std::shared_ptr<DemoStockBook> book;
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf;
    QHash<QString, double> costs; // variant -> corrected cost
    QHash<QString, DemoCostPreview> previews;
    int nextId = 1;
};

FakeResponse costRefusal(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

Json costFigure(double value)
{
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return static_cast<std::int64_t>(value);
    return value;
}

Json costBodyOf(const RecordedRequest &request)
{
    try {
        return request.json();
    } catch (...) {
        return Json::object();
    }
}

bool costAtMart(const RecordedRequest &request)
{
    const std::optional<Json> store = demoRetailStoreOf(request);
    return store && json::toQString(json::member(*store, "id")) == QLatin1String(demo::kMartId);
}

FakeResponse costPreview(DemoCostState &state, const Json &body)
{
    const Json &items = json::member(body, "items");
    if (!items.is_array() || items.empty())
        return costRefusal(422, "At least one item is required.");
    const QString store = QString::fromLatin1(demo::kMartId);
    const QString main = QStringLiteral("loc-11-main");
    Json answered = Json::array();
    double total = 0;
    for (const Json &item : items) {
        const QString variant = json::toQString(json::member(item, "variant_id"));
        const std::optional<Json> level = state.levelOf(store, main, variant);
        if (!level)
            return costRefusal(422, "The selected variant is invalid.");
        const QString mode = json::toQString(json::member(item, "cost_mode"));
        if (mode != QLatin1String("manual"))
            return costRefusal(422, "Derived cost is only valid for a linked pack variant.");
        const Json &price = json::member(item, "cost_price");
        if (!price.is_number() || price.get<double>() < 0)
            return costRefusal(422, "The cost price must be zero or more.");
        const double newCost = price.get<double>();
        const double onHand =
            json::member(*level, "on_hand").get<double>() + state.book->shift(store, main, variant);
        Json line{{"variant_id", variant.toStdString()},
                  {"old_cost", nullptr},
                  {"new_cost", costFigure(newCost)},
                  {"old_cost_mode", "manual"},
                  {"new_cost_mode", "manual"},
                  {"physical_quantity", costFigure(onHand)},
                  {"revaluation_quantity", costFigure(onHand)},
                  {"revaluation_delta", nullptr}};
        if (state.costs.contains(variant)) {
            const double oldCost = state.costs.value(variant);
            const double delta = std::round((newCost - oldCost) * onHand * 100) / 100;
            line["old_cost"] = costFigure(oldCost);
            line["changed"] = oldCost != newCost;
            line["revaluation_delta"] = costFigure(delta);
            total += delta;
        } else {
            line["changed"] = true;
        }
        answered.push_back(std::move(line));
    }
    const QString token = QStringLiteral("cp-%1").arg(state.nextId++);
    const QDateTime expires = demoNowUtc().addSecs(10 * 60);
    state.previews.insert(token, DemoCostPreview{answered, expires});
    return FakeResponse::json(200,
                              Json{{"data",
                                    {{"preview_token", token.toStdString()},
                                     {"expires_at", expires.toString(Qt::ISODate).toStdString()},
                                     {"valuation_basis", "weighted_average"},
                                     {"has_unknown_costs", false},
                                     {"historical_estimates_may_change", false},
                                     {"warnings", Json::array()},
                                     {"total_revaluation_delta", costFigure(total)},
                                     {"items", std::move(answered)}}}});
}

FakeResponse costApply(DemoCostState &state, const Json &body)
{
    const QString token = json::toQString(json::member(body, "preview_token"));
    if (json::toQString(json::member(body, "reason")).trimmed().isEmpty())
        return costRefusal(422, "A reason is required.");
    const auto found = state.previews.constFind(token);
    if (found == state.previews.constEnd() || found->expiresAt <= demoNowUtc())
        return costRefusal(409, "The preview expired or was already applied.");
    const DemoCostPreview preview = *found;
    state.previews.remove(token);
    for (const Json &item : preview.items)
        state.costs.insert(json::toQString(item["variant_id"]), item["new_cost"].get<double>());
    return FakeResponse::json(
        200, Json{{"data",
                   {{"items", preview.items},
                    {"audit_id", QStringLiteral("audit-%1").arg(state.nextId++).toStdString()}}}});
}

} // namespace

void registerDemoCostCorrectionRoutes(
    FakeBackend &retail, std::shared_ptr<DemoStockBook> book,
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf)
{
    auto state = std::make_shared<DemoCostState>();
    state->book = std::move(book);
    state->levelOf = std::move(levelOf);
    retail.on("POST", QStringLiteral("/api/v1/inventory/cost-corrections/preview"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  if (!demoRetailStoreOf(request))
                      return costRefusal(401, "Unauthenticated.");
                  if (!costAtMart(request))
                      return costRefusal(404, "Not found.");
                  return costPreview(*state, costBodyOf(request));
              });
    retail.on("POST", QStringLiteral("/api/v1/inventory/cost-corrections/apply"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  if (!demoRetailStoreOf(request))
                      return costRefusal(401, "Unauthenticated.");
                  if (!costAtMart(request))
                      return costRefusal(404, "Not found.");
                  return costApply(*state, costBodyOf(request));
              });
}

} // namespace kelvra::test
