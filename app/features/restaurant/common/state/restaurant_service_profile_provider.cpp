#include "features/restaurant/common/state/restaurant_service_profile_provider.h"

#include "data/api/restaurant/restaurant_settings_api.h"
#include "data/api/restaurant/restaurant_settings_api_provider.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/auth_state.h"
#include "session/session_context.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// true, 1, 1.0, "1" and "true" are on; anything else (capitals, "yes", 0, null, a map) is off.
bool serviceProfileFlagOf(const Json &value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_integer())
        return value.is_number_unsigned() ? value.get<std::uint64_t>() == 1
                                          : value.get<std::int64_t>() == 1;
    if (value.is_number_float())
        return value.get<double>() == 1.0;
    if (value.is_string()) {
        const auto &text = value.get_ref<const std::string &>();
        return text == "1" || text == "true";
    }
    return false;
}

// Scalars as the backends mean them; containers as their JSON text.
QString serviceProfileTextOf(const Json &value)
{
    if (value.is_object() || value.is_array())
        return QString::fromUtf8(json::dump(value));
    return json::textOf(value);
}

bool serviceProfileExplicitlyOn(const QMap<QString, bool> &features, const QString &key)
{
    return features.value(key, false);
}

bool serviceProfileOnUnlessOff(const QMap<QString, bool> &features, const QString &key)
{
    return features.value(key, true);
}

RestaurantServiceModel serviceProfileDeriveModel(const QMap<QString, bool> &features)
{
    if (serviceProfileOnUnlessOff(features, u"table_service"_s))
        return RestaurantServiceModel::table;
    if (serviceProfileExplicitlyOn(features, u"counter_service"_s))
        return RestaurantServiceModel::counter;
    if (serviceProfileExplicitlyOn(features, u"delivery"_s) ||
        serviceProfileExplicitlyOn(features, u"takeout"_s))
        return RestaurantServiceModel::offPremise;
    return RestaurantServiceModel::table;
}

QStringList serviceProfileDeriveOrderTypes(const QMap<QString, bool> &features)
{
    const auto on = [&](const QString &key) { return serviceProfileOnUnlessOff(features, key); };
    QStringList types;
    if (on(u"table_service"_s) || on(u"counter_service"_s) || on(u"floor_plan"_s))
        types << u"dine_in"_s;
    if (on(u"takeout"_s))
        types << u"takeout"_s;
    if (on(u"takeout"_s) || on(u"online_ordering"_s))
        types << u"pickup"_s;
    if (on(u"delivery"_s))
        types << u"delivery"_s;
    return types;
}

using ServiceProfilePair = std::pair<std::optional<StoreBackend>, QString>;

ServiceProfilePair serviceProfilePair(const AuthState &auth)
{
    const auto &store = auth.selectedStore();
    return {auth.selectedStoreBackend(), store ? store->id() : QString()};
}

} // namespace

QList<RestaurantServiceModel> restaurantServiceModels()
{
    return {RestaurantServiceModel::table, RestaurantServiceModel::counter,
            RestaurantServiceModel::offPremise};
}

QString restaurantServiceModelWireText(RestaurantServiceModel model)
{
    switch (model) {
    case RestaurantServiceModel::table:
        return u"table"_s;
    case RestaurantServiceModel::counter:
        return u"counter"_s;
    case RestaurantServiceModel::offPremise:
        return u"off_premise"_s;
    }
    return u"table"_s;
}

QString restaurantServiceModelLabel(RestaurantServiceModel model)
{
    switch (model) {
    case RestaurantServiceModel::table:
        return u"Table service"_s;
    case RestaurantServiceModel::counter:
        return u"Counter service"_s;
    case RestaurantServiceModel::offPremise:
        return u"Takeout & delivery"_s;
    }
    return u"Table service"_s;
}

QString enumText(RestaurantServiceModel model)
{
    switch (model) {
    case RestaurantServiceModel::table:
        return u"RestaurantServiceModel.table"_s;
    case RestaurantServiceModel::counter:
        return u"RestaurantServiceModel.counter"_s;
    case RestaurantServiceModel::offPremise:
        return u"RestaurantServiceModel.offPremise"_s;
    }
    return u"RestaurantServiceModel.table"_s;
}

std::optional<RestaurantServiceModel> tryParseRestaurantServiceModel(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const QString text = json::toQString(value);
    for (RestaurantServiceModel model : restaurantServiceModels()) {
        if (restaurantServiceModelWireText(model) == text)
            return model;
    }
    return std::nullopt;
}

