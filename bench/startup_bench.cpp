// The program's cold start, two ways.
// BM_ColdStartToFirstFrame: the real kelvra_pos started offscreen in a home of its own (its
// database made by a first, untimed run), timed from the start of the process to the line its
// main window logs once its first frame is drawn; the process ends there. Counter
// `in_process_ms`: the same moment counted from the program's main. Without a session it
// opens on the sign-in screen.
// BM_ColdStartToRegisterFrame: the application's entry point (appMain, as the host calls it)
// with a staff member already signed in, so the first frame is the register's, over a database
// file holding `products` products and a loopback backend serving them; timed from the call
// to the window's first drawn frame, holding the first-frame gate as the host does. The session
// is given, not restored from the keychain.
// Pin them to the cores a measurement names (taskset -c 2,3 scripts/bench
// --benchmark_filter=ColdStart).

#include "app_main.h"
#include "data/local/database/app_database.h"
#include "data/models/staff_model.h"
#include "data/models/store_model.h"
#include "features/auth/state/auth_provider.h"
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

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QWindow>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

constexpr int kStartupBenchTimeoutMs = 20000;

struct StartupBenchRun {
    double wallMs = 0;
    double inProcessMs = 0;
};

// One start of the program up to its first frame; none when it did not get there.
std::optional<StartupBenchRun> startupBenchStartOnce(const QString &home, QString *why)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home + QStringLiteral("/Documents"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("kelvra.Startup.info=true"));
    // No desktop secret service: the program meets the keyring a headless machine has.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);

    static const QRegularExpression drawn(
        QStringLiteral("\\[Startup\\] first frame drawn (\\d+) ms after start"));
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(KELVRA_POS_BINARY), {});
    QByteArray output;
    std::optional<StartupBenchRun> run;
    while (!run && clock.elapsed() < kStartupBenchTimeoutMs) {
        if (!program.waitForReadyRead(100) && program.state() == QProcess::NotRunning)
            break;
        output += program.readAll();
        const QRegularExpressionMatch match = drawn.match(QString::fromUtf8(output));
        if (match.hasMatch())
            run = StartupBenchRun{clock.nsecsElapsed() / 1e6, match.captured(1).toDouble()};
    }
    program.kill();
    program.waitForFinished(5000);
    if (!run && why)
        *why = QStringLiteral("no first frame; the program said: ") + QString::fromUtf8(output);
    return run;
}

