// The register of a shop with 100,000 products, launched as the host launches it (the
// application's entry point, its real holders, repositories and screens, offscreen) over a
// database file that already holds the catalogue and a loopback backend serving the same
// products from a thread of its own. A watchdog on the GUI thread fails the test on any stall
// over 50 ms from launch to the grid's first painted tiles, and over 100 ms through the
// preload that fetches and merges every page of the catalogue and through 20 keystrokes typed
// into the search field at a person's pace, and over 100 ms while the register closes. The
// register is then launched again over the same file: that launch's refresh finds every page
// as stored and writes next to nothing to the database. Each phase prints its time and its
// longest wait; a stall prints with the frames the GUI thread was in.

#include "app_main.h"
#include "data/api/http_providers.h"
#include "data/models/staff_model.h"
#include "data/models/store_model.h"
#include "features/auth/state/auth_provider.h"
#include "features/register/state/offline_preload_provider.h"
#include "features/register/state/product_provider.h"
#include "features/register/ui/pos_screen.h"
#include "features/register/ui/product_grid.h"
#include "features/register/ui/register_screen_fixture.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/platform/first_frame.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/gui_watchdog.h"
#include "support/in_memory_secure_store.h"
#include "support/large_catalogue_file.h"
#include "support/test_auth_notifier.h"
#include "support/threaded_fake_backend.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QUrlQuery>
#include <QtGui/QImageReader>
#include <QtGui/QWindow>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkInformation>
#include <QtNetwork/QNetworkReply>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

constexpr int kLargeShopProducts = 100'000;
constexpr auto kLargeShopLongestStall = 100ms;
// A launch that keeps the window answering within three frames. An unoptimised build (the
// suite's own, on a two-core runner) gets the later phases' bound: there one teardown of a
// network manager alone can wait 70 ms.
#ifdef NDEBUG
constexpr auto kLargeShopLongestLaunchStall = 50ms;
#else
constexpr auto kLargeShopLongestLaunchStall = kLargeShopLongestStall;
#endif
// What a launch over a catalogue already in hand may write: the preload's own bookkeeping,
// never the catalogue again.
constexpr std::int64_t kLargeShopRelaunchMostBytes = 1'000'000;
const QString kLaunchPhase = QStringLiteral("launch to the first tiles");
const QString kRelaunchPhase = QStringLiteral("second launch to the first tiles");
// The test waiting for what a closed register left running; not the register's own time.
const QString kLargeShopSettlePhase = QStringLiteral("background work ending after a close");
// Twenty keystrokes; product 111 is "Chocolate golden 111".
const QString kLargeShopQuery = QStringLiteral("chocolate golden 111");

AuthState largeShopStaffSignedIn()
{
    // The register tests' staff member, at the demo backend's store.
    AuthState::Fields fields = registerScreenStaffFields();
    fields.selectedStore = fields.selectedStore->copyWith(
        {.id = QString::fromLatin1(demo::kMartId), .name = QStringLiteral("Kelvra Demo Mart")});
    fields.staff = fields.staff->copyWith({.id = QStringLiteral("502")});
    return AuthState(fields);
}

// The host's part in the first frame: the frame is drawn while the gate is held, then opened.
class LargeShopFirstFrame : public QObject {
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
        firstFrameDrawn();
        return true;
    }
};

// Notes a paint of the grid's viewport while it lists products.
class LargeShopTilesPainted : public QObject {
public:
    explicit LargeShopTilesPainted(ProductGridView *grid)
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
    ProductGridView *m_grid;
};

// What the backend served of the whole catalogue's pages, counted on its thread.
struct LargeShopPagesServed {
    std::atomic<int> pages{0};
    std::atomic<bool> lastPageServed{false};
};

// Names each phase for the watchdog and prints its figures: its time and its longest wait of
// the GUI thread.
class LargeShopPhases {
public:
    explicit LargeShopPhases(GuiWatchdog &watchdog)
        : m_watchdog(watchdog)
    {}
    void begin(const QString &name)
    {
        m_name = name;
        m_watchdog.setPhase(name);
        m_stallsBefore = m_watchdog.stalls().size();
        m_clock.start();
    }
    void end()
    {
        m_lastMs = m_clock.elapsed();
        const QList<GuiWatchdog::Stall> stalls = m_watchdog.stalls();
        std::printf("[RegisterLargeCatalogue] %s: %lld ms, %lld stalls over %lld ms, longest "
                    "wait %lld ms\n",
                    qPrintable(m_name), static_cast<long long>(m_lastMs),
                    static_cast<long long>(stalls.size() - m_stallsBefore),
                    static_cast<long long>(kLargeShopLongestLaunchStall.count()),
                    static_cast<long long>(m_watchdog.longestWaitInPhase().count()));
        std::fflush(stdout);
    }
    qint64 lastMs() const { return m_lastMs; }

private:
    GuiWatchdog &m_watchdog;
    QString m_name;
    qsizetype m_stallsBefore = 0;
    QElapsedTimer m_clock;
    qint64 m_lastMs = 0;
};

