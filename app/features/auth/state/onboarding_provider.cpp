#include "features/auth/state/onboarding_provider.h"

#include "features/auth/state/auth_provider.h"

#include "data/api/endpoints/platform_api.h"
#include "data/api/failure_sentence.h"
#include "data/repositories/platform_repository.h"
#include "data/repositories/restaurant_platform_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/log.h"

#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <stdexcept>
#include <tuple>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

bool onboardingSignedIn(AuthStatus status)
{
    return status == AuthStatus::authenticated || status == AuthStatus::storeSelected ||
           status == AuthStatus::staffLoggedIn;
}

bool hasText(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

bool needsEmailVerificationStep(const PlatformUser &user)
{
    return hasText(user.email()) && !user.emailVerified();
}

bool needsPhoneVerificationStep(const PlatformUser &user)
{
    return hasText(user.phone());
}

OnboardingStep stepAfterSignIn(const PlatformUser &user)
{
    if (user.hasStores())
        return OnboardingStep::setupComplete;
    return user.emailVerified() ? OnboardingStep::createStore : OnboardingStep::verifyEmail;
}

const char *const kRestaurantKind = "restaurant";
const char *const kRetailKind = "retail";

} // namespace

QString enumText(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::welcome:
        return u"OnboardingStep.welcome"_s;
    case OnboardingStep::verifyEmail:
        return u"OnboardingStep.verifyEmail"_s;
    case OnboardingStep::verifyPhone:
        return u"OnboardingStep.verifyPhone"_s;
    case OnboardingStep::createStore:
        return u"OnboardingStep.createStore"_s;
    case OnboardingStep::storeDetails:
        return u"OnboardingStep.storeDetails"_s;
    case OnboardingStep::setupComplete:
        return u"OnboardingStep.setupComplete"_s;
    }
    return u"OnboardingStep.welcome"_s;
}

KELVRA_DEFINE_RECORD_COPY(OnboardingState, KELVRA_ONBOARDING_STATE_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(OnboardingState, KELVRA_ONBOARDING_STATE_FIELDS)

OnboardingNotifier::OnboardingNotifier(
    std::shared_ptr<PlatformRepository> platformRepository,
    std::shared_ptr<RestaurantPlatformRepository> restaurantPlatformRepository,
    ProviderContainer &container)
    : Notifier<OnboardingState>(OnboardingState())
    , m_platformRepository(std::move(platformRepository))
    , m_restaurantPlatformRepository(std::move(restaurantPlatformRepository))
    , m_container(container)
{
    m_tasks.start(initialize(), u"[Onboarding] start-up check"_s);
}

OnboardingNotifier::~OnboardingNotifier() = default;

void OnboardingNotifier::set(const OnboardingState::Changes &changes)
{
    setState(state().copyWith(changes));
}

QCoro::Task<> OnboardingNotifier::initialize()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_actions.action();
    const auto repository = m_platformRepository;
    set({.isLoading = true});

    bool hasAuth = false;
    std::exception_ptr failure;
    try {
        hasAuth = co_await repository->hasPlatformAuth();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_actions.isRemembered(ticket))
        co_return;
    if (failure) {
        set({.isLoading = false, .errorMessage = failureTextForm(failure)});
        co_return;
    }
    if (hasAuth) {
        std::optional<PlatformUser> user;
        try {
            user = co_await repository->getCurrentUser();
        } catch (...) {
            // Not signed in after all: onboarding starts at the beginning.
        }
        if (!life || !m_actions.isRemembered(ticket))
            co_return;
        if (user) {
            set({.currentStep = stepAfterSignIn(*user), .isLoading = false, .user = *user});
            co_return;
        }
    }
    set({.currentStep = OnboardingStep::welcome, .isLoading = false});
}

QCoro::Task<bool> OnboardingNotifier::registerAccount(QString email, QString firstName,
                                                      QString lastName, QString password,
                                                      QString passwordConfirmation,
                                                      QString phoneCountryCode, QString phoneNumber)
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_actions.action();
    const auto repository = m_platformRepository;
    set({.isLoading = true, .errorMessage = std::nullopt});

    std::optional<PlatformLoginResponse> response;
    std::exception_ptr failure;
    try {
        auto registration = repository->registerAccount(
            std::move(email), std::move(firstName), std::move(lastName), std::move(password),
            std::move(passwordConfirmation), std::move(phoneCountryCode), std::move(phoneNumber));
        response = co_await std::move(registration);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_actions.isRemembered(ticket))
        co_return false;
    if (failure) {
        set({.isLoading = false, .errorMessage = getErrorMessage(failure)});
        co_return false;
    }
    m_container.notifier(authProvider)->hydrateAfterRegister(*response);
    const PlatformUser &user = response->user();
    const OnboardingStep next = needsEmailVerificationStep(user)   ? OnboardingStep::verifyEmail
                                : needsPhoneVerificationStep(user) ? OnboardingStep::verifyPhone
                                                                   : OnboardingStep::createStore;
    set({.currentStep = next, .isLoading = false, .user = user});
    co_return true;
}

