#pragma once
// The customer display window reached through the multi-window facility: one open at a
// time, readiness awaited before it counts as open, and a check every 2 s that it is still
// there.

#include "foundation/utils/clock.h"
#include "services/multi_window/multi_window_service.h"
#include "services/multi_window/window_arguments.h"

#include <memory>
#include <optional>

namespace kelvra {

class MultiWindowFacility;

class CustomerDisplayWindowService final : public MultiWindowService {
public:
    CustomerDisplayWindowService(std::shared_ptr<MultiWindowFacility> facility, Clock &clock);
    ~CustomerDisplayWindowService() override;

    bool isCustomerDisplayOpen() const override { return m_open; }
    QCoro::Task<> updateCustomerDisplayCart(Json map) override;
    QCoro::Task<bool> openCustomerDisplay(int displayIndex, bool fullScreen) override;
    QCoro::Task<> closeCustomerDisplay() override;
    QCoro::Task<> sendToCustomerDisplay(QString method, Json argument) override;
    std::optional<QString> lastError() const override { return m_lastError; }

    bool isOpening() const { return m_opening; }
    std::optional<qint64> displayWindowId() const { return m_window; }

    static constexpr int readyAttempts = 30;
    static constexpr std::chrono::milliseconds readyAnswerLimit{1000};
    static constexpr std::chrono::milliseconds readyRetryDelay{100};
    static constexpr std::chrono::milliseconds monitorInterval{2000};
    // A failed send is tried once more after this.
    static constexpr std::chrono::milliseconds sendRetryDelay{300};

private:
    QCoro::Task<bool> open(int displayIndex, bool fullScreen);
    QCoro::Task<> waitUntilReady(qint64 windowId);
    std::optional<qint64> findCustomerDisplayWindow() const;
    // Throws when the windows cannot be listed.
    bool windowListed(qint64 windowId) const;
    void startWindowMonitor();
    void checkWindow();
    void forgetWindow();

    std::shared_ptr<MultiWindowFacility> m_facility;
    Clock &m_clock;
    std::optional<qint64> m_window;
    bool m_open = false;
    bool m_opening = false;
    std::optional<QString> m_lastError;
    std::unique_ptr<ClockTimer> m_monitor;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra
