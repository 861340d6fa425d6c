#include "features/restaurant/common/state/restaurant_settings_provider.h"

#include "data/api/restaurant/kitchen_station_api.h"
#include "data/api/restaurant/restaurant_settings_api.h"
#include "data/api/restaurant/restaurant_settings_api_provider.h"
#include "features/auth/state/auth_provider.h"
#include "features/restaurant/common/state/restaurant_service_profile_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/auth_state.h"
#include "session/entries/kitchen_station_api_provider.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QStringList restaurantSettingsStoreTags()
{
    return QStringList{QString::fromLatin1(kStoreScopedTag)};
}

// A copy of an object, else an empty object (nlohmann keys are texts already).
Json restaurantSettingsAsMap(const Json &value)
{
    return value.is_object() ? value : Json::object();
}

// The "data" member, or the whole answer when there is none.
const Json &restaurantSettingsPayload(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    return data.is_null() ? answer : data;
}

QCoro::Task<Json> restaurantSettingsKeepFirstFailure(QCoro::Task<Json> request,
                                                     std::shared_ptr<std::exception_ptr> first)
{
    try {
        co_return co_await std::move(request);
    } catch (...) {
        if (!*first)
            *first = std::current_exception();
    }
    co_return Json::object();
}

using RestaurantSettingsPair = std::pair<QString, std::optional<StoreBackend>>;

RestaurantSettingsPair restaurantSettingsPair(const AuthState &auth)
{
    const auto &store = auth.selectedStore();
    return {store ? store->id() : QString(), auth.selectedStoreBackend()};
}

bool restaurantSettingsIsRestaurantStore(const RestaurantSettingsPair &pair)
{
    return !pair.first.isEmpty() && pair.second == StoreBackend::restaurant;
}

} // namespace

RestaurantSettingsState RestaurantSettingsState::copyWith(const Changes &changes) const
{
    RestaurantSettingsState next = *this;
    if (changes.profile)
        next.profile = *changes.profile;
    if (changes.hours)
        next.hours = *changes.hours;
    if (changes.settings)
        next.settings = *changes.settings;
    if (changes.features)
        next.features = *changes.features;
    if (changes.taxConfig)
        next.taxConfig = *changes.taxConfig;
    if (changes.tipConfig)
        next.tipConfig = *changes.tipConfig;
    if (changes.receiptConfig)
        next.receiptConfig = *changes.receiptConfig;
    if (changes.stations)
        next.stations = *changes.stations;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.isSaving)
        next.isSaving = *changes.isSaving;
    if (changes.clearError)
        next.error.reset();
    else if (changes.error)
        next.error = changes.error;
    return next;
}

std::optional<QString> restaurantProfileType(const RestaurantSettingsState &state)
{
    return state.profile ? state.profile->type : std::nullopt;
}

QString restaurantProfileId(const RestaurantSettingsState &state)
{
    return state.profile ? state.profile->id : QString();
}

bool restaurantSettingsSwitchOn(const FlagMap &switches, const QString &key)
{
    return flagOf(switches, key).value_or(false);
}

RestaurantSettingsNotifier::RestaurantSettingsNotifier(std::shared_ptr<RestaurantSettingsApi> api,
                                                       std::shared_ptr<KitchenStationApi> stations,
                                                       Links links)
    : Notifier<RestaurantSettingsState>({})
    , m_api(std::move(api))
    , m_stations(std::move(stations))
    , m_links(std::move(links))
{}

Json RestaurantSettingsNotifier::validatedProfile(const Json &answer) const
{
    const Json profile = restaurantSettingsAsMap(restaurantSettingsPayload(answer));
    const Json &id = json::member(profile, "id");
    const std::optional<QString> selected = m_links.selectedStoreId();
    // Never shown or stored for another restaurant than the selected one.
    const bool accepted = id.is_string() && selected && json::toQString(id) == *selected &&
                          json::member(profile, "currency").is_string() &&
                          json::member(profile, "timezone").is_string();
    if (!accepted)
        throw FormatException(invalidProfileMessage());
    return profile;
}