void OnboardingNotifier::skipEmailVerification()
{
    set({.currentStep = OnboardingStep::createStore});
}

void OnboardingNotifier::markEmailVerifiedLocally()
{
    if (!state().user())
        return;
    set({.currentStep = OnboardingStep::createStore,
         .user = state().user()->copyWith({.emailVerified = true})});
}

void OnboardingNotifier::updateUserEmail(QString email)
{
    if (!state().user()) {
        m_tasks.start(refreshUser(), u"[Onboarding] user reload"_s);
        return;
    }
    set({.user = state().user()->copyWith({.email = std::optional<QString>(std::move(email))})});
}

QCoro::Task<> OnboardingNotifier::refreshUser()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_actions.action();
    const auto repository = m_platformRepository;
    try {
        const PlatformUser user = co_await repository->getCurrentUser();
        if (life && m_actions.isRemembered(ticket))
            set({.user = user});
    } catch (...) {
        // The user as held stays; the next action that needs it asks again.
    }
}

void OnboardingNotifier::clearError()
{
    if (state().errorMessage())
        set({.errorMessage = std::nullopt});
}

void OnboardingNotifier::updateStoreForm(const StoreFormUpdate &update)
{
    const OnboardingState &before = state();
    if (update.storeType &&
        (*update.storeType == QLatin1String(kRestaurantKind)) != before.isRestaurant()) {
        ++m_configLoadGeneration;
        m_loadedConfigKind.reset();
        // A check asked of the other backend says nothing about this one.
        m_slugChecks.forget();
        set({.isLoading = false,
             .currencies = QList<CurrencyOption>(),
             .timezones = QList<TimezoneOption>(),
             .storeCurrency = std::nullopt,
             .storeTimezone = std::nullopt,
             .slugCheckResult = std::nullopt});
    }
    OnboardingState::Changes changes;
    if (update.name)
        changes.storeName = update.name;
    if (update.slug)
        changes.storeSlug = update.slug;
    if (update.storeType)
        changes.storeType = update.storeType;
    if (update.restaurantType)
        changes.restaurantType = update.restaurantType;
    if (update.country)
        changes.storeCountry = update.country;
    if (update.currency)
        changes.storeCurrency = update.currency;
    if (update.timezone)
        changes.storeTimezone = update.timezone;
    const OnboardingState next = state().copyWith(changes);
    const auto formOf = [](const OnboardingState &s) {
        return std::tuple(s.storeName(), s.storeSlug(), s.storeType(), s.restaurantType(),
                          s.storeCurrency(), s.storeTimezone(), s.storeCountry());
    };
    // Another store is asked for: the key of the one asked for before may not stand for it.
    if (formOf(next) != formOf(before))
        m_storeRequestKey.clear();
    setState(next);
}

