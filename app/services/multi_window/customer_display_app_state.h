#pragma once
// What the customer display window shows, and its answers to the main window's messages.
// It lives in the display window's own container; the window's widgets only draw it and
// place the window.

#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "services/multi_window/customer_display_cart_data.h"
#include "services/multi_window/window_arguments.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

enum class CustomerDisplayMode { idle, cart, payment, success };

// "idle", "cart", ...; and back, idle for any other text (case counts).
QString customerDisplayModeName(CustomerDisplayMode mode);
CustomerDisplayMode customerDisplayModeNamed(const QString &name);

struct CustomerDisplayAppState {
    CustomerDisplayCartData cart;
    CustomerDisplayMode mode = CustomerDisplayMode::idle;
    QString welcomeText = QStringLiteral("Welcome!");
    QString thankYouText = QStringLiteral("Thank you for shopping!");
    bool configured = false;
    std::optional<QString> setupError;

    bool operator==(const CustomerDisplayAppState &) const = default;
};

// The window operations the handler needs; the display's root widget provides them.
class CustomerDisplayWindowControl {
public:
    virtual ~CustomerDisplayWindowControl() = default;
    // Places and shows the window; throws with a sentence for the main window on failure.
    virtual QCoro::Task<> configureWindow(int displayIndex, bool fullScreen) = 0;
    virtual QCoro::Task<> closeWindow() = 0;
};

class CustomerDisplayAppNotifier final : public Notifier<CustomerDisplayAppState> {
public:
    CustomerDisplayAppNotifier();

    // Before any message is handled; the control must outlive the holder.
    void setWindowControl(CustomerDisplayWindowControl *control) { m_control = control; }

    // Start-up once the handler is registered: place the window from the start argument
    // (monitor 1 and full screen when none), then answer "ready" true. A failure is kept and
    // answered to every later "ready".
    QCoro::Task<> setUp(std::optional<WindowArguments> arguments);

    // One message from the main window. The argument is null when none came. Throws
    // WindowCallError for an error reply.
    QCoro::Task<Json> handle(QString method, Json argument);

private:
    void updateCart(const Json &argument);
    void updatePayment(const Json &argument);
    void setMessages(const Json &argument);

    CustomerDisplayWindowControl *m_control = nullptr;
};

// The display window's state; each display window's container has its own.
extern const NotifierProvider<CustomerDisplayAppNotifier> customerDisplayAppProvider;

} // namespace kelvra
