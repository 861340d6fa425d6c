// The program's resident memory with the register open over a shop of 100,000 products, in a
// fresh process: the benchmark program starts itself again as a child that opens the register
// as the host does (the application's entry point, its real holders and screens, offscreen),
// with a staff member signed in at the demo Mart and the loopback demo backend (run by this
// process, so its own catalogue is not counted) serving the products. The child reports its
// resident memory once the grid shows its first tiles (tiles_rss_mb); once the preload has
// brought and merged every page and the background work has ended, this process reads the
// child's VmRSS (rss_mb, split into anon_mb and file_mb) and VmHWM (peak_mb) from /proc; the
// child tells how much of its heap is in use then and how much is freed but kept (glibc).
// Arg 0: a first download into an empty database; arg 1: a relaunch over a database that
// already holds the catalogue. Args 2 and 3 are the same with a manager signed in, who lands
// on the dashboard first, as after a sign-in, and goes from it to the register once it shows
// its figures (dashboard_rss_mb): what the dashboard leaves behind is counted too. A warm
// process would hide what the program holds beside the catalogue (libraries, Qt, fonts).

#include "register_resident_bench.h"

#include "app_main.h"
#include "data/api/http_providers.h"
#include "data/models/staff_model.h"
#include "data/models/store_model.h"
#include "features/auth/state/auth_provider.h"
#include "features/backoffice/ui/dashboard_screen.h"
#include "features/navigation/state/router_provider.h"
#include "features/register/state/offline_preload_provider.h"
#include "features/register/ui/pos_screen.h"
#include "features/register/ui/product_grid.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/platform/first_frame.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/in_memory_secure_store.h"
#include "support/large_catalogue_file.h"
#include "support/test_auth_notifier.h"
#include "support/threaded_fake_backend.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QWindow>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

constexpr int kRegisterResidentProducts = 100'000;
// Bounds a hung child only: a first download of 100,000 products takes about half a minute.
constexpr int kRegisterResidentTimeoutMs = 600'000;

// A /proc status line's figure ("VmRSS:   123456 kB") in MiB; -1 when absent.
double registerResidentStatusMb(const QByteArray &status, const QByteArray &key)
{
    for (const QByteArray &line : status.split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

QByteArray registerResidentStatusOf(const QString &pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    return status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
}

// ---- the child

// The cashier goes straight to the register; the manager, who reads reports, to the dashboard.
kelvra::AuthState registerResidentSignedIn(bool manager)
{
    using namespace kelvra;
    AuthState::Fields fields;
    fields.status = AuthStatus::staffLoggedIn;
    StoreModel::Fields store;
    store.id = QString::fromLatin1(test::demo::kMartId);
    store.name = QStringLiteral("Kelvra Demo Mart");
    store.currency = QStringLiteral("MVR");
    fields.selectedStore = StoreModel(store);
    StaffModel::Fields staff;
    staff.id = manager ? QStringLiteral("501") : QStringLiteral("502");
    staff.name = manager ? QStringLiteral("Mariyam Shareef") : QStringLiteral("Ali Hameed");
    fields.staff = StaffModel(staff);
    if (manager)
        fields.permissions = {QStringLiteral("reports:read")};
    return AuthState(fields);
}

// The host's part in the first frame: the frame is drawn while the gate is held, then opened.
class RegisterResidentFirstFrame : public QObject {
public:
    bool drawn = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (!window || event->type() != QEvent::Expose || !window->isExposed() || drawn)
            return QObject::eventFilter(watched, event);
        window->removeEventFilter(this);
        QCoreApplication::sendEvent(window, event);
        drawn = true;
        kelvra::firstFrameDrawn();
        return true;
    }
};

// Notes a paint of the grid's viewport while it lists products.
class RegisterResidentTiles : public QObject {
public:
    explicit RegisterResidentTiles(kelvra::ProductGridView *grid)
        : m_grid(grid)
    {
        grid->viewport()->installEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_grid->gridModel()->rowCount() > 0)
            painted = true;
        return QObject::eventFilter(watched, event);
    }

private:
    kelvra::ProductGridView *m_grid;
};

void registerResidentSay(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The heap's bytes in use (mapped blocks included) and freed but still held, in MiB.
void registerResidentSayHeap()
{
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    std::printf("heap %.1f %.1f\n", double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0),
                double(heap.fordblks) / (1024.0 * 1024.0));
    std::fflush(stdout);
#endif
}

} // namespace

namespace kelvra::bench {

int runRegisterResidentChild(int argc, char **argv)
{
    if (argc < 4) {
        registerResidentSay("failed: the backend's address and the product count are needed");
        return 2;
    }
    const QString baseUrl = QString::fromLocal8Bit(argv[2]);
    const qint64 products = QByteArray(argv[3]).toLongLong();
    const bool dashboardFirst = argc > 4 && QByteArray(argv[4]) == "dashboard";

    ProviderContainer *container = nullptr;
    AppEnvironment environment;
    auto store = std::make_shared<test::InMemorySecureStore>();
    // The demo backend's retail token for its account at the Mart, the staff member at the till.
    store->set(StorageKeys::authTokenRetail, dashboardFirst
                                                 ? QStringLiteral("demo-retail.1001.11.501")
                                                 : QStringLiteral("demo-retail.1001.11.502"));
    environment.secureStore = store;
    environment.windowDefinition = [] {
        return std::optional<WindowDefinition>(WindowDefinition{});
    };
    environment.configureContainer = [&baseUrl, &container,
                                      dashboardFirst](ProviderContainer &made) {
        container = &made;
        test::overrideAuth(made, registerResidentSignedIn(dashboardFirst));
        made.overrideProvider(requestLogEnabledProvider, [](Ref &) { return false; });
        made.overrideProvider(envConfigProvider, [&baseUrl](Ref &) {
            EnvConfig config = EnvConfig::current();
            config.apiBaseUrl = baseUrl;
            config.restaurantApiBaseUrl = baseUrl;
            config.authBaseUrl = baseUrl;
            config.releaseMirrorOrigin = baseUrl;
            return config;
        });
    };

    holdUntilFirstFrame();
    std::unique_ptr<QWidget> view = test::await(appMain({}, std::move(environment)), 60s);
    auto window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view.release());
    window->resize(1280, 800);
    window->winId();
    RegisterResidentFirstFrame firstFrame;
    window->windowHandle()->installEventFilter(&firstFrame);
    window->show();

    if (dashboardFirst) {
        DashboardScreen *dashboard = nullptr;
        if (!test::waitUntil(
                [&] {
                    return (dashboard = window->findChild<DashboardScreen *>()) &&
                           dashboard->content() == DashboardScreen::Content::body;
                },
                60s)) {
            registerResidentSay("failed: the dashboard did not show its figures");
            return 1;
        }
        // What the shown figures began (their images, say) ends before the reading.
        test::waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
        test::waitUntil([] { return false; }, 500ms);
        const QByteArray atDashboard = registerResidentStatusOf(QStringLiteral("self"));
        std::printf("dashboard %.1f\n", registerResidentStatusMb(atDashboard, "VmRSS"));
        std::fflush(stdout);
        // Its quick way to the register.
        container->read(routerProvider)->go(QStringLiteral("/"));
    }

    PosScreen *pos = nullptr;
    if (!test::waitUntil(
            [&] { return (pos = window->findChild<PosScreen *>()) && pos->gridArea(); }, 60s)) {
        registerResidentSay("failed: the register did not open");
        return 1;
    }
    RegisterResidentTiles tiles(pos->gridArea()->grid());
    if (!test::waitUntil(
            [&] { return tiles.painted && pos->gridArea()->page() == ProductGridArea::Page::grid; },
            60s)) {
        registerResidentSay("failed: no tiles were painted");
        return 1;
    }
    const QByteArray atTiles = registerResidentStatusOf(QStringLiteral("self"));
    std::printf("tiles %.1f\n", registerResidentStatusMb(atTiles, "VmRSS"));
    std::fflush(stdout);