QCoro::Task<> RestaurantSettingsNotifier::load()
{
    if (state().isSaving)
        co_return;
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    // The restaurant this load is for: an answer that arrives once another one is selected
    // belongs to no screen any more, even if this holder is still reachable.
    const std::optional<QString> restaurant = m_links.selectedStoreId();
    const auto current = [this, life, ticket, restaurant] {
        return life && m_loads.isLatest(ticket) && m_links.selectedStoreId() == restaurant;
    };
    RestaurantSettingsState::Changes starting;
    starting.isLoading = true;
    starting.clearError = true;
    setState(state().copyWith(starting));

    const auto api = m_api;
    const auto stationApi = m_stations;
    std::exception_ptr failure;
    try {
        // All four are sent before any answer is awaited.
        auto first = std::make_shared<std::exception_ptr>();
        auto profileRequest = restaurantSettingsKeepFirstFailure(api->getProfile(), first);
        auto hoursRequest = restaurantSettingsKeepFirstFailure(api->getHours(), first);
        auto settingsRequest = restaurantSettingsKeepFirstFailure(api->getSettings(), first);
        auto stationsRequest = restaurantSettingsKeepFirstFailure(stationApi->list(false), first);
        const Json profileAnswer = co_await std::move(profileRequest);
        const Json hoursAnswer = co_await std::move(hoursRequest);
        const Json settingsAnswer = co_await std::move(settingsRequest);
        const Json stationsAnswer = co_await std::move(stationsRequest);
        if (*first)
            std::rethrow_exception(*first);

        const Json settingsDocument =
            restaurantSettingsAsMap(restaurantSettingsPayload(settingsAnswer));
        if (!current())
            co_return;
        if (const auto serviceProfile = m_links.serviceProfile())
            serviceProfile->apply(settingsDocument);

        const Json profile = validatedProfile(profileAnswer);
        const auto session = m_links.session();
        auto refreshing =
            session->refreshSelectedRestaurantProfile(RestaurantLocalization::fromProfile(profile));
        co_await std::move(refreshing);
        if (!current())
            co_return;

        const Json &stationList = json::member(stationsAnswer, "data");
        RestaurantSettingsState::Changes done;
        done.profile = RestaurantProfileRecord::fromJson(profile);
        done.hours = RestaurantHoursRecord::fromJson(restaurantSettingsPayload(hoursAnswer));
        done.settings =
            RestaurantServiceSettings::fromJson(json::member(settingsDocument, "settings"));
        done.features =
            RestaurantFeatureSwitches::fromJson(json::member(settingsDocument, "features"));
        done.taxConfig =
            RestaurantTaxConfig::fromJson(json::member(settingsDocument, "tax_config"));
        done.tipConfig =
            RestaurantTipConfig::fromJson(json::member(settingsDocument, "tip_config"));
        done.receiptConfig =
            RestaurantReceiptConfig::fromJson(json::member(settingsDocument, "receipt_config"));
        done.stations = restaurantKitchenStations(
            stationList.is_null() ? json::member(stationsAnswer, "stations") : stationList);
        done.isLoading = false;
        setState(state().copyWith(done));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!current())
        co_return;
    RestaurantSettingsState::Changes failed;
    failed.isLoading = false;
    failed.error = describe(failure);
    setState(state().copyWith(failed));
}

QCoro::Task<bool> RestaurantSettingsNotifier::updateProfile(Json changes)
{
    if (state().isSaving)
        co_return false;
    const LifeToken life = lifeToken();
    // A load still under way will not overwrite what this write brings.
    m_loads.begin();
    const std::optional<QString> restaurant = m_links.selectedStoreId();
    const auto current = [this, life, restaurant] {
        return life && m_links.selectedStoreId() == restaurant;
    };
    RestaurantSettingsState::Changes starting;
    starting.isSaving = true;
    starting.isLoading = false;
    starting.clearError = true;
    setState(state().copyWith(starting));

    // A concept change brings the type's default settings: only then is everything reloaded.
    const bool reload = (changes.is_object() && changes.contains("type")) ||
                        json::member(changes, "apply_type_defaults") == Json(true);
    const auto api = m_api;
    std::exception_ptr failure;
    try {
        auto sending = api->updateProfile(std::move(changes));
        const Json answer = co_await std::move(sending);
        if (!current())
            co_return false;
        const Json profile = validatedProfile(answer);
        const auto session = m_links.session();
        auto refreshing =
            session->refreshSelectedRestaurantProfile(RestaurantLocalization::fromProfile(profile));
        co_await std::move(refreshing);
        if (!current())
            co_return false;
        RestaurantSettingsState::Changes saved;
        saved.profile = RestaurantProfileRecord::fromJson(profile);
        saved.isSaving = false;
        setState(state().copyWith(saved));
        if (m_links.profileChanged)
            m_links.profileChanged();
        if (reload) {
            auto loading = load();
            co_await std::move(loading);
        }
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!current())
        co_return false;
    RestaurantSettingsState::Changes failed;
    failed.isSaving = false;
    failed.error = describe(failure);
    setState(state().copyWith(failed));
    co_return false;
}

QCoro::Task<bool> RestaurantSettingsNotifier::updateSettings(Json changes)
{
    const auto api = m_api;
    return wrapWrite([api, changes = std::move(changes)]() mutable {
        return api->updateSettings(std::move(changes));
    });
}

