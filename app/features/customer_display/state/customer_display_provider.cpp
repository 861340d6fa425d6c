#include "features/customer_display/state/customer_display_provider.h"

#include "foundation/state/ref.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/clock_provider.h"
#include "services/multi_window/multi_window_facility.h"
#include "services/multi_window/multi_window_service.h"
#include "session/session_context.h"

namespace kelvra {

const NotifierProvider<CustomerDisplayConfigNotifier> customerDisplayConfigProvider(
    [](Ref &) { return std::make_shared<CustomerDisplayConfigNotifier>(); },
    ProviderOptions{QStringLiteral("customerDisplayConfigProvider")});

const Provider<QList<DisplayMonitor>> customerDisplaysProvider(
    [](Ref &ref) { return ref.read(multiWindowFacilityProvider)->monitors(); },
    ProviderOptions{.name = QStringLiteral("customerDisplaysProvider"), .autoDispose = true});

CustomerDisplayNotifier::CustomerDisplayNotifier(Clock &clock)
    : Notifier<CustomerDisplayState>(CustomerDisplayState{})
    , m_clock(clock)
{}

CustomerDisplayNotifier::~CustomerDisplayNotifier()
{
    m_idleTimer.reset();
    m_tasks.end();
}

void CustomerDisplayNotifier::showIdle()
{
    setState(state().copyWith(CustomerDisplayMode::idle));
}

void CustomerDisplayNotifier::showCart()
{
    setState(state().copyWith(CustomerDisplayMode::cart));
    resetIdleTimer();
}

void CustomerDisplayNotifier::showPayment()
{
    setState(state().copyWith(CustomerDisplayMode::payment));
    if (m_idleTimer)
        m_idleTimer->stop();
}

void CustomerDisplayNotifier::showSuccess()
{
    setState(state().copyWith(CustomerDisplayMode::success));
    // Every success schedules its own return; none cancels another.
    m_tasks.start(
        [](CustomerDisplayNotifier *self, Clock &clock, TaskScope::Token open) -> QCoro::Task<> {
            co_await clock.sleepFor(idleAfterSuccess);
            if (!open)
                co_return;
            if (self->state().mode == CustomerDisplayMode::success)
                self->showIdle();
        }(this, m_clock, m_tasks.token()),
        QStringLiteral("[CustomerDisplay] return after success"));
}

void CustomerDisplayNotifier::resetIdleTimer()
{
    if (!m_idleTimer)
        m_idleTimer = m_clock.createTimer();
    m_idleTimer->start(idleAfterCart, false, [this] {
        if (state().mode == CustomerDisplayMode::cart)
            showIdle();
    });
}

const NotifierProvider<CustomerDisplayNotifier> customerDisplayStateProvider(
    [](Ref &ref) { return std::make_shared<CustomerDisplayNotifier>(*ref.read(clockProvider)); },
    ProviderOptions{QStringLiteral("customerDisplayStateProvider")});

const NotifierProvider<RestaurantCustomerDisplayErrorNotifier>
    restaurantCustomerDisplayErrorProvider(
        [](Ref &) { return std::make_shared<RestaurantCustomerDisplayErrorNotifier>(); },
        ProviderOptions{QStringLiteral("restaurantCustomerDisplayErrorProvider")});

const Provider<std::shared_ptr<RestaurantCustomerDisplayService>>
    restaurantCustomerDisplayServiceProvider(
        [](Ref &ref) {
            const std::shared_ptr<RestaurantCustomerDisplayErrorNotifier> notice =
                ref.notifier(restaurantCustomerDisplayErrorProvider);
            const std::shared_ptr<CustomerDisplayConfigNotifier> config =
                ref.notifier(customerDisplayConfigProvider);
            return std::make_shared<RestaurantCustomerDisplayService>(
                ref.read(multiWindowServiceProvider),
                [notice](std::optional<QString> text) { notice->set(std::move(text)); },
                [config] { return config->state().enabled(); });
        },
        ProviderOptions{QStringLiteral("restaurantCustomerDisplayServiceProvider")});

namespace {

// What a customer display shows belongs to one store, backend and staff member.
struct CustomerDisplaySessionKey {
    std::optional<QString> storeId;
    std::optional<StoreBackend> backend;
    std::optional<QString> staffId;
    bool operator==(const CustomerDisplaySessionKey &) const = default;
};

CustomerDisplaySessionKey customerDisplaySessionKey(const AuthState &state)
{
    CustomerDisplaySessionKey key;
    if (state.selectedStore())
        key.storeId = state.selectedStore()->id();
    key.backend = state.selectedStoreBackend();
    if (state.staff())
        key.staffId = state.staff()->id();
    return key;
}

} // namespace

const Provider<CustomerDisplaySessionBlank> customerDisplaySessionBlankProvider(
    [](Ref &ref) {
        const std::shared_ptr<RestaurantCustomerDisplayService> display =
            ref.read(restaurantCustomerDisplayServiceProvider);
        ref.listen(sessionContextProvider,
                   [display](const SessionContext *previous, const SessionContext &next) {
                       const CustomerDisplaySessionKey key = customerDisplaySessionKey(next);
                       if (!previous || customerDisplaySessionKey(*previous) == key ||
                           !display->isDisplayOpen())
                           return;
                       startDetached(display->publishOrder(std::nullopt, std::nullopt, key.storeId),
                                     QStringLiteral("[CustomerDisplay] blank on session change"));
                   });
        return CustomerDisplaySessionBlank{};
    },
    ProviderOptions{QStringLiteral("customerDisplaySessionBlankProvider")});

} // namespace kelvra
