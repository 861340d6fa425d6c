#pragma once
// Self-service onboarding: a new account registers, verifies its e-mail or phone, fills in
// the store form and creates its first store, a retail store on the account platform or a
// restaurant on the restaurant backend. The holder does no HTTP itself: the two platform
// repositories and the session holder do.
//
// It lives with the container, not with the screens, but not longer than the account: a
// sign-out starts it over, and a store is only ever made with the session's own user.
// The store form holds one request key for its create, kept across retries (an unanswered
// attempt may have made the store) and renewed when a form value changes or after success.

#include "data/models/change.h"
#include "data/models/platform_models.h"
#include "data/models/record_fields.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class PlatformRepository;
class ProviderContainer;
class RestaurantPlatformRepository;

enum class OnboardingStep {
    welcome,
    verifyEmail,
    verifyPhone,
    createStore,
    storeDetails,
    setupComplete
};

// "OnboardingStep.verifyEmail"
QString enumText(OnboardingStep step);

#define KELVRA_ONBOARDING_STATE_FIELDS(X)                                                          \
    X(currentStep, "", field::Plain<OnboardingStep>)                                               \
    X(isLoading, "", field::Plain<bool>)                                                           \
    X(errorMessage, "", field::Plain<std::optional<QString>>)                                      \
    X(user, "", field::Plain<std::optional<PlatformUser>>)                                         \
    X(createdStore, "", field::Plain<std::optional<PlatformStore>>)                                \
    X(currencies, "", field::Plain<QList<CurrencyOption>>)                                         \
    X(timezones, "", field::Plain<QList<TimezoneOption>>)                                          \
    X(storeName, "", field::Plain<std::optional<QString>>)                                         \
    X(storeSlug, "", field::Plain<std::optional<QString>>)                                         \
    X(storeType, "", field::Plain<std::optional<QString>>)                                         \
    X(restaurantType, "", field::Plain<std::optional<QString>>)                                    \
    X(storeCurrency, "", field::Plain<std::optional<QString>>)                                     \
    X(storeTimezone, "", field::Plain<std::optional<QString>>)                                     \
    X(storeCountry, "", field::Plain<std::optional<QString>>)                                      \
    X(slugCheckResult, "", field::Plain<std::optional<SlugCheckResponse>>)

// copyWith: a change not given keeps the field; std::nullopt given clears an optional one.
class OnboardingState {
public:
    KELVRA_RECORD_MEMBERS(OnboardingState, KELVRA_ONBOARDING_STATE_FIELDS)
    KELVRA_RECORD_VALUE(OnboardingState)

    // "restaurant" makes a restaurant; any other kind, or none, a retail store.
    bool isRestaurant() const { return m_fields.storeType == QStringLiteral("restaurant"); }

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(OnboardingState)

// The store form's values; a value not given keeps its field.
struct StoreFormUpdate {
    std::optional<QString> name;
    std::optional<QString> slug;
    std::optional<QString> storeType;
    std::optional<QString> restaurantType;
    std::optional<QString> country;
    std::optional<QString> currency;
    std::optional<QString> timezone;
};

class OnboardingNotifier final : public Notifier<OnboardingState> {
public:
    // Starts the start-up check without waiting.
    OnboardingNotifier(std::shared_ptr<PlatformRepository> platformRepository,
                       std::shared_ptr<RestaurantPlatformRepository> restaurantPlatformRepository,
                       ProviderContainer &container);
    ~OnboardingNotifier() override;

    static QString nameAndSlugRequiredMessage()
    {
        return QStringLiteral("Store name and slug are required");
    }
    static QString emailRequiredMessage()
    {
        return QStringLiteral("Please add an email to your account before creating a store.");
    }
    static QString restaurantOptionsUnavailableMessage()
    {
        return QStringLiteral("Restaurant currency or timezone options are unavailable.");
    }

    // Creates the account, opens the session and picks the next step. The phone country code
    // is the dial code with its "+", the number the national digits.
    QCoro::Task<bool> registerAccount(QString email, QString firstName, QString lastName,
                                      QString password, QString passwordConfirmation,
                                      QString phoneCountryCode, QString phoneNumber);
    void skipEmailVerification();
    void markEmailVerifiedLocally();
    void updateUserEmail(QString email);
    QCoro::Task<> refreshUser();
    void clearError();

    void updateStoreForm(const StoreFormUpdate &update);
    // Asks the backend of the form's kind. Only the answer for the slug most recently asked
    // about lands, and only while the form holds no other slug: an older one answering last
    // changes nothing.
    QCoro::Task<bool> checkSlugAvailability(QString slug);
    QCoro::Task<> loadConfigOptions();
    QCoro::Task<bool> createStore();
    // Raises a failure of the secure store.
    QCoro::Task<> completeOnboarding();

    // Back to the state of a new holder: the account that filled it has gone.
    void reset();

    // The request key the next create sends; empty before the first attempt.
    const QString &storeRequestKey() const { return m_storeRequestKey; }

    // The readable sentence of a failure of an onboarding action.
    static QString getErrorMessage(std::exception_ptr error);
    // "xxxxxxxx-xxxx-4xxx-axxx-xxxxxxxxxx00": the first twelve digits from the time, the rest
    // from the system's secure random source.
    static QString generateIdempotencyKey(std::int64_t microsSinceEpoch);

    const TaskScope &tasks() const { return m_tasks; }

private:
    QCoro::Task<> initialize();
    QCoro::Task<bool> createRetailStore(QString email);
    QCoro::Task<bool> createRestaurantStore(QString email);
    // The form's request key, made on first use.
    QString requestKey();
    void set(const OnboardingState::Changes &changes);

    std::shared_ptr<PlatformRepository> m_platformRepository;
    std::shared_ptr<RestaurantPlatformRepository> m_restaurantPlatformRepository;
    ProviderContainer &m_container;
    // Raised by every option load and every change of kind.
    std::uint64_t m_configLoadGeneration = 0;
    std::optional<QString> m_loadedConfigKind;
    // Slug checks: only the latest one lands, and a reset forgets every one under way.
    LatestLoad m_slugChecks;
    // Forgets what a reset leaves behind (a registration, a creation under way).
    LatestLoad m_actions;
    QString m_storeRequestKey;
    // Last, so it ends first.
    TaskScope m_tasks;
};

extern const NotifierProvider<OnboardingNotifier> onboardingProvider;
extern const Provider<OnboardingStep> onboardingStepProvider;

} // namespace kelvra