QCoro::Task<bool> OnboardingNotifier::checkSlugAvailability(QString slug)
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_slugChecks.begin();
    std::optional<SlugCheckResponse> answer;
    std::exception_ptr failure;
    try {
        if (state().isRestaurant()) {
            const auto repository = m_restaurantPlatformRepository;
            answer = co_await repository->checkSlug(slug);
        } else {
            const auto repository = m_platformRepository;
            answer = co_await repository->checkSlug(slug);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the answer for the subdomain asked about last, and still the form's, lands.
    if (!life || !m_slugChecks.isLatest(ticket))
        co_return false;
    if (state().storeSlug() && *state().storeSlug() != slug)
        co_return false;
    if (failure) {
        set({.slugCheckResult = SlugCheckResponse(SlugCheckResponse::Fields{
                 .available = false, .message = getErrorMessage(failure)})});
        co_return false;
    }
    set({.storeSlug = slug, .slugCheckResult = *answer});
    co_return answer->available();
}

QCoro::Task<> OnboardingNotifier::loadConfigOptions()
{
    const QString kind =
        state().isRestaurant() ? QLatin1String(kRestaurantKind) : QLatin1String(kRetailKind);
    if (m_loadedConfigKind == kind)
        co_return;
    const LifeToken life = lifeToken();
    const std::uint64_t generation = ++m_configLoadGeneration;
    set({.isLoading = true, .errorMessage = std::nullopt});

    QList<CurrencyOption> currencies;
    QList<TimezoneOption> timezones;
    std::exception_ptr failure;
    try {
        if (kind == QLatin1String(kRestaurantKind)) {
            const auto repository = m_restaurantPlatformRepository;
            RestaurantConfigOptions options = co_await repository->getConfigOptions();
            currencies = std::move(options.currencies);
            timezones = std::move(options.timezones);
        } else {
            const auto repository = m_platformRepository;
            // Both requests go out at once.
            auto currencyLoad = repository->getCurrencies();
            auto timezoneLoad = repository->getTimezones();
            currencies = co_await std::move(currencyLoad);
            timezones = co_await std::move(timezoneLoad);
        }
        if (kind == QLatin1String(kRestaurantKind) && (currencies.isEmpty() || timezones.isEmpty()))
            throw std::logic_error(
                (u"Bad state: "_s + restaurantOptionsUnavailableMessage()).toStdString());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || generation != m_configLoadGeneration)
        co_return;
    if (failure) {
        qCWarning(lcAuth).noquote() << u"Error loading config options: "_s + describe(failure);
        set({.isLoading = false, .errorMessage = getErrorMessage(failure)});
        co_return;
    }
    m_loadedConfigKind = kind;
    set({.isLoading = false, .currencies = currencies, .timezones = timezones});
}

QCoro::Task<bool> OnboardingNotifier::createStore()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_actions.action();
    if (!state().storeName() || !state().storeSlug()) {
        set({.errorMessage = nameAndSlugRequiredMessage()});
        co_return false;
    }
    // Only the session's own account may be the store's: a user held from an earlier
    // account is asked for again.
    const std::optional<PlatformUser> sessionUser = m_container.read(authProvider).platformUser();
    const bool sameAccount =
        state().user() && sessionUser && state().user()->id() == sessionUser->id();
    if (state().user() && !sameAccount)
        set({.user = std::nullopt});
    if (!state().user() || !hasText(state().user()->email())) {
        co_await refreshUser();
        if (!life || !m_actions.isRemembered(ticket))
            co_return false;
    }
    const std::optional<PlatformUser> user = state().user();
    if (!user || !hasText(user->email())) {
        set({.errorMessage = emailRequiredMessage()});
        co_return false;
    }
    set({.isLoading = true, .errorMessage = std::nullopt});
    const QString email = *user->email();
    if (state().isRestaurant())
        co_return co_await createRestaurantStore(email);
    co_return co_await createRetailStore(email);
}

QString OnboardingNotifier::requestKey()
{
    if (m_storeRequestKey.isEmpty()) {
        Clock *clock = m_container.read(clockProvider);
        m_storeRequestKey = generateIdempotencyKey(clock->nowMicrosSinceEpoch());
    }
    return m_storeRequestKey;
}

QCoro::Task<bool> OnboardingNotifier::createRetailStore(QString email)
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_actions.action();
    const auto repository = m_platformRepository;
    const OnboardingState &form = state();
    NewStore store(*form.storeName(), *form.storeSlug(), std::move(email));
    store.storeType = form.storeType();
    store.currency = form.storeCurrency();
    store.timezone = form.storeTimezone();
    store.country = form.storeCountry();

    std::optional<CreateStoreResponse> response;
    std::exception_ptr failure;
    try {
        auto creation = repository->createStore(std::move(store), requestKey());
        response = co_await std::move(creation);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_actions.isRemembered(ticket))
        co_return false;
    if (failure) {
        set({.isLoading = false, .errorMessage = getErrorMessage(failure)});
        co_return false;
    }
    m_storeRequestKey.clear();
    set({.currentStep = OnboardingStep::setupComplete,
         .isLoading = false,
         .createdStore = response->store()});
    co_return true;
}

