#include "host_window.h"

#include "app_main.h"
#include "foundation/errors/exceptions.h"
#include "foundation/platform/first_frame.h"
#include "foundation/utils/log.h"
#include "ui_common/first_window_placement.h"
#include "win32/win32_platform.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QLoggingCategory>
#include <QtGui/QCloseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QBoxLayout>
#include <qcoro/qcorotask.h>

#include <exception>

namespace kelvra {
namespace {

Q_LOGGING_CATEGORY(lcHostStartup, "kelvra.Startup", QtWarningMsg)

// Shared with the coroutine so that a run cut short (the loop told to quit from elsewhere)
// never writes into a finished stack frame.
struct Creation {
    QEventLoop loop;
    bool done = false;
    std::unique_ptr<QWidget> view;
    std::exception_ptr error;
};

QCoro::Task<> runAppMain(std::shared_ptr<Creation> creation, QStringList arguments)
{
    try {
        creation->view = co_await appMain(std::move(arguments));
    } catch (...) {
        creation->error = std::current_exception();
    }
    creation->done = true;
    creation->loop.quit();
}

} // namespace

HostWindow::HostWindow()
{
    setWindowTitle(QStringLiteral("Kelvra POS"));
    // Logical pixels: Qt scales them by the DPI of the monitor the window lands on. The whole
    // window stays inside that monitor's work area.
    placeFirstWindow(*this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

HostWindow::~HostWindow() = default;

bool HostWindow::create(QStringList arguments)
{
    // What the first screen starts but does not show waits until its first frame is drawn.
    holdUntilFirstFrame();
    auto creation = std::make_shared<Creation>();
    auto running = runAppMain(creation, std::move(arguments));
    if (!creation->done)
        creation->loop.exec();
    if (!creation->done) {
        qCCritical(lcApp) << "Could not create the main window: start-up was interrupted";
        return false;
    }
    if (creation->error) {
        qCCritical(lcApp).noquote()
            << "Could not create the main window:" << describe(creation->error);
        return false;
    }
    if (!creation->view) {
        qCCritical(lcApp).noquote()
            << "Could not create the main window: the application gave no view";
        return false;
    }
    embedRootView(std::move(creation->view));
    // Creating the native window here lets the title bar and icon be set before it appears.
    void *native = reinterpret_cast<void *>(winId());
    windowHandle()->installEventFilter(this);
    win32::applyProgramIcon(native);
    win32::applySystemTheme(native);
    show();
    m_rootView->setFocus();
    return true;
}

void HostWindow::setEndLoopOnClose(bool endLoop)
{
    m_endLoopOnClose = endLoop;
}

void HostWindow::traceFirstFrame(std::chrono::steady_clock::time_point processStart)
{
    m_traceFrom = processStart;
}

bool HostWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *window = qobject_cast<QWindow *>(watched);
    if (!window || event->type() != QEvent::Expose || !window->isExposed())
        return QWidget::eventFilter(watched, event);
    // The window draws its first frame while handling the expose: handled here, what waited
    // for that frame starts once it is in the backing store.
    window->removeEventFilter(this);
    QCoreApplication::sendEvent(window, event);
    firstFrameDrawn();
    if (m_traceFrom) {
        const auto drawn = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - *m_traceFrom);
        qCInfo(lcHostStartup).noquote()
            << QStringLiteral("[Startup] first frame drawn %1 ms after start").arg(drawn.count());
        m_traceFrom.reset();
    }
    return true;
}

void HostWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The application goes with its window; later, deleting it is safe even when the close
    // came from one of its own slots.
    if (m_rootView)
        m_rootView->deleteLater();
    if (m_endLoopOnClose)
        QCoreApplication::quit();
}

bool HostWindow::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    if (eventType == "windows_generic_MSG")
        win32::handleColorizationChanged(message);
    return QWidget::nativeEvent(eventType, message, result);
}

void HostWindow::embedRootView(std::unique_ptr<QWidget> view)
{
    if (m_rootView)
        delete m_rootView.data();
    m_rootView = view.release();
    // The customer display names its own window.
    if (!m_rootView->windowTitle().isEmpty())
        setWindowTitle(m_rootView->windowTitle());
    layout()->addWidget(m_rootView);
    setFocusProxy(m_rootView);
}

} // namespace kelvra

#include "moc_host_window.cpp"
