#include "foundation/platform/process_launcher_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/json.h"
#include "services/in_app_updater/auto_update_notifier.h"
#include "services/in_app_updater/auto_update_service.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/fake_process_launcher.h"
#include "support/json_fields.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <gtest/gtest.h>

#include <functional>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kChecksumFailed =
    QStringLiteral("Exception: Checksum verification failed. Download may be corrupted.");

QString sha256Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

Json readJsonFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return json::parse(file.readAll());
}

class AutoUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend.setClock(clock);
        backend.on("GET", QStringLiteral("/releases/kelvra_pos_setup.exe"),
                   FakeResponse::raw(200, installer, "application/octet-stream"));
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        container.overrideProvider(
            processLauncherProvider,
            [this](Ref &) -> std::shared_ptr<ProcessLauncher> { return launcher; });
        subscription = container.listen(
            autoUpdateStateProvider,
            [this](const AutoUpdateState *, const AutoUpdateState &s) { seen.append(s); });
    }

    QString url(const QString &path = QStringLiteral("/releases/kelvra_pos_setup.exe")) const
    {
        return backend.baseUrl().toString() + path;
    }
    std::shared_ptr<AutoUpdateNotifier> notifier()
    {
        return container.notifier(autoUpdateStateProvider);
    }
    AutoUpdateState state() { return container.read(autoUpdateStateProvider); }
    std::shared_ptr<AutoUpdateService> service()
    {
        return container.read(autoUpdateServiceProvider);
    }
    QString updatesFolder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
               QStringLiteral("/updates");
    }
    QStringList updateFiles() const { return QDir(updatesFolder()).entryList(QDir::Files); }

    const QByteArray installer = QByteArray(300 * 1024, 'k') + QByteArrayLiteral("end");
    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<FakeProcessLauncher> launcher = std::make_shared<FakeProcessLauncher>();
    ProviderContainer container;
    Subscription subscription;
    QList<AutoUpdateState> seen;
};

} // namespace

TEST_F(AutoUpdateTest, ADownloadEndsVerifiedAndStagedInTheUpdatesFolder)
{
    await(notifier()->downloadUpdate(sha256Of(installer), url(), QStringLiteral("2.2.0")));

    const QString target = updatesFolder() + QStringLiteral("/kelvra_pos_2.2.0.exe");
    const AutoUpdateState done = state();
    EXPECT_EQ(done.status, UpdateDownloadStatus::ready);
    EXPECT_EQ(done.downloadPath, target);
    EXPECT_EQ(done.progress, 1.0);
    EXPECT_EQ(done.version, QStringLiteral("2.2.0"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), installer);

    const Json pending = readJsonFile(updatesFolder() + QStringLiteral("/pending_update.json"));
    EXPECT_EQ(fieldOf(pending, "version"), "2.2.0");
    EXPECT_EQ(fieldOf(pending, "path"), target.toStdString());
    EXPECT_EQ(fieldOf(pending, "staged_at"), clock.now().toString(Qt::ISODateWithMs).toStdString());

    const QString manifest =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
        QStringLiteral("/previous_versions/backup_%1.json").arg(clock.now().toMSecsSinceEpoch());
    const Json backup = readJsonFile(manifest);
    EXPECT_EQ(fieldOf(backup, "executable"), "/opt/kelvra/kelvra_pos");
    EXPECT_EQ(fieldOf(backup, "path"), "/opt/kelvra");
    EXPECT_EQ(fieldOf(backup, "timestamp"), clock.now().toMSecsSinceEpoch());

    // Downloading, progress up to the whole size, verifying, ready; in that order.
    ASSERT_GE(seen.size(), 4);
    EXPECT_EQ(seen.first().status, UpdateDownloadStatus::downloading);
    EXPECT_EQ(seen.first().progress, 0.0);
    const AutoUpdateState lastProgress = seen.at(seen.size() - 3);
    EXPECT_EQ(lastProgress.status, UpdateDownloadStatus::downloading);
    EXPECT_EQ(lastProgress.downloadedBytes, installer.size());
    EXPECT_EQ(lastProgress.totalBytes, installer.size());
    EXPECT_EQ(lastProgress.progress, 1.0);
    EXPECT_EQ(seen.at(seen.size() - 2).status, UpdateDownloadStatus::verifying);
}

