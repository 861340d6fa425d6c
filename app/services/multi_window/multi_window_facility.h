#pragma once
// The program's windows as the customer display needs them: secondary top-level windows in
// this process, each with an identifier, its start-argument text and a message channel. A
// call on a channel is queued on the event loop and carries a copy of its argument; the
// answer is a value or a WindowCallError. Nothing of one window is shared with another.
//
// The windows themselves are widgets, so the facility only keeps their records; the program
// installs the factory that makes a window, and each window registers its own handler.

#include "foundation/platform/window_definition.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"
#include "services/multi_window/customer_display_bounds.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace kelvra {

class WindowCallError : public std::runtime_error {
public:
    enum class Kind {
        missingHandler, // the window has no handler (yet), or the handler does not know the method
        failure,        // the handler, or the channel, answered with a code and a message
    };
    WindowCallError(Kind kind, QString code, QString message);

    Kind kind() const { return m_kind; }
    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }

private:
    Kind m_kind;
    QString m_code;
    QString m_message;
};

// The text a user sees for a failed call: a WindowCallError's own message, anything else
// userMessage() (a state failure keeps its "Bad state: " form).
QString windowCallFailureText(std::exception_ptr error);

// A window's handler: method name and argument (null when none) in, answer out. It throws a
// WindowCallError to answer with a failure.
using WindowMethodHandler = std::function<QCoro::Task<Json>(QString method, Json argument)>;

struct WindowEntry {
    qint64 id = 0;
    QString arguments;
};

class MultiWindowFacility : public std::enable_shared_from_this<MultiWindowFacility> {
public:
    // Makes the widget of a new secondary window, hidden, that later attaches itself.
    using WindowFactory = std::function<void(MultiWindowFacility &, const WindowDefinition &)>;
    using MonitorSource = std::function<QList<DisplayMonitor>()>;

    MultiWindowFacility();
    virtual ~MultiWindowFacility();

    // The one facility of this process.
    static const std::shared_ptr<MultiWindowFacility> &process();

    void setWindowFactory(WindowFactory factory) { m_factory = std::move(factory); }
    // Null: the screens of the running GUI.
    void setMonitorSource(MonitorSource source) { m_monitors = std::move(source); }

    // The monitors in the platform's order.
    QList<DisplayMonitor> monitors() const;

    // Creates a secondary window with that start argument and gives its identifier. Throws
    // when the program installed no factory.
    virtual qint64 createWindow(const QString &arguments);
    // The secondary windows still open.
    virtual QList<WindowEntry> windows() const;
    // Calls `method` on the window. Fails with WindowCallError: "window_not_found" for a window
    // that is gone, missingHandler while it has no handler.
    virtual QCoro::Task<Json> invokeMethod(qint64 windowId, QString method, Json argument);
    // Hides the window; nothing for a window that is gone.
    virtual void hideWindow(qint64 windowId);

    // The window side. A window registers itself with its definition and a way to hide it,
    // installs its handler when it is ready to answer, and detaches when it is destroyed.
    void attachWindow(const WindowDefinition &definition, std::function<void()> hide);
    void setMethodHandler(qint64 windowId, WindowMethodHandler handler);
    void detachWindow(qint64 windowId);

private:
    struct Record {
        QString arguments;
        std::function<void()> hide;
        WindowMethodHandler handler;
    };
    WindowFactory m_factory;
    MonitorSource m_monitors;
    std::map<qint64, Record> m_windows;
    qint64 m_nextId = 1;
};

// The monitors of the running GUI: full geometry, and the available geometry as work area.
QList<DisplayMonitor> screenMonitors();

// The facility the main window's service talks to; tests override it with a private one.
extern const Provider<std::shared_ptr<MultiWindowFacility>> multiWindowFacilityProvider;

} // namespace kelvra
