#pragma once
// The main window's side of the customer display window: opening it on a monitor, watching
// that it stays open, and sending it messages. The cart mirror, the payment screen and the
// restaurant display service read isCustomerDisplayOpen() before they build a message.

#include "foundation/state/provider.h"
#include "foundation/state/ref.h" // overriding the entry takes a Ref
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

// The payment figures of "updatePayment".
struct CustomerDisplayPayment {
    std::optional<QString> paymentMethod;
    double amountDue = 0;
    double amountTendered = 0;
    double changeAmount = 0;
    double tipAmount = 0;
    double giftCardAmount = 0;
    std::optional<QString> giftCardCode;

    Json toJson() const;
};

class MultiWindowService {
public:
    virtual ~MultiWindowService() = default;

    // True while the window is known to be open and ready; false at start and after a
    // failed send.
    virtual bool isCustomerDisplayOpen() const = 0;
    // Sends the map as JSON text in the message "updateCart"; nothing when the window is not
    // open. A failed send forgets the window and is raised.
    virtual QCoro::Task<> updateCustomerDisplayCart(Json map) = 0;

    // True once the window is open and ready on that monitor (counted from 0); false with the
    // reason in lastError() otherwise. Never throws.
    virtual QCoro::Task<bool> openCustomerDisplay(int displayIndex, bool fullScreen);
    // Asks the window to close and forgets it; never throws.
    virtual QCoro::Task<> closeCustomerDisplay();
    // One message (argument null for none) when the window is open; nothing otherwise. A
    // failed send is logged and tried once more; a send that still fails is raised, and the
    // window is forgotten only when it is gone.
    virtual QCoro::Task<> sendToCustomerDisplay(QString method, Json argument);
    // The last failure to open or watch the window, for the settings screen.
    virtual std::optional<QString> lastError() const { return std::nullopt; }

    QCoro::Task<> updateCustomerDisplayPayment(CustomerDisplayPayment payment);
    // "idle", "cart", "payment" or "success".
    QCoro::Task<> setCustomerDisplayMode(QString mode);
    // The welcome and thank-you texts, as the display reads them (a JSON text).
    QCoro::Task<> setCustomerDisplayMessages(QString welcome, QString thankYou);

    // Sends that callers start without waiting run here; a failure is logged with its tag.
    TaskScope &tasks() { return m_tasks; }

private:
    TaskScope m_tasks;
};

// One app-wide instance: the window service over the process's multi-window facility.
extern const Provider<std::shared_ptr<MultiWindowService>> multiWindowServiceProvider;

} // namespace kelvra
