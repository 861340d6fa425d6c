#pragma once
// The main window's side of the customer display window. Only what the cart mirror needs is
// here so far; the window itself (opening, placing, watching it) comes with the devices work.
// Until then the service in the container has no window: it is never open and sends nothing.

#include "core/state/provider.h"
#include "core/utils/async/task_scope.h"
#include "core/utils/json.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class MultiWindowService {
public:
    virtual ~MultiWindowService() = default;

    // False at start and again after a failed send.
    virtual bool isCustomerDisplayOpen() const = 0;
    // Sends the map as JSON text in the message "updateCart"; nothing when the window is not
    // open. A failed send forgets the window and is raised.
    virtual QCoro::Task<> updateCustomerDisplayCart(Json map) = 0;

    // Sends that callers start without waiting run here; a failure is logged with its tag.
    TaskScope &tasks() { return m_tasks; }

private:
    TaskScope m_tasks;
};

// The service with no display window, until the window is built.
class NoCustomerDisplayService final : public MultiWindowService {
public:
    bool isCustomerDisplayOpen() const override { return false; }
    QCoro::Task<> updateCustomerDisplayCart(Json) override { co_return; }
};

// One app-wide instance.
extern const Provider<std::shared_ptr<MultiWindowService>> multiWindowServiceProvider;

} // namespace kelvra