QCoro::Task<bool> OnboardingNotifier::createRestaurantStore(QString email)
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_actions.action();
    const auto repository = m_restaurantPlatformRepository;
    const OnboardingState &form = state();
    Json body{{"name", json::fromQString(*form.storeName())},
              {"slug", json::fromQString(*form.storeSlug())},
              {"email", json::fromQString(email)},
              {"type", json::fromQString(form.restaurantType().value_or(u"casual_dining"_s))}};
    if (form.storeCurrency())
        body["currency"] = json::fromQString(*form.storeCurrency());
    if (form.storeTimezone())
        body["timezone"] = json::fromQString(*form.storeTimezone());
    if (form.storeCountry())
        body["country"] = json::fromQString(*form.storeCountry());

    std::optional<UnifiedStore> created;
    std::exception_ptr failure;
    try {
        auto creation = repository->createRestaurant(requestKey(), std::move(body));
        created = co_await std::move(creation);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_actions.isRemembered(ticket))
        co_return false;
    if (failure) {
        set({.isLoading = false, .errorMessage = getErrorMessage(failure)});
        co_return false;
    }
    m_storeRequestKey.clear();
    m_container.notifier(authProvider)->appendRestaurantStore(*created);
    const PlatformStore store(PlatformStore::Fields{
        .id = created->id(),
        .name = created->name(),
        .slug = created->slug(),
        .domain = created->domain(),
        .storefrontUrl = created->storefrontUrl(),
        .industry = created->industry(),
        .storeType = u"restaurant"_s,
        .currency = created->currency(),
        .currencySymbol = created->currencySymbol(),
        .timezone = created->timezone(),
        .country = created->country(),
        .logoUrl = created->logoUrl(),
    });
    set({.currentStep = OnboardingStep::setupComplete, .isLoading = false, .createdStore = store});
    co_return true;
}

QCoro::Task<> OnboardingNotifier::completeOnboarding()
{
    const auto repository = m_platformRepository;
    co_await repository->markOnboardingCompleted();
}

void OnboardingNotifier::reset()
{
    m_actions.forget();
    m_slugChecks.forget();
    ++m_configLoadGeneration;
    m_loadedConfigKind.reset();
    m_storeRequestKey.clear();
    setState(OnboardingState());
}

QString OnboardingNotifier::getErrorMessage(std::exception_ptr error)
{
    static const FailureSentences onboardingFailureSentences{
        .statuses = {{{422}, u"Please check your input and try again"_s},
                     {{409}, u"This email is already registered"_s},
                     {{401}, u"Invalid credentials. Please try again."_s},
                     {{403}, u"Access denied."_s},
                     {{404}, u"Resource not found."_s},
                     {{500, 502, 503}, u"Server error. Please try again later."_s}},
        .connection = u"Unable to connect. Please check your internet connection."_s,
        .timeout = u"Connection timed out. Please try again."_s,
        .generic = u"Something went wrong. Please try again."_s,
        .stateErrorsAsText = true,
    };
    return failureSentence(error, {.table = &onboardingFailureSentences});
}

QString OnboardingNotifier::generateIdempotencyKey(std::int64_t microsSinceEpoch)
{
    QString time =
        QString::number(static_cast<qulonglong>(std::max<std::int64_t>(microsSinceEpoch, 0)), 16)
            .rightJustified(12, u'0')
            .left(12);
    QRandomGenerator *random = QRandomGenerator::system();
    QString digits;
    for (int i = 0; i < 2; ++i)
        digits += QString::number(random->generate(), 16).rightJustified(8, u'0');
    return time.mid(0, 8) + u'-' + time.mid(8, 4) + u"-4"_s + digits.mid(0, 3) + u"-a"_s +
           digits.mid(3, 3) + u'-' + digits.mid(6, 10) + u"00"_s;
}

const NotifierProvider<OnboardingNotifier> onboardingProvider(
    [](Ref &ref) {
        auto notifier = std::make_shared<OnboardingNotifier>(
            ref.watch(platformRepositoryProvider), ref.watch(restaurantPlatformRepositoryProvider),
            ref.container());
        // What one account filled in is not the next one's: a sign-out (through loading) or
        // an expiry after a session starts onboarding over.
        std::weak_ptr<OnboardingNotifier> weak = notifier;
        auto wasSignedIn = std::make_shared<bool>(false);
        ref.listen(
            authProvider,
            [weak, wasSignedIn](const AuthState *, const AuthState &next) {
                if (onboardingSignedIn(next.status())) {
                    *wasSignedIn = true;
                    return;
                }
                if (next.status() != AuthStatus::unauthenticated || !*wasSignedIn)
                    return;
                *wasSignedIn = false;
                if (const auto held = weak.lock())
                    held->reset();
            },
            true);
        return notifier;
    },
    ProviderOptions{u"onboardingProvider"_s});

const Provider<OnboardingStep>
    onboardingStepProvider([](Ref &ref) { return ref.watch(onboardingProvider).currentStep(); },
                           ProviderOptions{u"onboardingStepProvider"_s});

} // namespace kelvra
