#include "features/root/ui/config_check_wrapper.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/repositories/app_config_repository.h"
#include "features/root/state/app_config_provider.h"
#include "features/shell/ui/app_update_dialog.h"
#include "features/shell/ui/force_update_screen.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/clock_provider.h"
#include "storage/secure_storage_service.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/in_memory_secure_store.h"
#include "support/widget_snapshot.h"
#include "ui_common/shell/maintenance_dialog.h"
#include "ui_common/snack_bar.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

// A holder whose state the test sets; remind-later still goes to the real repository.
class StubConfigNotifier : public AppConfigNotifier {
public:
    explicit StubConfigNotifier(ProviderContainer &container)
        : AppConfigNotifier([&container] { return container.read(appConfigRepositoryProvider); },
                            nullptr, nullptr)
    {}
    void set(AppConfigState state) { setState(std::move(state)); }
};

AppConfigState withAction(UpdateAction action)
{
    AppConfigState state;
    state.currentVersion = QStringLiteral("2.1.2+15");
    state.latestVersion = QStringLiteral("2.2.0");
    state.minimumVersion = QStringLiteral("2.2.0");
    state.downloadUrl = QStringLiteral("https://downloads.example.com/kelvra_pos_setup.exe");
    state.releaseNotes = QStringLiteral("<p>Faster <b>sync</b></p>");
    switch (action) {
    case UpdateAction::forceUpdate:
        state.severity = UpdateSeverity::critical;
        state.updateRequired = state.updateAvailable = true;
        break;
    case UpdateAction::promptUpdate:
        state.severity = UpdateSeverity::required;
        state.updateRequired = state.updateAvailable = true;
        break;
    case UpdateAction::suggestUpdate:
        state.severity = UpdateSeverity::recommended;
        state.updateRequired = state.updateAvailable = true;
        break;
    case UpdateAction::updateAvailable:
        state.updateAvailable = true;
        break;
    case UpdateAction::none:
        break;
    }
    return state;
}

template<typename T> QList<T *> openDialogs()
{
    QList<T *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<T *>(w); d && d->isVisible())
            found.append(d);
    }
    return found;
}

class ConfigCheckWrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        container.overrideProvider(appConfigRepositoryProvider, [this](Ref &) {
            auto connection = std::make_shared<HttpConnection>(QUrl("http://127.0.0.1:9"), clock);
            return std::make_shared<AppConfigRepository>(
                std::make_shared<ApiClient>(connection), nullptr, storage, clock,
                [] { return PackageInfo::fromVersionText(QStringLiteral("2.1.2+15")); });
        });
        container.overrideProvider(appConfigProvider, [this](Ref &) { return holder; });
        window.resize(800, 600);
        gate = new ConfigCheckWrapper(container, AppConfigState{}, page, &window);
        gate->resize(800, 600);
        window.show();
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                delete w;
        }
    }
    // Sets the state and lets what it started run until it ends or waits on an open dialog,
    // whose answer is the test's to give.
    void show(const AppConfigState &state)
    {
        gate->setState(state);
        drainEvents();
        waitUntil([] { return runningBackgroundTasks() <= openDialogs<QDialog>().size(); }, 2s);
        drainEvents();
    }
    int updateDialogs() { return openDialogs<AppUpdateDialog>().size(); }
    void closeUpdateDialogs()
    {
        for (AppUpdateDialog *d : openDialogs<AppUpdateDialog>())
            d->done(QDialog::Rejected);
        drainEvents();
    }

    FakeClock clock;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<SecureStorageService> storage = std::make_shared<SecureStorageService>(store);
    ProviderContainer container;
    std::shared_ptr<StubConfigNotifier> holder = std::make_shared<StubConfigNotifier>(container);
    QWidget window;
    QWidget *page = new QLabel(QStringLiteral("Checkout"));
    ConfigCheckWrapper *gate = nullptr;
};

} // namespace

TEST_F(ConfigCheckWrapperTest, APromptIsShownOncePerSituationAndRemindLaterMutesIt)
{
    // The dialog reads the holder's state, so the holder carries it too.
    const AppConfigState prompt = withAction(UpdateAction::promptUpdate);
    holder->set(prompt);

    show(prompt);
    ASSERT_EQ(updateDialogs(), 1);
    AppUpdateDialog *dialog = openDialogs<AppUpdateDialog>().first();
    EXPECT_EQ(dialog->titleText(), QStringLiteral("Update Required"));
    saveSnapshot(dialog, QStringLiteral("update_prompt_required"));
    ASSERT_TRUE(dialog->button(QStringLiteral("Remind me later")));
    dialog->button(QStringLiteral("Remind me later"))->click();
    ASSERT_TRUE(waitUntil([&] { return updateDialogs() == 0; }));
    EXPECT_TRUE(store->contains(StorageKeys::appUpdateRemindAfter));

    // Same action again: nothing more.
    show(prompt);
    EXPECT_EQ(updateDialogs(), 0);
    // The action changes and returns, but the remind-later time has not passed.
    show(withAction(UpdateAction::updateAvailable));
    show(prompt);
    EXPECT_EQ(updateDialogs(), 0);
    // Six hours later a new situation prompts again.
    clock.advance(21600s);
    show(withAction(UpdateAction::updateAvailable));
    show(prompt);
    EXPECT_EQ(updateDialogs(), 1);
}

TEST_F(ConfigCheckWrapperTest, ForceUpdateReplacesThePageUntilARecheckClearsIt)
{
    show(withAction(UpdateAction::forceUpdate));
    ASSERT_TRUE(gate->showsForceUpdate());
    EXPECT_FALSE(page->isVisible());
    saveSnapshot(gate->forceUpdateScreen(), QStringLiteral("force_update_screen"));

    show(withAction(UpdateAction::none));
    EXPECT_FALSE(gate->showsForceUpdate());
    EXPECT_TRUE(page->isVisible());
}

TEST_F(ConfigCheckWrapperTest, MaintenanceIsAnnouncedOnceAndStays)
{
    AppConfigState maintenance;
    maintenance.maintenanceMode = true;
    show(maintenance);
    ASSERT_EQ(openDialogs<MaintenanceDialog>().size(), 1);
    MaintenanceDialog *dialog = openDialogs<MaintenanceDialog>().first();
    EXPECT_EQ(dialog->messageText(),
              QStringLiteral("The system is currently under maintenance. Please try again later."));
    EXPECT_TRUE(dialog->completionText().isEmpty());
    saveSnapshot(dialog, QStringLiteral("maintenance_dialog"));

    dialog->reject();
    show(AppConfigState{});
    show(maintenance);
    EXPECT_EQ(openDialogs<MaintenanceDialog>().size(), 1);
}

TEST_F(ConfigCheckWrapperTest, TheFirstStateIsNotAnnounced)
{
    ProviderContainer other;
    QWidget host;
    host.resize(400, 300);
    auto *first =
        new ConfigCheckWrapper(other, withAction(UpdateAction::promptUpdate), nullptr, &host);
    host.show();
    drainEvents();
    EXPECT_EQ(updateDialogs(), 0);
    EXPECT_FALSE(first->showsForceUpdate());
}

TEST_F(ConfigCheckWrapperTest, ASuggestionIsAPersistentSnackBarOncePerSituation)
{
    show(withAction(UpdateAction::suggestUpdate));
    ASSERT_TRUE(gate->suggestion());
    EXPECT_EQ(gate->suggestion()->text(),
              QStringLiteral("Update available — v2.2.0 is recommended."));
    EXPECT_EQ(updateDialogs(), 0);
}
