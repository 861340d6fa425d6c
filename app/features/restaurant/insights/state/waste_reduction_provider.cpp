#include "features/restaurant/insights/state/waste_reduction_provider.h"

#include "data/api/restaurant/waste_reduction_api.h"
#include "data/api/restaurant/waste_reduction_api_provider.h"
#include "data/models/restaurant/service_board_records.h"
#include "features/restaurant/common/state/restaurant_request_failure.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/settle.h"
#include "foundation/utils/format/formatting.h"
#include "session/entries/restaurant_context_provider.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

using serviceboard::firstText;

QString noRestaurantMessage()
{
    return u"Select a restaurant to continue."_s;
}

WasteReductionState noRestaurantState()
{
    WasteReductionState state;
    state.error = noRestaurantMessage();
    return state;
}

} // namespace

WasteReductionState WasteReductionState::copyWith(const Changes &changes) const
{
    WasteReductionState next = *this;
    if (changes.analyses)
        next.analyses = *changes.analyses;
    if (changes.recommendations)
        next.recommendations = *changes.recommendations;
    if (changes.stats)
        next.stats = *changes.stats;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.isSaving)
        next.isSaving = *changes.isSaving;
    if (changes.hasLoaded)
        next.hasLoaded = *changes.hasLoaded;
    if (changes.error)
        next.error = changes.error;
    if (changes.clearError)
        next.error.reset();
    return next;
}

QList<WasteStep> wasteStepsFor(const QString &status)
{
    if (status == u"pending"_s || status == u"suggested"_s)
        return {WasteStep::accept, WasteStep::reject};
    if (status == u"accepted"_s)
        return {WasteStep::start};
    if (status == u"in_progress"_s || status == u"started"_s)
        return {WasteStep::implement};
    return {};
}

WasteRecommendationView wasteRecommendationOf(const Json &recommendation)
{
    WasteRecommendationView view;
    view.id = firstText(recommendation, {"id"}).value_or(QString());
    view.title = firstText(recommendation, {"title", "name"}).value_or(u"Recommendation"_s);
    view.description = firstText(recommendation, {"description"}).value_or(QString());
    view.priority = firstText(recommendation, {"priority"}).value_or(QString());
    view.status = firstText(recommendation, {"status"}).value_or(u"pending"_s);
    view.impact = firstText(recommendation, {"estimated_impact"});
    view.urgent = view.priority == u"high"_s || view.priority == u"critical"_s;
    view.steps = wasteStepsFor(view.status);
    view.implemented = view.status == u"implemented"_s;
    return view;
}

WasteAnalysisView wasteAnalysisOf(const Json &analysis)
{
    WasteAnalysisView view;
    view.title = firstText(analysis, {"from"}).value_or(QString()) + u" → "_s +
                 firstText(analysis, {"to"}).value_or(QString());
    const QString findings =
        firstText(analysis, {"total_waste", "findings_count"}).value_or(QString());
    if (!findings.isEmpty())
        view.subtitle = findings + u" findings"_s;
    return view;
}

std::array<WasteFigure, 3> wasteFigures(const Json &stats, const std::optional<QString> &currency)
{
    const QString code = currency && !currency->trimmed().isEmpty()
                             ? currency->trimmed().toUpper()
                             : QString::fromLatin1(kDefaultCurrency);
    const auto money = [&](std::initializer_list<const char *> keys) {
        return code + u' ' + firstText(stats, keys).value_or(u"0"_s);
    };
    return {
        {{money({"total_waste_cost", "waste_cost"}), u"Waste"_s},
         {firstText(stats, {"reduction_pct", "reduction"}).value_or(u"0"_s) + u'%', u"Reduction"_s},
         {money({"savings", "estimated_savings"}), u"Saved"_s}}};
}

WasteReductionNotifier::WasteReductionNotifier(ProviderContainer &container,
                                               std::optional<QString> restaurantId)
    : Notifier<WasteReductionState>(WasteReductionState{})
    , m_container(container)
    , m_restaurantId(std::move(restaurantId))
{}