// What Qt loads once per process on first use, as a started program has done before its
// window: the TLS and network-information plugins of the first request, the image plugins, the
// fonts of a first painted text. Each test runs in a process of its own; this is not the
// register's launch.
void largeShopWarmQt(const QUrl &backend)
{
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.head(QNetworkRequest(backend));
    waitUntil([reply] { return reply->isFinished(); }, 10s);
    delete reply;
    QNetworkInformation::loadDefaultBackend();
    QImageReader::supportedImageFormats();
    QImageReader(QStringLiteral(":/no-such-image.png")).read();
    QLabel label(QStringLiteral("Cola zero 160 MVR 12.00"));
    label.grab();
}

// The bytes handed to write() so far (the kernel's wchar) in a /proc io file; -1 where the
// count cannot be read.
std::int64_t largeShopWcharOf(const QString &ioPath)
{
    QFile io(ioPath);
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    // A /proc file reports no size, so it is read whole rather than up to its end.
    const QList<QByteArray> lines = io.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// What each database worker thread of the process (by thread id) has written so far: the
// database file and its log alone. The process's own count also holds what the loopback
// backend sends and the program asks over its sockets, about 160 KB a page of the catalogue.
using LargeShopDatabaseWrites = QHash<QString, std::int64_t>;
LargeShopDatabaseWrites largeShopDatabaseWrites()
{
    LargeShopDatabaseWrites written;
    const QDir threads(QStringLiteral("/proc/self/task"));
    for (const QString &thread : threads.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(threads.filePath(thread + QStringLiteral("/comm")));
        // The name the database worker gives its thread.
        if (!name.open(QIODevice::ReadOnly) || name.readAll().trimmed() != "kelvra-database")
            continue;
        const std::int64_t bytes =
            largeShopWcharOf(threads.filePath(thread + QStringLiteral("/io")));
        if (bytes >= 0)
            written.insert(thread, bytes);
    }
    return written;
}

// What the database workers wrote since `before`; a worker started since counts whole.
std::int64_t largeShopDatabaseWrittenSince(const LargeShopDatabaseWrites &before)
{
    std::int64_t written = 0;
    const LargeShopDatabaseWrites now = largeShopDatabaseWrites();
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        written += it.value() - before.value(it.key(), 0);
    return written;
}

// Bytes the whole process has handed to write() so far, sockets and log lines included.
std::int64_t largeShopBytesWritten()
{
    return largeShopWcharOf(QStringLiteral("/proc/self/io"));
}

// The process's resident memory in bytes (VmRSS); -1 where it cannot be read.
std::int64_t largeShopResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// One launch of the program as the host makes it, over the shared backend and secure store;
// `container` is set to the launch's own container.
AppEnvironment largeShopEnvironment(ThreadedFakeBackend &backend,
                                    std::shared_ptr<InMemorySecureStore> store,
                                    ProviderContainer *&container)
{
    AppEnvironment environment;
    environment.secureStore = std::move(store);
    environment.windowDefinition = [] {
        return std::optional<WindowDefinition>(WindowDefinition{});
    };
    environment.configureContainer = [&backend, &container](ProviderContainer &made) {
        container = &made;
        overrideAuth(made, largeShopStaffSignedIn());
        // As every test's connections: a thousand pages would fill the test's output.
        made.overrideProvider(requestLogEnabledProvider, [](Ref &) { return false; });
        made.overrideProvider(envConfigProvider, [&backend](Ref &) {
            EnvConfig config = EnvConfig::current();
            config.apiBaseUrl = backend.baseUrl().toString();
            config.restaurantApiBaseUrl = backend.baseUrl().toString();
            config.authBaseUrl = backend.baseUrl().toString();
            config.releaseMirrorOrigin = backend.baseUrl().toString();
            return config;
        });
    };
    return environment;
}

// A launched register in its window, up to its first painted tiles.
struct LargeShopLaunch {
    std::unique_ptr<QWidget> window;
    PosScreen *pos = nullptr;
};

// Launches the program, shows its window with the host's first-frame gate and waits for the
// grid's first painted tiles; the wait only bounds a hung launch.
LargeShopLaunch largeShopLaunch(AppEnvironment environment)
{
    LargeShopLaunch launched;
    holdUntilFirstFrame();
    std::unique_ptr<QWidget> view = await(appMain({}, std::move(environment)), 30s);
    launched.window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(launched.window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view.release());
    launched.window->resize(1280, 800);
    launched.window->winId();
    LargeShopFirstFrame firstFrame;
    launched.window->windowHandle()->installEventFilter(&firstFrame);
    launched.window->show();

    QWidget *window = launched.window.get();
    PosScreen *&pos = launched.pos;
    if (!waitUntil([&] { return (pos = window->findChild<PosScreen *>()) && pos->gridArea(); },
                   30s)) {
        ADD_FAILURE() << "the register did not open";
        return launched;
    }
    LargeShopTilesPainted tiles(pos->gridArea()->grid());
    EXPECT_TRUE(waitUntil(
        [&] { return tiles.painted && pos->gridArea()->page() == ProductGridArea::Page::grid; },
        30s))
        << "no tiles were painted";
    if (window->windowHandle())
        window->windowHandle()->removeEventFilter(&firstFrame);
    return launched;
}

// The preload the register starts once its session check is done: every page of the catalogue
// fetched over loopback and merged into the index. The wait only bounds a hung preload (about
// two minutes in a Debug build, most of it JSON, and twice that on a busy machine); its speed
// is benchmarked.
bool largeShopPreloaded(ProviderContainer &container, const LargeShopPagesServed &served)
{
    return waitUntil(
        [&] {
            const OfflinePreloadState state = container.read(offlinePreloadProvider);
            return served.lastPageServed && state.productsLoaded() && !state.isPreloading();
        },
        420s);
}

// Closes a launched register as the "close" phase; then, in a phase of its own that the
// watchdog does not judge (the test's own waits), what it started in the background ends.
void largeShopClose(LargeShopLaunch &launched, LargeShopPhases &phases)
{
    phases.begin(QStringLiteral("close"));
    launched.window.reset();
    drainEvents();
    phases.end();
    phases.begin(kLargeShopSettlePhase);
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    workThreadPool().waitForDone();
    drainEvents();
    phases.end();
}

// The stalls of the phase named `phase` (of the register's phases when empty) longer than
// `longest`.
QList<GuiWatchdog::Stall> largeShopStallsOver(const QList<GuiWatchdog::Stall> &stalls,
                                              const QString &phase,
                                              std::chrono::milliseconds longest)
{
    QList<GuiWatchdog::Stall> over;
    for (const GuiWatchdog::Stall &stall : stalls) {
        const bool judged =
            phase.isEmpty() ? stall.phase != kLargeShopSettlePhase : stall.phase == phase;
        if (judged && stall.duration > longest)
            over.append(stall);
    }
    return over;
}

QString largeShopDescribe(const QList<GuiWatchdog::Stall> &stalls)
{
    QStringList paragraphs;
    for (const GuiWatchdog::Stall &stall : stalls)
        paragraphs.append(GuiWatchdog::describe(stall));
    return paragraphs.join(QLatin1Char('\n'));
}

} // namespace

