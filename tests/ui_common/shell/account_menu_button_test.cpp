// The account menu: what it shows for a session, and what each entry sets off.

#include "ui_common/shell/account_menu_fixture.h"

#include "data/local/qt_printers.h"
#include "features/shell/ui/about_dialog.h"
#include "features/shell/ui/account_menu_button.h"
#include "features/shell/ui/app_update_dialog.h"
#include "features/shell/ui/show_account_menu.h"
#include "features/shell/ui/staff_switch_dialog.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/shell/account_menu.h"
#include "ui_common/shell/theme_mode_dialog.h"
#include "ui_common/shell/theme_option_row.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class AccountMenuTest : public AccountMenuFixture {
protected:
    AccountMenuButton *makeButton(AccountMenuButtonOptions options = {})
    {
        if (!options.menu.actions.logout)
            options.menu.actions = recordingActions();
        auto *button = new AccountMenuButton(container, std::move(options), &window);
        button->move(820, 16);
        button->show();
        return button;
    }
    // Chooses `value` in a freshly opened menu, as a click on the item does.
    void choose(AccountMenuButton *button, const QString &value)
    {
        AccountMenu *menu = button->openMenu();
        ASSERT_TRUE(menu);
        QAction *item = menu->item(value);
        ASSERT_TRUE(item) << value.toStdString();
        item->trigger();
        menu->close();
        drainEvents();
    }
};

const QStringList kEntries = {"sync",  "theme",  "sessions",     "admin", "storefront",
                              "about", "switch", "switch_store", "lock",  "logout"};

} // namespace

TEST_F(AccountMenuTest, HeaderAndAvatarFollowTheSessionAndEveryEntryIsAlwaysThere)
{
    struct Case {
        const char *name;
        AuthState session;
        const char *staff;
        const char *store;
        const char *letter;
    };
    const Case cases[] = {
        {"cashier", workingSession(staffNamed("mira")), "mira", "Reef Mart", "M"},
        {"owner", workingSession(staffNamed("Ali", "owner")), "Ali", "Reef Mart", "A"},
        {"empty name", workingSession(staffNamed("")), "", "Reef Mart", "S"},
        {"no staff", workingSession(std::nullopt), "Staff", "Reef Mart", "S"},
        {"no store", workingSession(std::nullopt, std::nullopt), "Staff", "Store", "S"},
    };
    AccountMenuButton *button = makeButton();
    EXPECT_EQ(button->toolTip(), QStringLiteral("Account & settings"));
    EXPECT_EQ(button->avatarRadius(), 18);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auth->set(c.session);
        EXPECT_EQ(button->avatarText(), QString::fromUtf8(c.letter));
        AccountMenu *menu = button->openMenu();
        EXPECT_EQ(menu->headerStaffText(), QString::fromUtf8(c.staff));
        EXPECT_EQ(menu->headerStoreText(), QString::fromUtf8(c.store));
        EXPECT_FALSE(menu->headerAction()->isEnabled());
        EXPECT_EQ(menu->values(), kEntries);
        EXPECT_EQ(menu->item("sessions")->text(), QStringLiteral("Active sessions && devices"))
            << "the ampersand is shown, not taken as a shortcut";
        menu->close();
        drainEvents();
    }
}