std::optional<QString> WasteReductionNotifier::selectedRestaurant() const
{
    return m_container.read(selectedRestaurantIdProvider);
}

bool WasteReductionNotifier::stillFor(const std::optional<QString> &restaurant) const
{
    return selectedRestaurant() == restaurant;
}

QCoro::Task<> WasteReductionNotifier::load()
{
    const std::optional<QString> restaurant = selectedRestaurant();
    if (!restaurant || restaurant->isEmpty()) {
        setState(noRestaurantState());
        co_return;
    }
    const LifeToken life = lifeToken();
    setState(state().copyWith({.isLoading = true, .clearError = true}));
    const auto api = m_container.read(wasteReductionApiProvider);
    std::exception_ptr failure;
    auto analysing = settle(api->listAnalyses(*restaurant), failure, Json::object());
    auto recommending = settle(api->listRecommendations(*restaurant), failure, Json::object());
    auto counting = settle(api->statistics(*restaurant), failure, Json::object());
    const Json analyses = co_await std::move(analysing);
    const Json recommendations = co_await std::move(recommending);
    const Json stats = co_await std::move(counting);
    // A replaced holder or another restaurant's answers land nowhere.
    if (!life || !stillFor(restaurant))
        co_return;
    if (failure) {
        setState(state().copyWith({.isLoading = false, .error = schedulingErrorMessage(failure)}));
        co_return;
    }
    setState(state().copyWith({
        .analyses = serviceboard::asList(serviceboard::dataOr(analyses, "analyses")),
        .recommendations =
            serviceboard::asList(serviceboard::dataOr(recommendations, "recommendations")),
        .stats = serviceboard::asMap(serviceboard::dataOr(stats, "stats")),
        .isLoading = false,
        .hasLoaded = true,
    }));
}

QCoro::Task<bool> WasteReductionNotifier::mutate(Step step)
{
    const std::optional<QString> restaurant = selectedRestaurant();
    if (!restaurant || restaurant->isEmpty()) {
        setState(noRestaurantState());
        co_return false;
    }
    const LifeToken life = lifeToken();
    setState(state().copyWith({.isSaving = true, .clearError = true}));
    const auto api = m_container.read(wasteReductionApiProvider);
    std::exception_ptr failure;
    try {
        auto stepping = step(*api, *restaurant);
        co_await std::move(stepping);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !stillFor(restaurant))
        co_return false;
    if (failure) {
        setState(state().copyWith({.isSaving = false, .error = schedulingErrorMessage(failure)}));
        co_return false;
    }
    setState(state().copyWith({.isSaving = false}));
    co_await load();
    co_return bool(life) && stillFor(restaurant);
}

QCoro::Task<bool> WasteReductionNotifier::accept(QString id)
{
    return mutate([id](WasteReductionApi &api, QString restaurant) {
        return api.acceptRecommendation(std::move(restaurant), id);
    });
}

QCoro::Task<bool> WasteReductionNotifier::start(QString id)
{
    return mutate([id](WasteReductionApi &api, QString restaurant) {
        return api.startRecommendation(std::move(restaurant), id);
    });
}

QCoro::Task<bool> WasteReductionNotifier::reject(QString id)
{
    return mutate([id](WasteReductionApi &api, QString restaurant) {
        return api.rejectRecommendation(std::move(restaurant), id);
    });
}

QCoro::Task<bool> WasteReductionNotifier::implement(QString id)
{
    return mutate([id](WasteReductionApi &api, QString restaurant) {
        return api.markRecommendationImplemented(std::move(restaurant), id);
    });
}

void WasteReductionNotifier::clearError()
{
    if (state().error)
        setState(state().copyWith({.clearError = true}));
}

// Made again, empty, for every restaurant selected; store-scoped, so a store change drops it
// with the rest and nothing of the old store's waste shows or lands.
const NotifierProvider<WasteReductionNotifier> wasteReductionProvider(
    [](Ref &ref) {
        return std::make_shared<WasteReductionNotifier>(ref.container(),
                                                        ref.watch(selectedRestaurantIdProvider));
    },
    ProviderOptions{u"wasteReductionProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
