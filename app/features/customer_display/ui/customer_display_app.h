#pragma once
// The root view of the customer-display window: a second top-level window facing the
// customer. It runs its own state container and shares nothing with the main window but the
// messages it receives on its window channel.

#include "foundation/platform/window_definition.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "services/multi_window/customer_display_app_state.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace kelvra {

class CustomerDisplayContent;
class MultiWindowFacility;
class ProviderContainer;

class CustomerDisplayApp : public QWidget, private CustomerDisplayWindowControl {
    Q_OBJECT
public:
    // Registers the window with the facility and its handler; the start-up placement runs on
    // the next turn of the loop, so a host can embed the view first. `configure` is applied to
    // the display's own container before anything is read from it.
    CustomerDisplayApp(std::shared_ptr<MultiWindowFacility> facility, WindowDefinition definition,
                       std::function<void(ProviderContainer &)> configure = {},
                       QWidget *parent = nullptr);
    ~CustomerDisplayApp() override;

    qint64 windowId() const { return m_definition.windowId; }
    const CustomerDisplayAppState &displayState() const;
    CustomerDisplayContent *content() const { return m_content; }

private:
    QCoro::Task<> configureWindow(int displayIndex, bool fullScreen) override;
    QCoro::Task<> closeWindow() override;
    // Escape on a full-screen display: a movable window on the same monitor, so a till whose
    // only monitor it covered gets its own window (and the settings page's close) back.
    void leaveFullScreen();

    std::shared_ptr<MultiWindowFacility> m_facility;
    WindowDefinition m_definition;
    std::unique_ptr<ProviderContainer> m_container;
    std::shared_ptr<CustomerDisplayAppNotifier> m_state;
    Subscription m_stateSubscription;
    CustomerDisplayContent *m_content = nullptr;
    int m_displayIndex = 0; // the monitor it was last placed on
    TaskScope m_tasks;
};

// Lets the facility make customer display windows in this process: each a parentless
// top-level window, hidden until it places itself, deleted when closed.
void installCustomerDisplayWindows(MultiWindowFacility &facility,
                                   std::function<void(ProviderContainer &)> configure = {});

} // namespace kelvra
