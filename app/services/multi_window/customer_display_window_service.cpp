#include "services/multi_window/customer_display_window_service.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/async/first_within.h"
#include "foundation/utils/log.h"
#include "services/multi_window/customer_display_bounds.h"
#include "services/multi_window/multi_window_facility.h"

namespace kelvra {

CustomerDisplayWindowService::CustomerDisplayWindowService(
    std::shared_ptr<MultiWindowFacility> facility, Clock &clock)
    : m_facility(std::move(facility))
    , m_clock(clock)
{}

CustomerDisplayWindowService::~CustomerDisplayWindowService()
{
    *m_alive = false;
    tasks().end();
}

QCoro::Task<> CustomerDisplayWindowService::updateCustomerDisplayCart(Json map)
{
    co_await sendToCustomerDisplay(QStringLiteral("updateCart"),
                                   QString::fromUtf8(json::dump(map)).toStdString());
}

QCoro::Task<bool> CustomerDisplayWindowService::openCustomerDisplay(int displayIndex,
                                                                    bool fullScreen)
{
    if (m_opening) {
        m_lastError = QStringLiteral("The customer display is still opening.");
        co_return false;
    }
    m_opening = true;
    m_lastError.reset();
    const std::weak_ptr<bool> alive = m_alive;
    bool opened = false;
    try {
        opened = co_await open(displayIndex, fullScreen);
    } catch (...) {
        // open() handles its own failures; this is only a last guard for the flag.
    }
    if (alive.expired())
        co_return false;
    m_opening = false;
    co_return opened;
}

QCoro::Task<bool> CustomerDisplayWindowService::open(int displayIndex, bool fullScreen)
{
    const std::weak_ptr<bool> alive = m_alive;
    std::exception_ptr failure;
    try {
        customerDisplayBounds(m_facility->monitors(), displayIndex, fullScreen);
        const WindowArguments arguments{WindowType::customerDisplay, displayIndex, fullScreen};
        const std::optional<qint64> existing =
            m_open && m_window ? m_window : findCustomerDisplayWindow();
        if (!existing) {
            m_window = m_facility->createWindow(arguments.toJsonText());
            co_await waitUntilReady(*m_window);
            if (alive.expired())
                co_return false;
            // The new window placed itself from its start argument.
            m_open = true;
            startWindowMonitor();
            co_return true;
        }
        m_window = existing;
        co_await waitUntilReady(*existing);
        if (alive.expired())
            co_return false;
        co_await m_facility->invokeMethod(*existing, QStringLiteral("configureWindow"),
                                          arguments.toJson());
        if (alive.expired())
            co_return false;
        if (!m_open) {
            m_open = true;
            startWindowMonitor();
        }
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return false;

    m_lastError = windowCallFailureText(failure);
    qCWarning(lcCustomerDisplay).noquote()
        << QStringLiteral("Error opening customer display: ") + *m_lastError;
    if (const std::optional<qint64> window = m_window) {
        std::exception_ptr cleanupFailure;
        try {
            co_await m_facility->invokeMethod(*window, QStringLiteral("requestClose"), Json());
        } catch (...) {
            cleanupFailure = std::current_exception();
        }
        if (alive.expired())
            co_return false;
        if (cleanupFailure) {
            m_facility->hideWindow(*window);
            m_lastError = *m_lastError + QStringLiteral(" Display cleanup also failed: ") +
                          windowCallFailureText(cleanupFailure);
            qCWarning(lcCustomerDisplay).noquote() << *m_lastError;
        }
    }
    forgetWindow();
    co_return false;
}

QCoro::Task<> CustomerDisplayWindowService::waitUntilReady(qint64 windowId)
{
    const std::weak_ptr<bool> alive = m_alive;
    const std::shared_ptr<MultiWindowFacility> facility = m_facility;
    Clock &clock = m_clock;
    std::optional<QString> lastFailure;
    for (int attempt = 0; attempt < readyAttempts; ++attempt) {
        try {
            const std::optional<Json> answer = co_await firstWithin(
                clock, readyAnswerLimit,
                facility->invokeMethod(windowId, QStringLiteral("ready"), Json()),
                QStringLiteral("[CustomerDisplay] ready"));
            if (answer && answer->is_boolean() && answer->get<bool>())
                co_return;
        } catch (const WindowCallError &e) {
            if (e.code() == QLatin1String("display_setup_failed")) {
                // The display's text is often a state failure already: say "Bad state" once.
                const QString prefix = QStringLiteral("Bad state: ");
                throw std::logic_error(
                    (e.message().startsWith(prefix) ? e.message() : prefix + e.message())
                        .toStdString());
            }
            // Not answering yet (no handler, or a passing channel failure): try again.
            lastFailure = e.message();
        }
        if (alive.expired())
            co_return;
        co_await clock.sleepFor(readyRetryDelay);
        if (alive.expired())
            co_return;
    }
    throw std::logic_error(
        (QStringLiteral("Bad state: The customer display did not become ready: ") +
         lastFailure.value_or(QStringLiteral("initialization timed out")))
            .toStdString());
}

std::optional<qint64> CustomerDisplayWindowService::findCustomerDisplayWindow() const
{
    try {
        for (const WindowEntry &window : m_facility->windows()) {
            const std::optional<WindowArguments> arguments =
                WindowArguments::tryParse(window.arguments);
            if (arguments && arguments->windowType == WindowType::customerDisplay)
                return window.id;
        }
    } catch (...) {
        qCWarning(lcCustomerDisplay).noquote()
            << QStringLiteral("Could not list existing windows: ") +
                   windowCallFailureText(std::current_exception());
    }
    return std::nullopt;
}

void CustomerDisplayWindowService::startWindowMonitor()
{
    if (!m_monitor)
        m_monitor = m_clock.createTimer();
    const std::weak_ptr<bool> alive = m_alive;
    m_monitor->start(monitorInterval, false, [this, alive] {
        if (!alive.expired())
            checkWindow();
    });
}

void CustomerDisplayWindowService::checkWindow()
{
    if (!m_window || !m_open)
        return;
    try {
        if (windowListed(*m_window)) {
            startWindowMonitor();
            return;
        }
        forgetWindow();
        qCInfo(lcCustomerDisplay) << "Customer display window was closed";
    } catch (...) {
        m_lastError = QStringLiteral("Could not monitor customer display: ") +
                      windowCallFailureText(std::current_exception());
        qCWarning(lcCustomerDisplay).noquote() << *m_lastError;
        forgetWindow();
    }
}

void CustomerDisplayWindowService::forgetWindow()
{
    m_window.reset();
    m_open = false;
}

QCoro::Task<> CustomerDisplayWindowService::closeCustomerDisplay()
{
    const std::optional<qint64> window = m_window;
    if (!window)
        co_return;
    const std::weak_ptr<bool> alive = m_alive;
    try {
        co_await m_facility->invokeMethod(*window, QStringLiteral("requestClose"), Json());
    } catch (...) {
        qCWarning(lcCustomerDisplay).noquote()
            << QStringLiteral("Error closing customer display: ") +
                   windowCallFailureText(std::current_exception());
    }
    if (alive.expired())
        co_return;
    forgetWindow();
}

QCoro::Task<> CustomerDisplayWindowService::sendToCustomerDisplay(QString method, Json argument)
{
    const std::optional<qint64> window = m_window;
    if (!window || !m_open)
        co_return;
    const std::weak_ptr<bool> alive = m_alive;
    const std::shared_ptr<MultiWindowFacility> facility = m_facility;
    Clock &clock = m_clock;
    std::exception_ptr failure;
    // A refused message leaves the window as it was: it is tried once more, and the window is
    // forgotten only when it is gone (the monitor notices a window closed meanwhile), so one
    // bad send never leaves the display on its welcome text while the till thinks it is shut.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0) {
            co_await clock.sleepFor(sendRetryDelay);
            if (alive.expired() || m_window != window)
                co_return;
        }
        try {
            co_await facility->invokeMethod(*window, method, argument);
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        if (alive.expired())
            std::rethrow_exception(failure);
        qCWarning(lcCustomerDisplay).noquote()
            << QStringLiteral("Error sending to customer display: ") +
                   windowCallFailureText(failure);
        // Only the window this send went to: a newer one opened meanwhile stays.
        bool listed = false;
        try {
            listed = windowListed(*window);
        } catch (...) {
        }
        if (m_window == window && !listed) {
            forgetWindow();
            break;
        }
    }
    std::rethrow_exception(failure);
}

bool CustomerDisplayWindowService::windowListed(qint64 windowId) const
{
    const QList<WindowEntry> windows = m_facility->windows();
    return std::any_of(windows.begin(), windows.end(),
                       [windowId](const WindowEntry &w) { return w.id == windowId; });
}

} // namespace kelvra