TEST_F(AccountMenuTest, ThemeLabelUpdateDotAndHostItemsAreShown)
{
    int hostChoice = 0;
    QString chosen;
    AccountMenuButtonOptions options;
    options.avatarRadius = 14;
    options.tooltip = QStringLiteral("Account and store");
    options.menu.extraItems = {{.value = "time_clock", .label = "Time Clock", .icon = QIcon()}};
    options.menu.onExtraSelected = [&](const QString &value) {
        ++hostChoice;
        chosen = value;
    };
    AccountMenuButton *button = makeButton(std::move(options));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Account and store"));
    EXPECT_EQ(button->sizeHint(), QSize(36, 36));

    AccountMenu *menu = button->openMenu();
    EXPECT_EQ(menu->values().first(), QStringLiteral("time_clock"));
    EXPECT_EQ(menu->item("theme")->text(), QStringLiteral("Theme\tSystem"));
    EXPECT_FALSE(menu->showsUpdateDot());
    menu->close();

    await(container.notifier(themeModeProvider)->setThemeMode(ThemeMode::dark));
    AppConfigState update;
    update.updateAvailable = true;
    update.severity = UpdateSeverity::required;
    config->set(update);
    menu = button->openMenu();
    EXPECT_EQ(menu->item("theme")->text(), QStringLiteral("Theme\tDark"));
    EXPECT_TRUE(menu->showsUpdateDot());
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    saveSnapshot(menu, QStringLiteral("account_menu_update_dot"));
    menu->item("time_clock")->trigger();
    settle();
    EXPECT_EQ(hostChoice, 1);
    EXPECT_EQ(chosen, QStringLiteral("time_clock"));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(AccountMenuTest, LockRunsAtOnceAndTheDialogsOfOtherAreasOpenWithTheButton)
{
    AccountMenuButton *button = makeButton();
    choose(button, "lock");
    settle();
    EXPECT_EQ(calls, QStringList{"lock"});
    EXPECT_EQ(findDialog<ConfirmDialog>(), nullptr) << "no confirmation before a lock";

    calls.clear();
    choose(button, "sync");
    choose(button, "switch");
    settle();
    EXPECT_EQ(calls, (QStringList{"syncDialog", "staffSwitchDialog"}));
}

// With the application's own actions in this build: there is no synchronisation dialog and no
// sessions page, so neither is offered, and "Switch Staff" opens the staff switch dialog.
TEST_F(AccountMenuTest, OffersWhatThisBuildHasAndSwitchStaffOpensTheDialog)
{
    container.overrideProvider(builtScreensProvider,
                               [](Ref &) { return BuiltScreens::ofThisBuild(); });
    auto *button = new AccountMenuButton(container, {}, &window);
    button->move(820, 16);
    button->show();
    AccountMenu *menu = button->openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->values(), (QStringList{"sync", "theme", "sessions", "admin", "storefront",
                                           "about", "switch", "switch_store", "lock", "logout"}));
    ASSERT_TRUE(menu->item("switch"));
    menu->item("switch")->trigger();
    menu->close();

    auto *dialog = openDialog<StaffSwitchDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->nameLabel()->text(), QStringLiteral("mira"));
    EXPECT_EQ(snackText(), QString()) << "nothing says it is not available";
    saveSnapshot(dialog, QStringLiteral("account_menu_staff_switch"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(findDialog<StaffSwitchDialog>(), nullptr);
}

TEST_F(AccountMenuTest, LogoutAsksWithTheUnsyncedSalesAndOnlyConfirmingSignsOut)
{
    struct Case {
        int unsynced;
        bool confirm;
        const char *startsWith;
    };
    const Case cases[] = {
        {0, false, "Are you sure you want to logout?"},
        {2, true, "2 offline sales have not synchronized yet. They stay saved"},
        {0, true, "Are you sure you want to logout?"},
    };
    AccountMenuButton *button = makeButton();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unsynced);
        calls.clear();
        unsynced = c.unsynced;
        choose(button, "logout");
        ConfirmDialog *dialog = openDialog<ConfirmDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Logout"));
        EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Logout"));
        EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("Cancel"));
        bool found = false;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            found = found || label->text().startsWith(QString::fromUtf8(c.startsWith));
        EXPECT_TRUE(found);
        if (c.unsynced == 2 && found)
            saveSnapshot(dialog, QStringLiteral("account_menu_logout_unsynced"));
        // Escape stands for a tap outside.
        c.confirm ? dialog->confirmButton()->click() : dialog->reject();
        settle();
        EXPECT_EQ(calls, c.confirm ? QStringList{"logout"} : QStringList{});
    }
}

