#include "features/customer_display/state/customer_display_provider.h"

#include "foundation/state/ref.h"
#include "foundation/utils/clock_provider.h"
#include "services/multi_window/multi_window_facility.h"
#include "services/multi_window/multi_window_service.h"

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

} // namespace kelvra