TEST(RegisterLargeCatalogueTest, GuiThreadNeverStallsFromLaunchThroughRefreshAndTypeAhead)
{
    installLargeCatalogueDatabase(kLargeShopProducts);
    auto served = std::make_shared<LargeShopPagesServed>();
    ThreadedFakeBackend backend([served](FakeBackend &retail) {
        registerDemoRoutes(retail, retail, retail, kLargeShopProducts);
        QObject::connect(&retail, &FakeBackend::requestReceived, &retail, [&retail, served] {
            const RecordedRequest request = retail.lastRequest();
            if (request.method != "GET" || request.path != QLatin1String("/api/v1/products") ||
                !request.queryValue(QStringLiteral("search")).isEmpty())
                return;
            ++served->pages;
            const qint64 page = request.queryValue(QStringLiteral("page")).toInt();
            const qint64 perPage = request.queryValue(QStringLiteral("per_page")).toInt();
            if (page * perPage >= kLargeShopProducts)
                served->lastPageServed = true;
        });
    });

    ProviderContainer *container = nullptr;
    auto store = std::make_shared<InMemorySecureStore>();
    // The demo backend's retail token for its account at the Mart, with Ali Hameed at the till.
    store->set(StorageKeys::authTokenRetail, QStringLiteral("demo-retail.1001.11.502"));

    largeShopWarmQt(backend.baseUrl());
    // Every wait over the launch's bound is noted; the phases after it are held to their own.
    GuiWatchdog watchdog(kLargeShopLongestLaunchStall);
    LargeShopPhases phases(watchdog);

    // ---- launch to the first painted tiles
    phases.begin(kLaunchPhase);
    LargeShopLaunch launched = largeShopLaunch(largeShopEnvironment(backend, store, container));
    phases.end();
    ASSERT_NE(container, nullptr);
    ASSERT_NE(launched.pos, nullptr);
    PosScreen *pos = launched.pos;

    // ---- the first refresh of every page
    phases.begin(QStringLiteral("refresh of every page"));
    const LargeShopDatabaseWrites firstBefore = largeShopDatabaseWrites();
    const bool preloaded = largeShopPreloaded(*container, *served);
    phases.end();
    const OfflinePreloadState preload = container->read(offlinePreloadProvider);
    EXPECT_TRUE(preloaded) << served->pages << " pages served";
    EXPECT_EQ(preload.productCount(), kLargeShopProducts);
    std::printf("[RegisterLargeCatalogue] first refresh: %lld bytes written to the database, "
                "%.1f MB resident\n",
                static_cast<long long>(largeShopDatabaseWrittenSince(firstBefore)),
                double(largeShopResidentBytes()) / 1e6);
    const int pages = served->pages;
    std::printf("[RegisterLargeCatalogue] %d pages, %.1f ms a page\n", pages,
                pages > 0 ? double(phases.lastMs()) / pages : 0.0);

    // ---- type-ahead at a person's pace into the register's search field
    phases.begin(QStringLiteral("type-ahead"));
    QLineEdit *search = pos->searchField();
    ASSERT_NE(search, nullptr);
    search->setFocus(Qt::OtherFocusReason);
    for (qsizetype index = 0; index < kLargeShopQuery.size(); ++index) {
        QTest::keyClick(search, kLargeShopQuery.at(index).toLatin1());
        // 80 to 150 ms between keys, the same every run.
        QTest::qWait(80 + int((index * 37) % 71));
    }
    EXPECT_EQ(search->text(), kLargeShopQuery);
    const bool found = waitUntil(
        [&] {
            const ProductListState list = container->read(productProvider);
            const ProductGridModel *model = pos->gridArea()->grid()->gridModel();
            return !list.isLoading && list.searchQuery == kLargeShopQuery &&
                   !list.products.isEmpty() &&
                   pos->gridArea()->page() == ProductGridArea::Page::grid &&
                   model->rowCount() == list.products.size() &&
                   model->productAt(0).title() == QStringLiteral("Chocolate golden 111");
        },
        30s);
    phases.end();
    EXPECT_TRUE(found) << "no results shown for \"" << kLargeShopQuery.toStdString() << "\"";
    largeShopClose(launched, phases);

    // ---- the same register launched again over the file the first one left: its refresh
    // serves every page again, and none of them changed.
    served->pages = 0;
    served->lastPageServed = false;
    container = nullptr;
    const std::int64_t processBefore = largeShopBytesWritten();
    ASSERT_GE(processBefore, 0) << "the process's written bytes cannot be read";
    const LargeShopDatabaseWrites writtenBefore = largeShopDatabaseWrites();
    phases.begin(kRelaunchPhase);
    LargeShopLaunch relaunched = largeShopLaunch(largeShopEnvironment(backend, store, container));
    phases.end();
    ASSERT_NE(container, nullptr);
    phases.begin(QStringLiteral("second refresh of every page"));
    EXPECT_TRUE(largeShopPreloaded(*container, *served)) << served->pages << " pages served";
    phases.end();
    ASSERT_FALSE(largeShopDatabaseWrites().isEmpty()) << "no database worker thread was found";
    const std::int64_t written = largeShopDatabaseWrittenSince(writtenBefore);
    std::printf("[RegisterLargeCatalogue] second launch and refresh: %d pages, %lld bytes "
                "written to the database, %lld by the whole process\n",
                int(served->pages), static_cast<long long>(written),
                static_cast<long long>(largeShopBytesWritten() - processBefore));
    EXPECT_EQ(container->read(offlinePreloadProvider).productCount(), kLargeShopProducts);
    EXPECT_LT(written, kLargeShopRelaunchMostBytes);
    largeShopClose(relaunched, phases);

    const QList<GuiWatchdog::Stall> stalls = watchdog.stalls();
    for (const QString &launch : {kLaunchPhase, kRelaunchPhase}) {
        const QList<GuiWatchdog::Stall> over =
            largeShopStallsOver(stalls, launch, kLargeShopLongestLaunchStall);
        EXPECT_TRUE(over.isEmpty()) << largeShopDescribe(over).toStdString();
    }
    const QList<GuiWatchdog::Stall> over =
        largeShopStallsOver(stalls, QString(), kLargeShopLongestStall);
    EXPECT_TRUE(over.isEmpty()) << largeShopDescribe(over).toStdString();
}