TEST_F(AutoUpdateTest, AWrongOrMissingDigestLeavesNoFile)
{
    struct Case {
        const char *name;
        std::optional<QString> checksum;
        int requests;
    };
    const Case cases[] = {
        {"wrong digest", QString(64, QLatin1Char('0')), 1},
        {"empty digest", QString(), 1},
        {"no digest", std::nullopt, 0},
    };
    for (const Case &c : cases) {
        backend.clearRequests();
        await(notifier()->downloadUpdate(c.checksum, url(), QStringLiteral("2.2.0")));
        EXPECT_EQ(state().status, UpdateDownloadStatus::failed) << c.name;
        EXPECT_EQ(state().errorMessage, kChecksumFailed) << c.name;
        EXPECT_EQ(state().statusMessage(), kChecksumFailed) << c.name;
        EXPECT_EQ(backend.requests().size(), c.requests) << c.name;
        EXPECT_FALSE(updateFiles().contains(QStringLiteral("kelvra_pos_2.2.0.exe"))) << c.name;
    }
}

TEST_F(AutoUpdateTest, AVerifiedFileOfTheSameVersionIsReusedAndCaseDoesNotMatter)
{
    await(
        notifier()->downloadUpdate(sha256Of(installer).toUpper(), url(), QStringLiteral("2.2.0")));
    ASSERT_EQ(state().status, UpdateDownloadStatus::ready);
    backend.clearRequests();
    notifier()->reset();

    await(notifier()->downloadUpdate(sha256Of(installer), url(), QStringLiteral("2.2.0")));
    EXPECT_EQ(state().status, UpdateDownloadStatus::ready);
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(AutoUpdateTest, CancellingStopsTheTransferAndLeavesNothing)
{
    backend.on("GET", QStringLiteral("/slow.exe"),
               FakeResponse::raw(200, installer, "application/octet-stream").withDelay(30s));
    auto download = notifier()->downloadUpdate(
        sha256Of(installer), url(QStringLiteral("/slow.exe")), QStringLiteral("2.2.0"));
    ASSERT_TRUE(waitUntil([&] { return backend.requests().size() == 1; }));
    // A second request while one runs is ignored.
    await(notifier()->downloadUpdate(sha256Of(installer), url(), QStringLiteral("2.2.0")));
    EXPECT_EQ(backend.requests().size(), 1);

    notifier()->cancelDownload();
    EXPECT_EQ(state(), AutoUpdateState{});
    await(std::move(download));
    EXPECT_EQ(state(), AutoUpdateState{});
    EXPECT_TRUE(updateFiles().isEmpty());
}

TEST_F(AutoUpdateTest, TransferFailuresAndBadVersionsFail)
{
    struct Case {
        const char *name;
        QString path;
        QString version;
        QString error;
        int requests;
    };
    const Case cases[] = {
        {"missing installer", QStringLiteral("/releases/gone.exe"), QStringLiteral("2.2.0"),
         QStringLiteral("Exception: The server answered with status 404."), 1},
        {"version with a path", QStringLiteral("/releases/kelvra_pos_setup.exe"),
         QStringLiteral("../../evil"),
         QStringLiteral("Exception: Invalid update version: ../../evil"), 0},
        {"not a web address", QString(), QStringLiteral("2.2.0"),
         QStringLiteral("Exception: Only http and https addresses can be fetched."), 0},
    };
    for (const Case &c : cases) {
        backend.clearRequests();
        const QString address =
            c.path.isEmpty() ? QStringLiteral("file:///etc/hostname") : url(c.path);
        await(notifier()->downloadUpdate(sha256Of(installer), address, c.version));
        EXPECT_EQ(state().status, UpdateDownloadStatus::failed) << c.name;
        EXPECT_EQ(state().errorMessage, c.error) << c.name;
        EXPECT_EQ(backend.requests().size(), c.requests) << c.name;
    }
    EXPECT_TRUE(updateFiles().isEmpty());
}

TEST_F(AutoUpdateTest, RedirectsAreFollowedButNeverDownToHttp)
{
    backend.on("GET", QStringLiteral("/latest.exe"),
               FakeResponse::empty(302).withHeader("Location", "/releases/kelvra_pos_setup.exe"));
    await(notifier()->downloadUpdate(sha256Of(installer), url(QStringLiteral("/latest.exe")),
                                     QStringLiteral("2.2.0")));
    EXPECT_EQ(state().status, UpdateDownloadStatus::ready);

    struct Case {
        const char *from;
        const char *to;
        bool allowed;
    };
    const Case cases[] = {
        {"https://a.example/x", "https://b.example/y", true},
        {"http://a.example/x", "https://a.example/y", true},
        {"http://a.example/x", "http://a.example/y", true},
        {"https://a.example/x", "http://a.example/y", false},
        {"https://a.example/x", "file:///etc/passwd", false},
        {"https://a.example/x", "ftp://a.example/y", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(StandaloneHttpClient::isRedirectAllowed(QUrl(QString::fromUtf8(c.from)),
                                                          QUrl(QString::fromUtf8(c.to))),
                  c.allowed)
            << c.from << " -> " << c.to;
    }
}

TEST(AutoUpdateService, FileExtensionAndVersionText)
{
    struct Case {
        const char *url;
        const char *extension;
    };
    const Case cases[] = {
        {"https://x.example/a/kelvra.msix?sig=abc", ".msix"},
        {"https://x.example/a/kelvra.MSIXBUNDLE", ".MSIXBUNDLE"},
        {"https://x.example/a/download", ".exe"},
        {"https://x.example", ".exe"},
        {"https://x.example/a/setup.exe", ".exe"},
        {"https://x.example/a/setup.ex%5C..%5Ce", ".exe"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AutoUpdateService::getFileExtension(QString::fromUtf8(c.url)),
                  QString::fromUtf8(c.extension))
            << c.url;
    }
    for (const char *good : {"2.2.0", "unknown", "2.2.0+15", "2.2.0-beta.1"})
        EXPECT_TRUE(AutoUpdateService::isValidVersionText(QString::fromUtf8(good))) << good;
    for (const char *bad : {"", "../x", "2..2", "a/b", "a\\b", ".hidden", "2 2", "C:x"})
        EXPECT_FALSE(AutoUpdateService::isValidVersionText(QString::fromUtf8(bad))) << bad;
}

TEST_F(AutoUpdateTest, InstallingSaysWhetherItInstalledOrOnlyStartedTheInstaller)
{
    backend.on("GET", QStringLiteral("/r/:file"),
               FakeResponse::raw(200, installer, "application/octet-stream"));
    using S = UpdateDownloadStatus;
    struct Case {
        const char *name;
        const char *extension;
        bool trusted;
        int exitCode;
        bool removeFirst;
        S status;
        // The expected error for the installer's path; empty: none.
        std::function<QString(const QString &)> error;
        int launches;
    };
    auto none = [](const QString &) { return QString(); };
    const Case cases[] = {
        {"exe", ".exe", true, 0, false, S::installerStarted, none, 1},
        {"msix", ".msix", true, 0, false, S::completed, none, 1},
        {"msix failing", ".msix", true, 3, false, S::failed,
         [](const QString &) {
             return QStringLiteral("Exception: The package installer ended with exit code 3");
         },
         1},
        {"untrusted", ".exe", false, 0, false, S::failed,
         [](const QString &path) {
             return QStringLiteral("Exception: The installer's signature could not be "
                                   "verified: ") +
                    path;
         },
         0},
        {"missing", ".exe", true, 0, true, S::failed,
         [](const QString &path) {
             return QStringLiteral("Exception: Update file not found: ") + path;
         },
         0},
        {"msi", ".msi", true, 0, false, S::failed,
         [](const QString &) {
             return QStringLiteral("Exception: Unsupported installer format: .msi");
         },
         0},
    };
    for (const Case &c : cases) {
        launcher->launches.clear();
        launcher->signatureTrusted = c.trusted;
        launcher->exitCode = c.exitCode;
        notifier()->reset();
        await(notifier()->downloadUpdate(
            sha256Of(installer), url(QStringLiteral("/r/setup") + QLatin1String(c.extension)),
            QStringLiteral("2.2.0")));
        ASSERT_EQ(state().status, S::ready) << c.name;
        const QString path = *state().downloadPath;
        if (c.removeFirst)
            QFile::remove(path);

        await(notifier()->installUpdate());
        EXPECT_EQ(state().status, c.status) << c.name;
        EXPECT_EQ(state().errorMessage.value_or(QString()), c.error(path)) << c.name;
        ASSERT_EQ(launcher->launches.size(), c.launches) << c.name;
        if (c.launches == 0)
            continue;
        const FakeProcessLauncher::Launch launch = launcher->launches.first();
        if (c.status == S::installerStarted) {
            EXPECT_TRUE(launch.detached);
            EXPECT_EQ(launch.program, path);
            EXPECT_EQ(launch.arguments, (QStringList{"/S", "/SILENT"}));
            EXPECT_EQ(launcher->signatureChecks.last(), path);
        } else {
            // The path travels as a variable's value, never inside the command text.
            EXPECT_FALSE(launch.detached);
            EXPECT_EQ(launch.program, QStringLiteral("powershell"));
            EXPECT_FALSE(launch.arguments.join(QLatin1Char(' ')).contains(path));
            EXPECT_EQ(launch.arguments.last(),
                      QStringLiteral("Add-AppPackage -Path $env:KELVRA_UPDATE_PACKAGE "
                                     "-ForceApplicationShutdown"));
            EXPECT_EQ(launch.environment.value(QStringLiteral("KELVRA_UPDATE_PACKAGE")), path);
        }
    }
}

#ifndef _WIN32
// There is no signed installer on Linux, so the real launcher refuses every file: the install
// ends failed, saying why, and nothing is started.
TEST_F(AutoUpdateTest, OnLinuxTheRealLauncherRefusesEveryInstaller)
{
    ProviderContainer real; // the platform's own launcher
    real.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
    const auto updater = real.notifier(autoUpdateStateProvider);
    await(updater->downloadUpdate(sha256Of(installer), url(), QStringLiteral("2.2.0")));
    ASSERT_EQ(real.read(autoUpdateStateProvider).status, UpdateDownloadStatus::ready);

    await(updater->installUpdate());

    const AutoUpdateState refused = real.read(autoUpdateStateProvider);
    EXPECT_EQ(refused.status, UpdateDownloadStatus::failed);
    EXPECT_EQ(refused.errorMessage.value_or(QString()).toStdString(),
              "Exception: Installing updates is not supported on Linux: there is no signed "
              "installer to verify.");
    EXPECT_EQ(refused.statusMessage(), refused.errorMessage);
}
#endif

TEST(AutoUpdateState, StatusMessages)
{
    auto with = [](UpdateDownloadStatus status, std::optional<qint64> received,
                   std::optional<qint64> total, std::optional<QString> error = std::nullopt) {
        AutoUpdateState s;
        s.status = status;
        s.downloadedBytes = received;
        s.totalBytes = total;
        s.errorMessage = error;
        return s.statusMessage();
    };
    using S = UpdateDownloadStatus;
    EXPECT_EQ(with(S::idle, {}, {}), QStringLiteral("No updates available"));
    EXPECT_EQ(with(S::downloading, 1572864, 10485760),
              QStringLiteral("Downloading... 1.5 / 10.0 MB"));
    EXPECT_EQ(with(S::downloading, {}, 10485760), QStringLiteral("Downloading... 0.0 / 10.0 MB"));
    EXPECT_EQ(with(S::downloading, 5, 0), QStringLiteral("Downloading update..."));
    EXPECT_EQ(with(S::failed, {}, {}), QStringLiteral("Update failed"));
    EXPECT_EQ(with(S::failed, {}, {}, QStringLiteral("Exception: x")),
              QStringLiteral("Exception: x"));
    EXPECT_EQ(with(S::completed, {}, {}), QStringLiteral("Update completed. Restart to apply."));

    AutoUpdateState s;
    s.version = QStringLiteral("2.2.0");
    s.errorMessage = QStringLiteral("old");
    const AutoUpdateState copy = s.copyWith({.status = S::verifying});
    EXPECT_EQ(copy.version, QStringLiteral("2.2.0"));
    EXPECT_FALSE(copy.errorMessage);
}