QString restaurantOrderTypeProfileText(RestaurantOrderType type)
{
    switch (type) {
    case RestaurantOrderType::dineIn:
    case RestaurantOrderType::bar:
        return u"dine_in"_s;
    case RestaurantOrderType::takeout:
    case RestaurantOrderType::quickService:
        return u"takeout"_s;
    case RestaurantOrderType::delivery:
        return u"delivery"_s;
    case RestaurantOrderType::pickup:
        return u"pickup"_s;
    case RestaurantOrderType::driveThru:
        return u"drive_thru"_s;
    case RestaurantOrderType::catering:
        return u"catering"_s;
    }
    return u"dine_in"_s;
}

RestaurantServiceProfile::RestaurantServiceProfile()
    : m_orderTypes({u"dine_in"_s, u"takeout"_s, u"pickup"_s, u"delivery"_s})
{}

RestaurantServiceProfile::RestaurantServiceProfile(std::optional<QString> type,
                                                   RestaurantServiceModel serviceModel,
                                                   QMap<QString, bool> features,
                                                   QStringList orderTypes, bool loaded)
    : m_type(std::move(type))
    , m_serviceModel(serviceModel)
    , m_features(std::move(features))
    , m_orderTypes(std::move(orderTypes))
    , m_loaded(loaded)
{}

RestaurantServiceProfile RestaurantServiceProfile::fromSettings(const Json &settings)
{
    QMap<QString, bool> features;
    const Json &flags = json::member(settings, "features");
    if (flags.is_object()) {
        for (auto it = flags.begin(); it != flags.end(); ++it)
            features.insert(QString::fromStdString(it.key()), serviceProfileFlagOf(it.value()));
    }

    const Json &typeValue = json::member(settings, "type");
    std::optional<QString> type;
    if (!typeValue.is_null())
        type = serviceProfileTextOf(typeValue);

    std::optional<RestaurantServiceModel> model =
        tryParseRestaurantServiceModel(json::member(settings, "service_model"));
    if (!model)
        model = tryParseRestaurantServiceModel(
            json::member(json::member(settings, "settings"), "service_model"));
    if (!model)
        model = serviceProfileDeriveModel(features);

    QStringList orderTypes;
    const Json &types = json::member(settings, "order_types");
    if (types.is_array()) {
        for (const Json &element : types) {
            const QString text = serviceProfileTextOf(element);
            if (!orderTypes.contains(text))
                orderTypes << text;
        }
    } else {
        orderTypes = serviceProfileDeriveOrderTypes(features);
    }

    return RestaurantServiceProfile(std::move(type), *model, std::move(features),
                                    std::move(orderTypes), true);
}

bool RestaurantServiceProfile::feature(const QString &key) const
{
    return m_features.value(key, true);
}

bool RestaurantServiceProfile::allows(RestaurantOrderType type) const
{
    return m_orderTypes.contains(restaurantOrderTypeProfileText(type));
}

bool RestaurantServiceProfile::usesFloorPlan() const
{
    return feature(u"floor_plan"_s) || feature(u"table_service"_s);
}

QList<RestaurantOrderType> RestaurantServiceProfile::walkInOrderTypes() const
{
    QList<RestaurantOrderType> types;
    if (allows(RestaurantOrderType::dineIn) && (feature(u"counter_service"_s) || !usesFloorPlan()))
        types << RestaurantOrderType::dineIn;
    const bool takeout = allows(RestaurantOrderType::takeout);
    if (takeout)
        types << RestaurantOrderType::takeout;
    if (!takeout && allows(RestaurantOrderType::pickup))
        types << RestaurantOrderType::pickup;
    if (allows(RestaurantOrderType::delivery))
        types << RestaurantOrderType::delivery;
    return types;
}

QString RestaurantServiceProfile::homeDestination() const
{
    if (m_serviceModel == RestaurantServiceModel::offPremise)
        return u"orders"_s;
    if (m_serviceModel == RestaurantServiceModel::table && usesFloorPlan())
        return u"floor"_s;
    return u"counter"_s;
}