    const bool preloaded = test::waitUntil(
        [&] {
            const OfflinePreloadState state = container->read(offlinePreloadProvider);
            return state.productsLoaded() && !state.isPreloading() &&
                   state.productCount() >= products;
        },
        std::chrono::milliseconds(kRegisterResidentTimeoutMs));
    if (!preloaded) {
        registerResidentSay("failed: the preload did not bring every product");
        return 1;
    }
    // What the preload began (its saves, the memory it gives back) ends before the reading.
    for (int round = 0; round < 50; ++round) {
        test::waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
        workThreadPool().waitForDone();
        test::drainEvents(10);
        if (workThreadPool().activeThreadCount() == 0 && runningBackgroundTasks() == 0)
            break;
    }
    registerResidentSayHeap();
    registerResidentSay("settled");
    // The register stays open while the parent reads this process's figures, then ends it.
    test::waitUntil([] { return false; }, std::chrono::milliseconds(kRegisterResidentTimeoutMs));
    return 0;
}

} // namespace kelvra::bench

namespace {

// A home of the benchmark's own while the database is installed: the child opens the file
// made here.
class RegisterResidentHome {
public:
    RegisterResidentHome()
        : m_home(qgetenv("HOME"))
        , m_documents(qgetenv("XDG_DOCUMENTS_DIR"))
    {
        QDir(m_folder.path()).mkpath(QStringLiteral("Documents"));
    }
    bool valid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }

