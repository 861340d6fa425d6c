#include "ui_common/shell/update_progress_dialog.h"

#include "foundation/platform/process_launcher_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "services/in_app_updater/auto_update_notifier.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/fake_process_launcher.h"

#include <QtCore/QCryptographicHash>
#include <QtTest/QTest>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

class UpdateProgressDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend.setClock(clock);
        backend.on("GET", QStringLiteral("/setup.exe"),
                   FakeResponse::raw(200, installer, "application/octet-stream").withDelay(2s));
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        container.overrideProvider(
            processLauncherProvider,
            [this](Ref &) -> std::shared_ptr<ProcessLauncher> { return launcher; });
        window.resize(800, 600);
        window.show();
    }
    std::unique_ptr<UpdateProgressDialog> open(std::optional<QString> checksum)
    {
        auto dialog = std::make_unique<UpdateProgressDialog>(
            container, std::move(checksum), backend.baseUrl().toString() + "/setup.exe",
            QStringLiteral("2.2.0"), &window, [this](int code) { exitCodes.append(code); });
        dialog->show();
        return dialog;
    }
    QStringList buttonTexts(const UpdateProgressDialog &dialog) const
    {
        QStringList texts;
        for (const QPushButton *b : dialog.visibleButtons())
            texts.append(b->text());
        return texts;
    }
    QString sha256() const
    {
        return QString::fromLatin1(
            QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex());
    }

    const QByteArray installer = QByteArray(64 * 1024, 'i');
    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<FakeProcessLauncher> launcher = std::make_shared<FakeProcessLauncher>();
    ProviderContainer container;
    QWidget window;
    QList<int> exitCodes;
};

} // namespace

TEST_F(UpdateProgressDialogTest, DownloadsThenInstallsAndQuitsForTheStartedInstaller)
{
    auto dialog = open(sha256());
    EXPECT_EQ(dialog->titleText(), QStringLiteral("Checking for Updates"));
    EXPECT_EQ(dialog->width(), 400);

    ASSERT_TRUE(waitUntil([&] { return backend.requests().size() == 1; }));
    EXPECT_EQ(dialog->titleText(), QStringLiteral("Downloading Update"));
    EXPECT_EQ(buttonTexts(*dialog), QStringList{QStringLiteral("Cancel")});
    // Escape does not close it while the download runs.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());

    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return dialog->titleText() == QStringLiteral("Update Ready"); }));
    EXPECT_TRUE(dialog->bodyText().startsWith(QStringLiteral("Download Complete")));
    EXPECT_EQ(buttonTexts(*dialog), (QStringList{"Later", "Install Now"}));

    QTest::mouseClick(dialog->visibleButtons().last(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !exitCodes.isEmpty(); }));
    EXPECT_EQ(dialog->titleText(), QStringLiteral("Installer Started"));
    EXPECT_EQ(exitCodes, QList<int>{0});
    ASSERT_EQ(launcher->launches.size(), 1);
    EXPECT_EQ(launcher->launches.first().arguments, (QStringList{"/S", "/SILENT"}));
}

TEST_F(UpdateProgressDialogTest, AFailureOffersCloseAndRetryWithTheSameArguments)
{
    auto dialog = open(QString(64, QLatin1Char('0')));
    ASSERT_TRUE(waitUntil([&] { return backend.requests().size() == 1; }));
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return dialog->titleText() == QStringLiteral("Update Failed"); }));
    EXPECT_EQ(dialog->bodyText(),
              QStringLiteral("Update Failed\nException: Checksum verification failed. Download "
                             "may be corrupted."));
    EXPECT_EQ(buttonTexts(*dialog), (QStringList{"Close", "Retry"}));

    QTest::mouseClick(dialog->visibleButtons().last(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return backend.requests().size() == 2; }));
    EXPECT_EQ(backend.requests().last().path, QStringLiteral("/setup.exe"));

    // Cancel stops the transfer and closes the dialog.
    QTest::mouseClick(dialog->visibleButtons().first(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(container.read(autoUpdateStateProvider), AutoUpdateState{});
}

TEST_F(UpdateProgressDialogTest, TakesTheFullWidthOfANarrowWindow)
{
    window.resize(420, 600);
    auto dialog = open(sha256());
    EXPECT_EQ(dialog->width(), 420);
    container.notifier(autoUpdateStateProvider)->cancelDownload();
}
