#pragma once
// The restaurant settings screens' data: the profile, hours and settings documents and the
// kitchen stations in one state, loaded side by side and written back; plus two read-only
// entries other features need (the financial settings, the delivery region).
//
// Every load hands the settings document to the service profile and the validated profile to
// the session (currency and time zone of the selected store). A load generation, raised by
// each load and each profile update, decides whether an awaited answer may still change the
// state: an answer that arrives after a newer load, a profile update or a restaurant switch is
// dropped. Writes share one isSaving guard, which also keeps a load from starting meanwhile.

#include "data/models/restaurant/restaurant_settings_records.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AuthNotifier;
class KitchenStationApi;
class ProviderContainer;
class RestaurantServiceProfileNotifier;
class RestaurantSettingsApi;

struct RestaurantSettingsState {
    // None before a profile is loaded.
    std::optional<RestaurantProfileRecord> profile;
    RestaurantHoursRecord hours;
    RestaurantServiceSettings settings;
    RestaurantFeatureSwitches features;
    RestaurantTaxConfig taxConfig;
    RestaurantTipConfig tipConfig;
    RestaurantReceiptConfig receiptConfig;
    // The stations, in the answer's order.
    QList<RestaurantKitchenStation> stations;
    bool isLoading = false;
    bool isSaving = false;
    // The text form of the last failure.
    std::optional<QString> error;

    // A field given replaces; with clearError the error is none whatever is passed.
    struct Changes {
        Changes() {}
        std::optional<RestaurantProfileRecord> profile;
        std::optional<RestaurantHoursRecord> hours;
        std::optional<RestaurantServiceSettings> settings;
        std::optional<RestaurantFeatureSwitches> features;
        std::optional<RestaurantTaxConfig> taxConfig;
        std::optional<RestaurantTipConfig> tipConfig;
        std::optional<RestaurantReceiptConfig> receiptConfig;
        std::optional<QList<RestaurantKitchenStation>> stations;
        std::optional<bool> isLoading;
        std::optional<bool> isSaving;
        std::optional<QString> error;
        bool clearError = false;
    };
    RestaurantSettingsState copyWith(const Changes &changes) const;

    bool operator==(const RestaurantSettingsState &) const = default;
};

// The profile's "type" in its text form; none when it has none.
std::optional<QString> restaurantProfileType(const RestaurantSettingsState &state);
// The profile's "id" in its text form; empty before a profile is loaded.
QString restaurantProfileId(const RestaurantSettingsState &state);
// A switch of the settings rules or features: on only when it is there and true.
bool restaurantSettingsSwitchOn(const FlagMap &switches, const QString &key);

class RestaurantSettingsNotifier final : public Notifier<RestaurantSettingsState> {
public:
    // What a load and a write reach besides the two APIs, looked up when used so they are
    // the session's and the profile's current holders.
    struct Links {
        // The selected store's identifier now: the profile answer must carry it.
        std::function<std::optional<QString>()> selectedStoreId;
        std::function<std::shared_ptr<AuthNotifier>()> session;
        std::function<std::shared_ptr<RestaurantServiceProfileNotifier>()> serviceProfile;
        // After every successful profile update.
        std::function<void()> profileChanged;
    };

    RestaurantSettingsNotifier(std::shared_ptr<RestaurantSettingsApi> api,
                               std::shared_ptr<KitchenStationApi> stations, Links links);

    // The four documents at once, one state change with all of them. Never fails (failures go
    // into `error`); does nothing while a write runs.
    QCoro::Task<> load();
    // True when saved. Refused (false, nothing sent) while another write runs.
    QCoro::Task<bool> updateProfile(Json changes);
    // Each reloads everything after a successful write.
    QCoro::Task<bool> updateSettings(Json changes);
    QCoro::Task<bool> updateHours(Json hours);
    void clearError();

    static QString invalidProfileMessage()
    {
        return QStringLiteral("Invalid or out-of-scope restaurant profile response.");
    }

private:
    // The profile of `answer` ("data" or the answer itself) when it belongs to the selected
    // store with text "id", "currency" and "timezone"; else FormatException.
    Json validatedProfile(const Json &answer) const;
    QCoro::Task<bool> wrapWrite(std::function<QCoro::Task<Json>()> send);

    std::shared_ptr<RestaurantSettingsApi> m_api;
    std::shared_ptr<KitchenStationApi> m_stations;
    Links m_links;
    LatestLoad m_loads;
};

// A new holder with the default state whenever the selected store's (identifier, backend
// kind) pair, the settings API or the station API changes. Creation does not load.
// Store-scoped.
extern const NotifierProvider<RestaurantSettingsNotifier> restaurantSettingsProvider;

// The backend's sample PDF of a receipt configuration ("check" or "receipt"); nothing is
// saved. Fails as RestaurantSettingsApi::previewReceipt does.
QCoro::Task<QByteArray> previewRestaurantReceipt(ProviderContainer &container, Json config,
                                                 QString document);

// The financial settings read from the settings document ("data", or the whole answer) of a
// selected restaurant store, else none without a request. Discarded when unwatched;
// store-scoped.
extern const FutureProvider<RestaurantFinancialSettings> restaurantFinancialSettingsProvider;

// The delivery area of the restaurant profile, the store's country standing in for a missing
// one; none without a selected store. Invalidated after every successful profile update.
// Store-scoped.
extern const FutureProvider<RestaurantDeliveryRegion> restaurantDeliveryRegionProvider;

} // namespace kelvra