void BM_ColdStartToFirstFrame(benchmark::State &state)
{
    QTemporaryDir home;
    QString why;
    // The first start makes the database and the folders, as an installed program has them.
    if (!home.isValid() || !startupBenchStartOnce(home.path(), &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    double inProcess = 0;
    for (auto _ : state) {
        const std::optional<StartupBenchRun> run = startupBenchStartOnce(home.path(), &why);
        if (!run) {
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
        state.SetIterationTime(run->wallMs / 1000.0);
        inProcess += run->inProcessMs;
    }
    state.counters["in_process_ms"] =
        benchmark::Counter(inProcess / static_cast<double>(state.iterations()));
}

// Notes the moment the window's first frame is drawn: the expose is handled here, as the host
// window does, so the frame is in the backing store when the time is taken.
class StartupBenchFirstFrame : public QObject {
public:
    std::optional<qint64> drawnAtNs;
    QElapsedTimer *clock = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (!window || event->type() != QEvent::Expose || !window->isExposed() || drawnAtNs)
            return QObject::eventFilter(watched, event);
        window->removeEventFilter(this);
        QCoreApplication::sendEvent(window, event);
        drawnAtNs = clock->nsecsElapsed();
        kelvra::firstFrameDrawn();
        return true;
    }
};

kelvra::AuthState startupBenchStaffSignedIn()
{
    using namespace kelvra;
    AuthState::Fields fields;
    fields.status = AuthStatus::staffLoggedIn;
    StoreModel::Fields store;
    store.id = QStringLiteral("11");
    store.name = QStringLiteral("Kelvra Demo Mart");
    store.currency = QStringLiteral("MVR");
    fields.selectedStore = StoreModel(store);
    StaffModel::Fields staff;
    staff.id = QStringLiteral("7");
    staff.name = QStringLiteral("Ali Hameed");
    fields.staff = StaffModel(staff);
    return AuthState(fields);
}

// A home of the benchmark's own while it runs, so the program's database is the one made here.
class StartupBenchHome {
public:
    StartupBenchHome()
        : m_home(qgetenv("HOME"))
        , m_documents(qgetenv("XDG_DOCUMENTS_DIR"))
    {
        qputenv("HOME", m_folder.path().toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", (m_folder.path() + QStringLiteral("/Documents")).toUtf8());
        QDir(m_folder.path()).mkpath(QStringLiteral("Documents"));
    }
    ~StartupBenchHome()
    {
        qputenv("HOME", m_home);
        if (m_documents.isEmpty())
            qunsetenv("XDG_DOCUMENTS_DIR");
        else
            qputenv("XDG_DOCUMENTS_DIR", m_documents);
    }
    bool valid() const { return m_folder.isValid(); }

private:
    QTemporaryDir m_folder;
    QByteArray m_home;
    QByteArray m_documents;
};

void BM_ColdStartToRegisterFrame(benchmark::State &state)
{
    using namespace kelvra;
    using namespace kelvra::test;
    const int products = static_cast<int>(state.range(0));
    StartupBenchHome home;
    if (!home.valid()) {
        state.SkipWithError("no home folder");
        return;
    }
    if (products > 0)
        installLargeCatalogueDatabase(products);
    ThreadedFakeBackend retail([products](FakeBackend &backend) {
        backend.on("HEAD", QStringLiteral("/"), FakeResponse::empty(200));
        registerDemoRoutes(backend, backend, backend, products);
    });

    for (auto _ : state) {
        AppEnvironment environment;
        auto store = std::make_shared<InMemorySecureStore>();
        store->set(StorageKeys::authTokenRetail, QStringLiteral("demo-token"));
        environment.secureStore = store;
        environment.windowDefinition = [] {
            return std::optional<WindowDefinition>(WindowDefinition{});
        };
        environment.configureContainer = [&retail](ProviderContainer &container) {
            overrideAuth(container, startupBenchStaffSignedIn());
            container.overrideProvider(envConfigProvider, [&retail](Ref &) {
                EnvConfig config = EnvConfig::current();
                config.apiBaseUrl = retail.baseUrl().toString();
                config.restaurantApiBaseUrl = retail.baseUrl().toString();
                config.authBaseUrl = retail.baseUrl().toString();
                config.releaseMirrorOrigin = retail.baseUrl().toString();
                return config;
            });
        };

        QElapsedTimer clock;
        StartupBenchFirstFrame firstFrame;
        firstFrame.clock = &clock;
        clock.start();
        // As the host does: what the first screen starts but does not show waits for its frame.
        holdUntilFirstFrame();
        std::unique_ptr<QWidget> view = await(appMain({}, std::move(environment)));
        auto window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view.release());
        window->resize(1280, 800);
        window->winId();
        window->windowHandle()->installEventFilter(&firstFrame);
        window->show();
        waitUntil([&] { return firstFrame.drawnAtNs.has_value(); }, std::chrono::seconds(20));
        if (!firstFrame.drawnAtNs) {
            state.SkipWithError("the window drew no frame");
            return;
        }
        state.SetIterationTime(static_cast<double>(*firstFrame.drawnAtNs) / 1e9);

        // What the start-up began after the frame (the catalogue's load and save) ends before
        // the next start, so no start shares the cores with the one before.
        state.PauseTiming();
        window.reset();
        for (int round = 0; round < 50; ++round) {
            waitUntil([] { return runningBackgroundTasks() == 0; }, std::chrono::seconds(5));
            workThreadPool().waitForDone();
            drainEvents(10);
            if (workThreadPool().activeThreadCount() == 0 && runningBackgroundTasks() == 0)
                break;
        }
        state.ResumeTiming();
    }
    state.counters["products"] = products;
}

} // namespace

BENCHMARK(BM_ColdStartToRegisterFrame)
    ->Arg(0)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