QCoro::Task<bool> RestaurantSettingsNotifier::updateHours(Json hours)
{
    const auto api = m_api;
    return wrapWrite(
        [api, hours = std::move(hours)]() mutable { return api->updateHours(std::move(hours)); });
}

QCoro::Task<bool> RestaurantSettingsNotifier::wrapWrite(std::function<QCoro::Task<Json>()> send)
{
    if (state().isSaving)
        co_return false;
    const LifeToken life = lifeToken();
    const std::optional<QString> restaurant = m_links.selectedStoreId();
    const auto current = [this, life, restaurant] {
        return life && m_links.selectedStoreId() == restaurant;
    };
    RestaurantSettingsState::Changes starting;
    starting.isSaving = true;
    starting.clearError = true;
    setState(state().copyWith(starting));

    std::exception_ptr failure;
    try {
        auto sending = send();
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!current())
        co_return false;
    if (failure) {
        RestaurantSettingsState::Changes failed;
        failed.isSaving = false;
        failed.error = describe(failure);
        setState(state().copyWith(failed));
        co_return false;
    }
    RestaurantSettingsState::Changes saved;
    saved.isSaving = false;
    setState(state().copyWith(saved));
    auto loading = load();
    co_await std::move(loading);
    co_return true;
}

void RestaurantSettingsNotifier::clearError()
{
    if (auto next = withoutError(state(), &RestaurantSettingsState::error))
        setState(std::move(*next));
}

QCoro::Task<QByteArray> previewRestaurantReceipt(ProviderContainer &container, Json config,
                                                 QString document)
{
    // Held by the call, so a store switch meanwhile cannot free it.
    const std::shared_ptr<RestaurantSettingsApi> api =
        container.read(restaurantSettingsApiProvider);
    auto previewing = api->previewReceipt(std::move(config), std::move(document));
    co_return co_await std::move(previewing);
}

const NotifierProvider<RestaurantSettingsNotifier> restaurantSettingsProvider(
    [](Ref &ref) {
        ref.watchSelect(authProvider, restaurantSettingsPair);
        auto api = ref.watch(restaurantSettingsApiProvider);
        auto stations = ref.watch(kitchenStationApiProvider);
        ProviderContainer *container = &ref.container();
        RestaurantSettingsNotifier::Links links;
        links.selectedStoreId = [container]() -> std::optional<QString> {
            const AuthState auth = container->read(authProvider);
            if (!auth.selectedStore())
                return std::nullopt;
            return auth.selectedStore()->id();
        };
        links.session = [container] { return container->notifier(authProvider); };
        links.serviceProfile = [container] {
            return container->notifier(restaurantServiceProfileProvider);
        };
        links.profileChanged = [container] {
            container->invalidate(restaurantDeliveryRegionProvider);
        };
        return std::make_shared<RestaurantSettingsNotifier>(std::move(api), std::move(stations),
                                                            std::move(links));
    },
    ProviderOptions{u"restaurantSettingsProvider"_s, false, restaurantSettingsStoreTags()});

const FutureProvider<RestaurantFinancialSettings> restaurantFinancialSettingsProvider(
    [](Ref &ref) -> QCoro::Task<RestaurantFinancialSettings> {
        const RestaurantSettingsPair pair = ref.watchSelect(authProvider, restaurantSettingsPair);
        if (!restaurantSettingsIsRestaurantStore(pair))
            co_return RestaurantFinancialSettings();
        const auto api = ref.watch(restaurantSettingsApiProvider);
        auto reading = api->getSettings();
        const Json answer = co_await std::move(reading);
        co_return RestaurantFinancialSettings::fromJson(restaurantSettingsPayload(answer));
    },
    ProviderOptions{u"restaurantFinancialSettingsProvider"_s, true, restaurantSettingsStoreTags()});

const FutureProvider<RestaurantDeliveryRegion> restaurantDeliveryRegionProvider(
    [](Ref &ref) -> QCoro::Task<RestaurantDeliveryRegion> {
        const AuthState auth = ref.watch(authProvider);
        if (!auth.selectedStore())
            co_return RestaurantDeliveryRegion();
        const QString fallbackCountry = auth.selectedStore()->countryCode().value_or(QString());
        const auto api = ref.watch(restaurantSettingsApiProvider);
        auto reading = api->getProfile();
        const Json answer = co_await std::move(reading);
        co_return RestaurantDeliveryRegion::fromProfile(answer, fallbackCountry);
    },
    ProviderOptions{u"restaurantDeliveryRegionProvider"_s, false, restaurantSettingsStoreTags()});

} // namespace kelvra