TEST_F(AccountMenuTest, SwitchStoreGoesToStoreSelectionOrShowsTheSessionError)
{
    struct Case {
        const char *name;
        bool confirm;
        std::optional<QString> error;
        const char *location;
        const char *snack;
    };
    const Case cases[] = {
        {"cancelled", false, std::nullopt, "/backoffice/dashboard", ""},
        {"switched", true, std::nullopt, "/store-select", ""},
        {"refused", true,
         QStringLiteral("Sign out and sign in with your KelVra account before switching stores "
                        "from a shared-terminal staff session."),
         "/backoffice/dashboard",
         "Sign out and sign in with your KelVra account before switching stores from a "
         "shared-terminal staff session."},
    };
    AccountMenuButton *button = makeButton();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        router->go(QStringLiteral("/backoffice/dashboard"));
        calls.clear();
        switchError = c.error;
        choose(button, "switch_store");
        ConfirmDialog *dialog = openDialog<ConfirmDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Switch Store"));
        EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Switch Store"));
        c.confirm ? dialog->confirmButton()->click() : dialog->cancelButton()->click();
        settle();
        EXPECT_EQ(calls, c.confirm ? QStringList{"switchStore"} : QStringList{});
        EXPECT_EQ(router->location(), QString::fromUtf8(c.location));
        EXPECT_EQ(snackText(), QString::fromUtf8(c.snack));
    }
}

TEST_F(AccountMenuTest, WebLinksOpenOnlyCheckedAddresses)
{
    struct Case {
        const char *name;
        const char *value;
        std::optional<QString> slug;
        std::optional<QString> storefront;
        bool browserOpens;
        const char *opened; // empty: nothing opened
        const char *snack;
    };
    const Case cases[] = {
        {"storefront", "storefront", "reef-mart", "https://shop.reef.example/", true,
         "https://shop.reef.example/", ""},
        {"no storefront", "storefront", "reef-mart", std::nullopt, true, "",
         "Storefront URL is not available"},
        {"empty storefront", "storefront", "reef-mart", "", true, "",
         "Storefront URL is not available"},
        {"no scheme", "storefront", "reef-mart", "shop.reef.example", true, "",
         "Storefront URL is invalid"},
        {"script", "storefront", "reef-mart", "javascript:alert(1)", true, "",
         "Storefront URL is invalid"},
        {"file", "storefront", "reef-mart", "file://server/share/x.exe", true, "",
         "Storefront URL is invalid"},
        {"browser fails", "storefront", "reef-mart", "https://shop.reef.example/", false,
         "https://shop.reef.example/", "Could not open online store"},
        {"admin", "admin", "reef-mart", std::nullopt, true,
         "https://reef-mart.kelvrapos.store/store", ""},
        {"no slug", "admin", std::nullopt, std::nullopt, true, "", "Store not selected"},
        {"slug names another host", "admin", "evil.example/x?", std::nullopt, true, "",
         "Could not open admin panel"},
        {"slug with credentials", "admin", "me@evil", std::nullopt, true, "",
         "Could not open admin panel"},
        {"admin browser fails", "admin", "reef-mart", std::nullopt, false,
         "https://reef-mart.kelvrapos.store/store", "Could not open admin panel"},
    };
    AccountMenuButton *button = makeButton();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (SnackBar *bar : window.findChildren<SnackBar *>())
            delete bar;
        opened.clear();
        browserOpens = c.browserOpens;
        auth->set(workingSession(staffNamed("mira"), reefStore(c.slug, c.storefront)));
        choose(button, QString::fromUtf8(c.value));
        settle();
        const QString expected = QString::fromUtf8(c.opened);
        EXPECT_EQ(opened, expected.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(expected)});
        EXPECT_EQ(snackText(), QString::fromUtf8(c.snack));
    }
}