    // Copies the large catalogue's file to where the program in this home opens its database.
    void installCatalogue(int products)
    {
        qputenv("HOME", m_folder.path().toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", (m_folder.path() + QStringLiteral("/Documents")).toUtf8());
        kelvra::test::installLargeCatalogueDatabase(products);
        qputenv("HOME", m_home);
        if (m_documents.isEmpty())
            qunsetenv("XDG_DOCUMENTS_DIR");
        else
            qputenv("XDG_DOCUMENTS_DIR", m_documents);
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_home;
    QByteArray m_documents;
};

struct RegisterResidentRun {
    double dashboardMb = -1;
    double tilesMb = -1;
    double residentMb = -1;
    double peakMb = -1;
    double anonymousMb = -1;
    double fileMb = -1;
    double heapUsedMb = -1;
    double heapFreeMb = -1;
    double seconds = 0;
};

// One child from its start to its settled register; none when it did not get there.
std::optional<RegisterResidentRun> registerResidentRunOnce(const QString &home, const QUrl &backend,
                                                           bool dashboardFirst, QString *why)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home + QStringLiteral("/Documents"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    child.setProcessEnvironment(environment);
    child.setStandardErrorFile(QProcess::nullDevice());

    QStringList arguments{QString::fromLatin1(kelvra::bench::kRegisterResidentChildFlag),
                          backend.toString(), QString::number(kRegisterResidentProducts)};
    if (dashboardFirst)
        arguments.append(QStringLiteral("dashboard"));
    QString program = QCoreApplication::applicationFilePath();
    // A profiler the child runs under, e.g. KELVRA_RESIDENT_CHILD_WRAPPER="heaptrack -o
    // /tmp/register": its figures are then the wrapper's, its profile the child's.
    const QStringList wrapper = qEnvironmentVariable("KELVRA_RESIDENT_CHILD_WRAPPER")
                                    .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!wrapper.isEmpty()) {
        arguments.prepend(program);
        arguments = wrapper.mid(1) + arguments;
        program = wrapper.first();
    }
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    RegisterResidentRun run;
    QByteArray said;
    std::optional<RegisterResidentRun> settled;
    while (!settled && clock.elapsed() < kRegisterResidentTimeoutMs) {
        if (!child.waitForReadyRead(200) && child.state() == QProcess::NotRunning)
            break;
        said += child.readAllStandardOutput();
        for (const QByteArray &line : said.split('\n')) {
            if (line.startsWith("dashboard "))
                run.dashboardMb = line.mid(10).toDouble();
            if (line.startsWith("tiles "))
                run.tilesMb = line.mid(6).toDouble();
            if (line.startsWith("heap ")) {
                const QList<QByteArray> figures = line.mid(5).split(' ');
                run.heapUsedMb = figures.value(0).toDouble();
                run.heapFreeMb = figures.value(1).toDouble();
            }
            if (line == "settled") {
                run.seconds = double(clock.nsecsElapsed()) / 1e9;
                const QByteArray status =
                    registerResidentStatusOf(QString::number(child.processId()));
                run.residentMb = registerResidentStatusMb(status, "VmRSS");
                run.peakMb = registerResidentStatusMb(status, "VmHWM");
                run.anonymousMb = registerResidentStatusMb(status, "RssAnon");
                run.fileMb = registerResidentStatusMb(status, "RssFile");
                settled = run;
            }
        }
    }
    child.kill();
    child.waitForFinished(10'000);
    if (!settled && why)
        *why = QStringLiteral("the child did not settle; it said: ") + QString::fromUtf8(said);
    return settled;
}

void BM_RegisterResidentFreshProcess(benchmark::State &state)
{
    using namespace kelvra::test;
    const bool stored = (state.range(0) & 1) != 0;
    const bool dashboardFirst = state.range(0) >= 2;
    ThreadedFakeBackend retail([](FakeBackend &backend) {
        backend.on("HEAD", QStringLiteral("/"), FakeResponse::empty(200));
        registerDemoRoutes(backend, backend, backend, kRegisterResidentProducts);
    });
    RegisterResidentRun total;
    for (auto _ : state) {
        RegisterResidentHome home;
        if (!home.valid()) {
            state.SkipWithError("no home folder");
            return;
        }
        if (stored)
            home.installCatalogue(kRegisterResidentProducts);
        QString why;
        const std::optional<RegisterResidentRun> run =
            registerResidentRunOnce(home.path(), retail.baseUrl(), dashboardFirst, &why);
        if (!run || run->residentMb < 0) {
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
        state.SetIterationTime(run->seconds);
        total.dashboardMb = std::max(total.dashboardMb, run->dashboardMb);
        total.tilesMb = std::max(total.tilesMb, run->tilesMb);
        total.residentMb = std::max(total.residentMb, run->residentMb);
        total.peakMb = std::max(total.peakMb, run->peakMb);
        total.anonymousMb = std::max(total.anonymousMb, run->anonymousMb);
        total.fileMb = std::max(total.fileMb, run->fileMb);
        total.heapUsedMb = std::max(total.heapUsedMb, run->heapUsedMb);
        total.heapFreeMb = std::max(total.heapFreeMb, run->heapFreeMb);
    }
    state.counters["products"] = kRegisterResidentProducts;
    state.counters["stored"] = stored ? 1 : 0;
    if (dashboardFirst)
        state.counters["dashboard_rss_mb"] = total.dashboardMb;
    state.counters["tiles_rss_mb"] = total.tilesMb;
    state.counters["rss_mb"] = total.residentMb;
    state.counters["peak_mb"] = total.peakMb;
    // Of rss_mb: the heap and other private memory, and the program's files (libraries, fonts).
    state.counters["anon_mb"] = total.anonymousMb;
    state.counters["file_mb"] = total.fileMb;
    // Of the heap: what the program holds, and what it freed that malloc keeps.
    state.counters["heap_used_mb"] = total.heapUsedMb;
    state.counters["heap_free_mb"] = total.heapFreeMb;
}

} // namespace

// Each round is a whole process and a whole download: one a run.
BENCHMARK(BM_RegisterResidentFreshProcess)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
