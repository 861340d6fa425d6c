// The fake backend as a program: `fake_backend [--port N] [--products N]` serves the demo
// routes on 127.0.0.1 until interrupted (SIGINT or SIGTERM ends it with status 0). The retail
// backend listens on N, the restaurant backend on N+1 and the authentication service on N+2,
// since the two backends share request paths. --products serves a generated catalogue of that
// size, to try the register as a large shop has it. The demo bistro's Bar printer listens on
// N+3 and shows each ticket it prints; `--assign-demo-printers` instead writes the bistro's
// printer assignments into the device database this user's program opens, then ends.

#include "data/local/database/app_database.h"
#include "support/async_test.h"
#include "support/demo_printers.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

constexpr quint16 kDefaultPort = 8787;
// The generated barcodes have eight digits for the product's number.
constexpr int kMaxCatalogueProducts = 10'000'000;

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

// A port option's value, or `fallback` when it is not given; nothing for a bad value.
std::optional<quint16> portValue(const QCommandLineParser &parser, const QCommandLineOption &option,
                                 uint fallback)
{
    uint value = fallback;
    if (parser.isSet(option)) {
        bool ok = false;
        value = parser.value(option).toUInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<quint16>(value);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fake_backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Fake backends on 127.0.0.1 for trying the point of sale without real "
                       "backends.\n\n") +
        kelvra::test::demo::summary());
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Retail backend port (default %1).").arg(kDefaultPort), QStringLiteral("N"));
    const QCommandLineOption restaurantPortOption(
        QStringLiteral("restaurant-port"),
        QStringLiteral("Restaurant backend port (default: retail port + 1)."), QStringLiteral("N"));
    const QCommandLineOption authPortOption(
        QStringLiteral("auth-port"),
        QStringLiteral("Authentication service port (default: retail port + 2)."),
        QStringLiteral("N"));
    const QCommandLineOption productsOption(
        QStringLiteral("products"),
        QStringLiteral("Catalogue size: the hand-made demo products, then generated ones up to N "
                       "in all (names such as \"Cola zero 160\", SKUs GEN-000001 on, barcodes "
                       "8909...; default: the hand-made ones alone)."),
        QStringLiteral("N"));
    const QCommandLineOption barPrinterPortOption(
        QStringLiteral("bar-printer-port"),
        QStringLiteral("The demo bistro's Bar printer (ESC/POS over TCP) port (default: retail "
                       "port + %1).")
            .arg(kelvra::test::kDemoBarPrinterPortOffset),
        QStringLiteral("N"));
    const QCommandLineOption assignPrintersOption(
        QStringLiteral("assign-demo-printers"),
        QStringLiteral("Give the device database (Documents/%1 of this user) the demo bistro's "
                       "printer assignments, unless it has some, and end.")
            .arg(QLatin1String(kelvra::AppDatabase::kFileName)));
    parser.addOptions({portOption, restaurantPortOption, authPortOption, productsOption,
                       barPrinterPortOption, assignPrintersOption});
    parser.process(app);

    int catalogueProducts = 0;
    if (parser.isSet(productsOption)) {
        bool ok = false;
        catalogueProducts = parser.value(productsOption).toInt(&ok);
        if (!ok || catalogueProducts < 0 || catalogueProducts > kMaxCatalogueProducts) {
            std::fprintf(stderr, "fake_backend: --products is a number from 0 to %d\n",
                         kMaxCatalogueProducts);
            return 2;
        }
    }

    const std::optional<quint16> retailPort = portValue(parser, portOption, kDefaultPort);
    const std::optional<quint16> restaurantPort =
        retailPort ? portValue(parser, restaurantPortOption, *retailPort + 1u) : std::nullopt;
    const std::optional<quint16> authPort =
        retailPort ? portValue(parser, authPortOption, *retailPort + 2u) : std::nullopt;
    const std::optional<quint16> barPrinterPort =
        retailPort ? portValue(parser, barPrinterPortOption,
                               *retailPort + uint(kelvra::test::kDemoBarPrinterPortOffset))
                   : std::nullopt;
    if (!retailPort || !restaurantPort || !authPort || !barPrinterPort) {
        std::fprintf(stderr, "fake_backend: ports are numbers from 1 to 65535\n");
        return 2;
    }

    if (parser.isSet(assignPrintersOption)) {
        try {
            kelvra::AppDatabase database(kelvra::AppDatabase::defaultPath());
            const bool written = kelvra::test::await(
                kelvra::test::assignDemoBistroPrinters(database, *barPrinterPort));
            std::printf(written ? "demo printers assigned in %s\n"
                                : "printer assignments kept in %s\n",
                        database.path().toUtf8().constData());
            database.close();
            return 0;
        } catch (const std::exception &error) {
            std::fprintf(stderr, "fake_backend: %s\n", error.what());
            return 1;
        }
    }

    // Show each request as it arrives: this program exists to be watched.
    QLoggingCategory::setFilterRules(QStringLiteral("kelvra.test.FakeBackend.debug=true"));

    try {
        kelvra::test::FakeBackend retail(*retailPort);
        kelvra::test::FakeBackend restaurant(*restaurantPort);
        kelvra::test::FakeBackend auth(*authPort);
        kelvra::test::registerDemoRoutes(retail, restaurant, auth, catalogueProducts);
        kelvra::test::DemoPrinter bar(QStringLiteral("Bar"), *barPrinterPort);
        QObject::connect(
            &bar, &kelvra::test::DemoPrinter::printed, [&bar](const QByteArray &ticket) {
                std::printf("%s printer (127.0.0.1:%u) printed:\n%s\n",
                            bar.name().toUtf8().constData(), unsigned(bar.port()),
                            kelvra::test::DemoPrinter::ticketText(ticket).toUtf8().constData());
                std::fflush(stdout);
            });
        quitOnSignals(app);
        std::printf("fake backend listening: retail %s, restaurant %s, auth %s, Bar printer "
                    "127.0.0.1:%u\n",
                    retail.baseUrl().toString().toUtf8().constData(),
                    restaurant.baseUrl().toString().toUtf8().constData(),
                    auth.baseUrl().toString().toUtf8().constData(), unsigned(bar.port()));
        std::fflush(stdout);
        const int status = QCoreApplication::exec();
        return status;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "fake_backend: %s\n", error.what());
        return 1;
    }
}