TEST_F(AccountMenuTest, SessionsEntryPushesTheSessionsPage)
{
    AccountMenuButton *button = makeButton();
    choose(button, "sessions");
    settle();
    EXPECT_EQ(router->location(), QStringLiteral("/account/sessions"));
    EXPECT_EQ(router->stack().size(), 2u) << "pushed over the current page";
}

TEST_F(AccountMenuTest, ThemeDialogMarksTheActiveModeAndAppliesTheChosenOne)
{
    AccountMenuButton *button = makeButton();
    await(container.notifier(themeModeProvider)->setThemeMode(ThemeMode::light));
    choose(button, "theme");
    ThemeModeDialog *dialog = openDialog<ThemeModeDialog>();
    ASSERT_TRUE(dialog);
    const QList<ThemeOptionRow *> rows = dialog->rows();
    ASSERT_EQ(rows.size(), 3);
    const char *titles[] = {"System", "Light", "Dark"};
    const char *subtitles[] = {"Follow device settings", "Always use light theme",
                               "Always use dark theme"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]->title(), QString::fromUtf8(titles[i]));
        EXPECT_EQ(rows[i]->subtitle(), QString::fromUtf8(subtitles[i]));
        EXPECT_EQ(rows[i]->isMarked(), i == 1);
        EXPECT_EQ(rows[i]->findChild<QLabel *>("themeOptionCheck") != nullptr, i == 1);
    }
    saveSnapshot(dialog, QStringLiteral("account_menu_theme_dialog"));
    QTest::mouseClick(rows[2], Qt::LeftButton);
    settle();
    EXPECT_EQ(container.read(themeModeProvider), ThemeMode::dark);
    EXPECT_EQ(findDialog<ThemeModeDialog>(), nullptr);

    choose(button, "theme");
    dialog = openDialog<ThemeModeDialog>();
    ASSERT_TRUE(dialog);
    dialog->closeButton()->click();
    settle();
    EXPECT_EQ(container.read(themeModeProvider), ThemeMode::dark) << "Close changes nothing";
}

TEST_F(AccountMenuTest, AboutBoxShowsVersionUpdateStateAndLastCheck)
{
    AccountMenuButton *button = makeButton();
    choose(button, "about");
    AboutDialog *about = openDialog<AboutDialog>();
    ASSERT_TRUE(about);
    EXPECT_EQ(about->versionText(), QStringLiteral("2.1.2"));
    EXPECT_EQ(about->noticeTitle(), QString()) << "never fetched: no notice";
    EXPECT_EQ(about->lastCheckedText(), QString());
    ASSERT_TRUE(about->closeButton());
    EXPECT_EQ(about->updateNowButton(), nullptr);

    AppConfigState fetched;
    fetched.currentVersion = QStringLiteral("2.1.2+15");
    fetched.lastFetched = clock.now().addSecs(-90 * 60);
    fetched.releaseChecked = true;
    config->set(fetched);
    EXPECT_EQ(about->noticeTitle(), QStringLiteral("You're up to date!"));
    EXPECT_EQ(about->noticeText(), QStringLiteral("Kelvra POS is running the latest version."));
    EXPECT_EQ(about->lastCheckedText(), QStringLiteral("Last checked: 1 hour ago"));

    AppConfigState update = fetched;
    update.updateAvailable = true;
    update.severity = UpdateSeverity::required;
    update.latestVersion = QStringLiteral("2.2.0");
    config->set(update);
    EXPECT_EQ(about->latestVersionText(), QStringLiteral("2.2.0"));
    EXPECT_EQ(about->noticeTitle(), QStringLiteral("Update Available"));
    EXPECT_EQ(about->noticeText(),
              QStringLiteral("An important update is available. Please update soon to continue "
                             "using all features."));
    ASSERT_TRUE(about->updateNowButton());
    EXPECT_EQ(about->closeButton(), nullptr);

    update.isLoading = true;
    config->set(update);
    EXPECT_EQ(about->checkButton()->text(), QStringLiteral("Checking..."));
    EXPECT_FALSE(about->checkButton()->isEnabled());
    saveSnapshot(about, QStringLiteral("account_menu_about_update"));

    update.isLoading = false;
    config->set(update);
    about->checkButton()->click();
    EXPECT_TRUE(waitUntil([&] { return fetches == 1; }, std::chrono::seconds(2)))
        << "Check for Updates asks the holder for a fetch";
    drainEvents();

    config->set(update);
    ASSERT_TRUE(about->updateNowButton());
    about->updateNowButton()->click();
    AppUpdateDialog *dialog = openDialog<AppUpdateDialog>();
    ASSERT_TRUE(dialog) << "Update Now opens the update dialog";
    EXPECT_EQ(findDialog<AboutDialog>(), nullptr);
    dialog->done(QDialog::Rejected);
    settle();
}

