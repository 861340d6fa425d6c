// kelvra_pos: prepares the process, opens the main window with the application inside and
// runs the event loop until that window is closed.

#include "foundation/platform/sanitizer_options.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "host_window.h"
#include "win32/win32_platform.h"

#include <QtWidgets/QApplication>

#ifndef _WIN32
#include "termination_signal_watcher.h"
#endif

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

QStringList toStringList(const std::vector<std::string> &utf8)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(utf8.size()));
    for (const std::string &text : utf8)
        list.append(QString::fromStdString(text));
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    const auto processStart = std::chrono::steady_clock::now();
    kelvra::win32::attachParentConsoleOrOpenDebugConsole();
    const bool comInitialized = kelvra::win32::initializeCom();

    // The theme preview's web engine, loaded later from its module, needs its OpenGL
    // contexts shared from before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvra_pos"));
    QApplication::setApplicationVersion(QStringLiteral("2.1.2"));
    QApplication::setOrganizationName(QStringLiteral("Kelvra"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvra POS"));
    // Only the main window decides when the program ends; a customer display or dialog left
    // open must not keep it running.
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList arguments = toStringList(kelvra::win32::commandLineArgumentsUtf8());

    // On failure the window goes and no event loop runs; the process is ending, so COM is
    // left to it.
    auto window = std::make_unique<kelvra::HostWindow>();
    window->traceFirstFrame(processStart);
    if (!window->create(arguments))
        return 1;
    window->setEndLoopOnClose(true);

#ifndef _WIN32
    kelvra::TerminationSignalWatcher termination;
    QObject::connect(&termination, &kelvra::TerminationSignalWatcher::terminationRequested,
                     window.get(), &QWidget::close);
#endif

    app.exec();

    if (comInitialized)
        kelvra::win32::uninitializeCom();
    window.reset();
    // The pool's work lays out text and pages: it ends, and its threads with their font caches,
    // while the application object that owns the fonts is still there. The window is gone by
    // now, so the wait (a large catalogue being freed, the database finishing its close) shows
    // nowhere.
    kelvra::workThreadPool().waitForDone();
    return 0;
}
