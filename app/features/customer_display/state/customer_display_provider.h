#pragma once
// The main window's customer display entries: the device's display settings, the preview
// state of the settings screen, the monitor list, and the restaurant display service with
// its notice.

#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/clock.h"
#include "services/multi_window/customer_display_app_state.h"
#include "services/multi_window/customer_display_bounds.h"
#include "services/multi_window/customer_display_config.h"
#include "services/multi_window/restaurant_customer_display_service.h"

#include <QtCore/QList>

#include <memory>
#include <optional>

namespace kelvra {

class CustomerDisplayConfigNotifier final : public Notifier<CustomerDisplayConfig> {
public:
    CustomerDisplayConfigNotifier()
        : Notifier<CustomerDisplayConfig>(CustomerDisplayConfig())
    {}
    void set(CustomerDisplayConfig config) { setState(std::move(config)); }
};

// Starts at the defaults; not stored on the device.
extern const NotifierProvider<CustomerDisplayConfigNotifier> customerDisplayConfigProvider;

// The connected monitors; read again once nobody watches it.
extern const Provider<QList<DisplayMonitor>> customerDisplaysProvider;

struct CustomerDisplayState {
    CustomerDisplayMode mode = CustomerDisplayMode::cart;
    QString welcomeText = QStringLiteral("Welcome!");
    QString thankYouText = QStringLiteral("Thank you for shopping!");

    CustomerDisplayState copyWith(CustomerDisplayMode nextMode) const
    {
        CustomerDisplayState next = *this;
        next.mode = nextMode;
        return next;
    }
    bool operator==(const CustomerDisplayState &) const = default;
};

// The settings screen's preview of the four modes. It sends nothing to the window: a cart left
// alone returns to idle after 30 s, a success after 5 s.
class CustomerDisplayNotifier final : public Notifier<CustomerDisplayState> {
public:
    explicit CustomerDisplayNotifier(Clock &clock);
    ~CustomerDisplayNotifier() override;

    void showIdle();
    void showCart();
    void showPayment();
    void showSuccess();
    bool hasIdleTimer() const { return m_idleTimer && m_idleTimer->isActive(); }

    static constexpr std::chrono::milliseconds idleAfterCart{30000};
    static constexpr std::chrono::milliseconds idleAfterSuccess{5000};

private:
    void resetIdleTimer();

    Clock &m_clock;
    std::unique_ptr<ClockTimer> m_idleTimer;
    TaskScope m_tasks;
};

extern const NotifierProvider<CustomerDisplayNotifier> customerDisplayStateProvider;

class RestaurantCustomerDisplayErrorNotifier final : public Notifier<std::optional<QString>> {
public:
    RestaurantCustomerDisplayErrorNotifier()
        : Notifier<std::optional<QString>>(std::nullopt)
    {}
    void set(std::optional<QString> notice) { setState(std::move(notice)); }
};

// The restaurant display's last notice, shown beside the other hardware notices.
extern const NotifierProvider<RestaurantCustomerDisplayErrorNotifier>
    restaurantCustomerDisplayErrorProvider;

// App-lifetime.
extern const Provider<std::shared_ptr<RestaurantCustomerDisplayService>>
    restaurantCustomerDisplayServiceProvider;

struct CustomerDisplaySessionBlank {
    bool operator==(const CustomerDisplaySessionBlank &) const = default;
};

// App-lifetime, kept by the root view; no value of its own. While the window is open, a change
// of the selected store, its backend or the signed-in staff member blanks it (no order, the
// idle screen): a sign-out leaves nothing of the last sale in front of the next customer.
extern const Provider<CustomerDisplaySessionBlank> customerDisplaySessionBlankProvider;

} // namespace kelvra
