#include "services/multi_window/multi_window_facility.h"

#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace kelvra {

WindowCallError::WindowCallError(Kind kind, QString code, QString message)
    : std::runtime_error((code + QStringLiteral(": ") + message).toStdString())
    , m_kind(kind)
    , m_code(std::move(code))
    , m_message(std::move(message))
{}

QString windowCallFailureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const WindowCallError &e) {
        return e.message();
    } catch (...) {
    }
    return userMessage(error);
}

MultiWindowFacility::MultiWindowFacility() = default;
MultiWindowFacility::~MultiWindowFacility() = default;

const std::shared_ptr<MultiWindowFacility> &MultiWindowFacility::process()
{
    static const std::shared_ptr<MultiWindowFacility> facility =
        std::make_shared<MultiWindowFacility>();
    return facility;
}

QList<DisplayMonitor> MultiWindowFacility::monitors() const
{
    return m_monitors ? m_monitors() : screenMonitors();
}

qint64 MultiWindowFacility::createWindow(const QString &arguments)
{
    if (!m_factory)
        throw std::logic_error("Bad state: This program cannot open secondary windows.");
    const WindowDefinition definition{m_nextId++, arguments};
    m_factory(*this, definition);
    return definition.windowId;
}

QList<WindowEntry> MultiWindowFacility::windows() const
{
    QList<WindowEntry> out;
    for (const auto &[id, record] : m_windows)
        out.push_back(WindowEntry{id, record.arguments});
    return out;
}

QCoro::Task<Json> MultiWindowFacility::invokeMethod(qint64 windowId, QString method, Json argument)
{
    const std::weak_ptr<MultiWindowFacility> weak = weak_from_this();
    // Queued: the window handles the call on a later turn of the loop, never inside the
    // sender's own step.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    const std::shared_ptr<MultiWindowFacility> self = weak.lock();
    if (!self) {
        throw WindowCallError(WindowCallError::Kind::failure, QStringLiteral("window_not_found"),
                              QStringLiteral("Window %1 is not open.").arg(windowId));
    }
    const auto found = self->m_windows.find(windowId);
    if (found == self->m_windows.end()) {
        throw WindowCallError(WindowCallError::Kind::failure, QStringLiteral("window_not_found"),
                              QStringLiteral("Window %1 is not open.").arg(windowId));
    }
    if (!found->second.handler) {
        throw WindowCallError(
            WindowCallError::Kind::missingHandler, QStringLiteral("no_handler"),
            QStringLiteral("No handler for method %1 on window %2").arg(method).arg(windowId));
    }
    // A copy: the window may replace or drop its handler while this call runs.
    const WindowMethodHandler handler = found->second.handler;
    Json answer;
    try {
        answer = co_await handler(std::move(method), std::move(argument));
    } catch (const WindowCallError &) {
        throw;
    } catch (const std::exception &e) {
        throw WindowCallError(WindowCallError::Kind::failure, QStringLiteral("error"),
                              QString::fromUtf8(e.what()));
    }
    co_return answer;
}

void MultiWindowFacility::hideWindow(qint64 windowId)
{
    const auto found = m_windows.find(windowId);
    if (found != m_windows.end() && found->second.hide)
        found->second.hide();
}

void MultiWindowFacility::attachWindow(const WindowDefinition &definition,
                                       std::function<void()> hide)
{
    m_windows[definition.windowId] = Record{definition.arguments, std::move(hide), {}};
    m_nextId = std::max(m_nextId, definition.windowId + 1);
}

void MultiWindowFacility::setMethodHandler(qint64 windowId, WindowMethodHandler handler)
{
    const auto found = m_windows.find(windowId);
    if (found != m_windows.end())
        found->second.handler = std::move(handler);
}

void MultiWindowFacility::detachWindow(qint64 windowId)
{
    m_windows.erase(windowId);
}

QList<DisplayMonitor> screenMonitors()
{
    QList<DisplayMonitor> out;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return out;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect full = screen->geometry();
        const QRect work = screen->availableGeometry();
        out.push_back(DisplayMonitor{QPointF(work.topLeft()), QSizeF(full.size()),
                                     work.isValid() ? std::optional<QSizeF>(QSizeF(work.size()))
                                                    : std::nullopt});
    }
    return out;
}

const Provider<std::shared_ptr<MultiWindowFacility>>
    multiWindowFacilityProvider([](Ref &) { return MultiWindowFacility::process(); },
                                ProviderOptions{QStringLiteral("multiWindowFacilityProvider")});

} // namespace kelvra