Json RestaurantServiceProfile::toJson() const
{
    Json features = Json::object();
    for (auto it = m_features.cbegin(); it != m_features.cend(); ++it)
        features[it.key().toStdString()] = it.value();
    Json types = Json::array();
    for (const QString &type : m_orderTypes)
        types.push_back(type.toStdString());
    Json out = Json::object();
    out["type"] = json::fromOptionalQString(m_type);
    out["service_model"] = restaurantServiceModelWireText(m_serviceModel).toStdString();
    out["features"] = std::move(features);
    out["order_types"] = std::move(types);
    return out;
}

RestaurantServiceProfileNotifier::RestaurantServiceProfileNotifier(
    std::optional<QString> cacheKey, Fetch fetch, std::shared_ptr<SecureStorageService> storage)
    : Notifier<RestaurantServiceProfile>(RestaurantServiceProfile())
    , m_cacheKey(std::move(cacheKey))
    , m_fetch(std::move(fetch))
    , m_storage(std::move(storage))
{
    if (m_fetch)
        m_tasks.start(refresh(), u"restaurant service profile"_s);
}

RestaurantServiceProfileNotifier::~RestaurantServiceProfileNotifier()
{
    m_tasks.end();
}

QCoro::Task<> RestaurantServiceProfileNotifier::refresh()
{
    if (!m_fetch)
        co_return;
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    const Fetch fetch = m_fetch;
    const auto storage = m_storage;
    const auto cacheKey = m_cacheKey;
    // Nothing here fails the caller: the profile held stays (the cached one offline).
    try {
        co_await restoreFromCache(ticket);
        if (!life)
            co_return;
        auto fetching = fetch();
        const Json answer = co_await std::move(fetching);
        if (!life || !m_loads.isLatest(ticket))
            co_return;
        const Json &data = json::member(answer, "data");
        const RestaurantServiceProfile profile =
            RestaurantServiceProfile::fromSettings(data.is_object() ? data : answer);
        setState(profile);
        if (storage && cacheKey) {
            auto writing =
                storage->write(*cacheKey, QString::fromUtf8(json::dump(profile.toJson())));
            co_await std::move(writing);
        }
    } catch (...) {
    }
}

QCoro::Task<> RestaurantServiceProfileNotifier::restoreFromCache(LatestLoad::Ticket ticket)
{
    if (!m_storage || !m_cacheKey)
        co_return;
    const LifeToken life = lifeToken();
    auto reading = m_storage->read(*m_cacheKey);
    const std::optional<QString> stored = co_await std::move(reading);
    if (!stored || !life || !m_loads.isLatest(ticket))
        co_return;
    const Json cached = json::parse(*stored);
    // A profile from the server or from apply is never replaced by the cache.
    if (cached.is_object() && !state().loaded())
        setState(RestaurantServiceProfile::fromSettings(cached));
}

void RestaurantServiceProfileNotifier::apply(const Json &settings)
{
    // What any refresh under way brings is older than this.
    m_loads.begin();
    const RestaurantServiceProfile profile = RestaurantServiceProfile::fromSettings(settings);
    setState(profile);
    if (m_storage && m_cacheKey)
        m_tasks.start(writeCache(profile.toJson()), u"restaurant service profile cache"_s);
}

QCoro::Task<> RestaurantServiceProfileNotifier::writeCache(Json profileJson)
{
    const auto storage = m_storage;
    const QString key = *m_cacheKey;
    try {
        auto writing = storage->write(key, QString::fromUtf8(json::dump(profileJson)));
        co_await std::move(writing);
    } catch (...) {
        // The profile in memory is what counts; the next load writes the cache again.
    }
}

QString restaurantServiceProfileCacheKey(const QString &restaurantId)
{
    return u"restaurant_service_profile_"_s + restaurantId;
}

const NotifierProvider<RestaurantServiceProfileNotifier> restaurantServiceProfileProvider(
    [](Ref &ref) {
        const auto [backend, id] = ref.watchSelect(sessionContextProvider, serviceProfilePair);
        if (backend != StoreBackend::restaurant || id.isEmpty())
            return std::make_shared<RestaurantServiceProfileNotifier>(
                std::nullopt, RestaurantServiceProfileNotifier::Fetch(), nullptr);
        const auto api = ref.watch(restaurantSettingsApiProvider);
        auto storage = ref.watch(secureStorageProvider);
        return std::make_shared<RestaurantServiceProfileNotifier>(
            restaurantServiceProfileCacheKey(id), [api]() { return api->getSettings(); },
            std::move(storage));
    },
    ProviderOptions{u"restaurantServiceProfileProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