// A check that could not read any release information, or that failed outright, says so:
// it never claims the installed version is the latest.
TEST_F(AccountMenuTest, AFailedUpdateCheckSaysSo)
{
    AccountMenuButton *button = makeButton();
    choose(button, "about");
    AboutDialog *about = openDialog<AboutDialog>();
    ASSERT_TRUE(about);
    AppConfigState unchecked;
    unchecked.currentVersion = QStringLiteral("2.1.2+15");
    unchecked.lastFetched = clock.now().addSecs(-30);
    AppConfigState failed = unchecked;
    failed.releaseChecked = true;
    failed.errorMessage = QStringLiteral("NetworkException: offline");
    for (const AppConfigState &state : {unchecked, failed}) {
        config->set(state);
        EXPECT_EQ(about->noticeTitle(), QStringLiteral("Could not check for updates"));
        EXPECT_EQ(about->noticeText(),
                  QStringLiteral("The latest version could not be looked up. Check the "
                                 "connection and try again."));
        EXPECT_EQ(about->lastCheckedText(), QStringLiteral("Last checked: Just now"));
        EXPECT_TRUE(about->checkButton()->isEnabled()) << "the check can be tried again";
    }
    saveSnapshot(about, QStringLiteral("account_menu_about_check_failed"));
}

TEST_F(AccountMenuTest, AboutVersionFallsBackToTheConfigurationThenUnknown)
{
    installedVersion.reset();
    AccountMenuButton *button = makeButton();
    AppConfigState state;
    state.currentVersion = QStringLiteral("2.1.2+15");
    config->set(state);
    choose(button, "about");
    AboutDialog *about = openDialog<AboutDialog>();
    ASSERT_TRUE(about);
    EXPECT_EQ(about->versionText(), QStringLiteral("2.1.2"));
    config->set(AppConfigState{});
    EXPECT_EQ(about->versionText(), QStringLiteral("Unknown"));
}

TEST_F(AccountMenuTest, ShowAccountMenuOpensTheSameMenuOverAnyWidget)
{
    auto *anchor = new QPushButton(QStringLiteral("Me"), &window);
    anchor->move(700, 20);
    anchor->show();
    AccountMenuOptions options;
    options.actions = recordingActions();
    AccountMenu *menu = showAccountMenu(anchor, container, options);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->values(), kEntries);
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    EXPECT_EQ(menu->pos().y(), anchor->mapToGlobal(QPoint(0, 0)).y() + 8);
    saveSnapshot(menu, QStringLiteral("account_menu"));
    menu->item("lock")->trigger();
    menu->close();
    settle();
    EXPECT_EQ(calls, QStringList{"lock"});

    menu = showAccountMenu(anchor, container, options);
    EXPECT_EQ(anchor->findChildren<AccountMenuController *>().size(), 1);
    menu->close();
    EXPECT_EQ(showAccountMenu(nullptr, container), nullptr);
}
