// The fake backend as a program: `fake_backend [--port N]` serves the demo routes on
// 127.0.0.1 until interrupted (SIGINT or SIGTERM ends it with status 0).

#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <exception>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

constexpr quint16 kDefaultPort = 8787;

#ifdef Q_OS_UNIX
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

// A signal handler may only write to a descriptor; the event loop reads it and quits.
void quitOnSignals(QCoreApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}
#else
void onSignal(int)
{
    QCoreApplication::quit();
}

void quitOnSignals(QCoreApplication &)
{
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}
#endif

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fake_backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake backend on 127.0.0.1 for trying the "
                                                    "point of sale without real backends."));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Port to listen on (default %1).").arg(kDefaultPort), QStringLiteral("N"));
    parser.addOption(portOption);
    parser.process(app);

    quint16 port = kDefaultPort;
    if (parser.isSet(portOption)) {
        bool ok = false;
        const uint value = parser.value(portOption).toUInt(&ok);
        if (!ok || value == 0 || value > 65535) {
            std::fprintf(stderr, "fake_backend: --port needs a number from 1 to 65535\n");
            return 2;
        }
        port = static_cast<quint16>(value);
    }

    // Show each request as it arrives: this program exists to be watched.
    QLoggingCategory::setFilterRules(QStringLiteral("kelvra.test.FakeBackend.debug=true"));

    try {
        kelvra::test::FakeBackend backend(port);
        kelvra::test::registerDemoRoutes(backend);
        quitOnSignals(app);
        std::printf("fake backend listening on %s\n",
                    backend.baseUrl().toString().toUtf8().constData());
        std::fflush(stdout);
        const int status = QCoreApplication::exec();
        return status;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "fake_backend: %s\n", error.what());
        return 1;
    }
}
