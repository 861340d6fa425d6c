// The restaurant settings page offscreen over the real session and settings holders and the
// restaurant backend on loopback: the loaded tabs, the weekly hours sent Monday first with a
// server entry's own keys kept, the pricing form's body and refusal through the page, the
// feature switches' single-key writes, and a profile save refused after a store switch.

#include "features/restaurant/settings/ui/restaurant_settings_screen.h"

#include "features/restaurant/common/state/restaurant_settings_provider.h"
#include "features/restaurant/settings/ui/restaurant_pricing_settings_panel.h"
#include "features/restaurant/settings/ui/restaurant_profile_dialog.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kSettingsScreenProfile = u"/api/v1/restaurant"_s;
const QString kSettingsScreenSettings = u"/api/v1/restaurant/settings"_s;
const QString kSettingsScreenHours = u"/api/v1/restaurant/hours"_s;

// Sunday before Monday, Wednesday in capitals with a key of the server's own, and no entry for
// Tuesday, Thursday or Saturday.
const Json kSettingsScreenHoursAnswer = Json::parse(R"({"data": {"hours": [
    {"day": "sunday", "open": "10:00", "close": "16:00", "is_closed": true},
    {"day": "WEDNESDAY", "open": "08:30", "close": "23:00", "is_closed": false, "slot_id": 7},
    {"day": "monday", "open": "09:00", "close": "21:00", "is_closed": false},
    {"day": "friday", "open": "11:00", "close": "late", "is_closed": "true"}]}})");

const Json kSettingsScreenSettingsAnswer = Json::parse(R"({"data": {
    "settings": {"tax_label": "GST", "service_charge_rate": 0.1, "auto_fire_courses": true,
                 "receipt_show_logo": true, "table_turn_minutes": 90, "require_covers": false},
    "features": {"reservations": false, "online_ordering": 1, "delivery": true},
    "tax_config": {"default_rate": 0.075, "alcohol_rate": 0.2},
    "tip_config": {"tip_percentages": [10, 15]},
    "receipt_config": {}}})");

class RestaurantSettingsScreenTest : public SessionHolderFixture {
protected:
    RestaurantSettingsScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        restaurant.on("GET", kSettingsScreenProfile,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", profile}});
                      });
        restaurant.onJson("GET", kSettingsScreenHours, kSettingsScreenHoursAnswer);
        restaurant.onJson("GET", kSettingsScreenSettings, kSettingsScreenSettingsAnswer);
        restaurant.onJson("GET", u"/api/v1/kitchen/stations"_s, Json{{"data", Json::array()}});
        restaurant.onJson("GET", u"/api/v1/platform/config"_s, Json::parse(R"({"data": {
            "currencies": [{"code": "MVR", "name": "Maldivian Rufiyaa"}],
            "timezones": [{"value": "Indian/Maldives", "label": "Malé"}]}})"));
        restaurant.onJson("PUT", kSettingsScreenHours, Json{{"data", Json::object()}});
        restaurant.onJson("PUT", kSettingsScreenSettings, Json{{"data", Json::object()}});
        restaurant.on("PUT", kSettingsScreenProfile,
                      [this](const RecordedRequest &request, const RouteParams &) {
                          profile.update(request.json());
                          return FakeResponse::json(200, Json{{"data", profile}});
                      });
        start(restaurantSession(u"21"_s));
    }
    ~RestaurantSettingsScreenTest() override
    {
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    static AuthState restaurantSession(const QString &id)
    {
        return AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = id, .name = "Reef", .currency = u"MVR"_s}),
             .selectedStoreBackend = StoreBackend::restaurant});
    }

    RestaurantSettingsScreen *open()
    {
        screen = std::make_unique<RestaurantSettingsScreen>(container);
        screen->resize(1000, 760);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([&] { return loaded(); }));
        return screen.get();
    }
    bool loaded()
    {
        const RestaurantSettingsState state = container.read(restaurantSettingsProvider);
        return !state.isLoading && !state.isSaving && state.profile.has_value() &&
               screen->editProfileButton() && screen->pricingPanel();
    }
    bool settled()
    {
        const RestaurantSettingsState state = container.read(restaurantSettingsProvider);
        return !state.isLoading && !state.isSaving && screen->refreshButton()->isEnabled();
    }
    QList<RecordedRequest> writes(const QString &path) const
    {
        return restaurant.requests("PUT", path);
    }
    QStringList hoursCardTexts() const
    {
        QStringList out;
        for (QFrame *card : screen->findChildren<QFrame *>(u"restaurantHoursCard"_s)) {
            QStringList texts;
            for (QLabel *label : card->findChildren<QLabel *>()) {
                if (!label->text().isEmpty())
                    texts << label->text();
            }
            out << texts.join(u" | "_s);
        }
        return out;
    }
    template<typename Dialog> Dialog *shownDialog()
    {
        Dialog *found = nullptr;
        waitUntil([&] {
            found = screen->findChild<Dialog *>();
            return found && found->isVisible();
        });
        return found;
    }

    Json profile = Json::parse(R"({"id": "21", "name": "Reef Grill", "email": "hi@reef.mv",
        "currency": "MVR", "timezone": "Indian/Maldives", "type": "fine_dining",
        "address": {"line_1": "Boduthakurufaanu Magu", "city": "", "postal_code": "20026"}})");
    std::unique_ptr<RestaurantSettingsScreen> screen;

private:
    QString m_sheet;
};

TEST_F(RestaurantSettingsScreenTest, ShowsNothingLoadedUntilTheFirstLoadAndBannersAFailure)
{
    restaurant.on("GET", kSettingsScreenSettings, [](const RecordedRequest &, const RouteParams &) {
        return FakeResponse::json(404, Json{{"message", "Settings missing"}})
            .withDelay(std::chrono::seconds(1));
    });
    screen = std::make_unique<RestaurantSettingsScreen>(container);
    screen->resize(1000, 760);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    ASSERT_TRUE(waitUntil([&] { return container.read(restaurantSettingsProvider).isLoading; }));
    EXPECT_FALSE(screen->refreshButton()->isEnabled());
    EXPECT_TRUE(screen->refreshRing()->isVisible());
    const QStringList texts = shownTexts(screen.get());
    EXPECT_TRUE(texts.contains(u"No profile loaded"_s));
    screen->tabs()->setCurrentIndex(1);
    EXPECT_TRUE(screen->findChildren<QFrame *>(u"restaurantHoursCard"_s).isEmpty());
    EXPECT_TRUE(screen->editHoursButton()->isVisible());
    screen->tabs()->setCurrentIndex(2);
    EXPECT_TRUE(shownTexts(screen.get()).contains(u"No settings"_s));

    // The delayed answers go out once their requests have arrived.
    ASSERT_TRUE(waitUntil([&] {
        if (restaurant.pendingResponses() > 0)
            clock.advance(std::chrono::seconds(1));
        return screen->errorBanner()->isVisible();
    }));
    EXPECT_TRUE(screen->errorBanner()->text()->text().contains(u"Settings missing"_s))
        << screen->errorBanner()->text()->text().toStdString();
    EXPECT_FALSE(screen->errorBanner()->text()->text().startsWith(u"Exception: "_s));
    EXPECT_TRUE(screen->refreshButton()->isEnabled());
    EXPECT_FALSE(screen->refreshRing()->isVisible());
    saveSnapshot(screen.get(), u"restaurant_settings_load_failed"_s);
    screen->errorBanner()->closeButton()->click();
    EXPECT_FALSE(screen->errorBanner()->isVisible());
    EXPECT_FALSE(container.read(restaurantSettingsProvider).error);
}

TEST_F(RestaurantSettingsScreenTest, ShowsTheTabsAndSendsTheWeekMondayFirst)
{
    RestaurantSettingsScreen *page = open();
    QStringList tabs;
    for (int i = 0; i < page->tabs()->count(); ++i)
        tabs << page->tabs()->tabText(i).replace(u"&&"_s, u"&"_s);
    EXPECT_EQ(tabs, (QStringList{u"Profile"_s, u"Hours"_s, u"Features"_s, u"Tax & Discounts"_s,
                                 u"Receipts"_s, u"Kitchen Stations"_s}));
    EXPECT_FALSE(page->kitchenStationsPage()) << "made once its tab is shown";
    EXPECT_TRUE(shownTexts(page).contains(u"Restaurant Settings"_s));
    EXPECT_FALSE(page->errorBanner()->isVisible());
    auto value = [&](const QString &label) {
        auto *field = page->findChild<QLineEdit *>(u"restaurantProfileValue_"_s + label);
        return field ? field->text() : u"(missing)"_s;
    };
    EXPECT_EQ(value(u"Name"_s), u"Reef Grill"_s);
    EXPECT_EQ(value(u"Phone"_s), u"Not set"_s);
    EXPECT_EQ(value(u"Address"_s), u"Boduthakurufaanu Magu, 20026"_s);
    saveSnapshot(page, u"restaurant_settings_profile"_s);

    page->tabs()->setCurrentIndex(1);
    EXPECT_EQ(hoursCardTexts(),
              (QStringList{u"Monday | 09:00 – 21:00"_s, u"Wednesday | 08:30 – 23:00"_s,
                           u"Friday | 11:00 – late"_s, u"Sunday | Closed"_s}))
        << "only the value true closes a day";
    saveSnapshot(page, u"restaurant_settings_hours"_s);

    int picks = 0;
    page->setTimePicker([&picks](QWidget *, QTime initial) -> QCoro::Task<std::optional<QTime>> {
        ++picks;
        EXPECT_EQ(initial, QTime(9, 0)) << "Tuesday's default opening";
        co_return QTime(7, 5);
    });
    page->editHoursButton()->click();
    auto *editor = shownDialog<RestaurantHoursEditorDialog>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), u"Weekly operating hours"_s);
    EXPECT_EQ(editor->daySubtitle(1)->text(), u"09:00 – 22:00"_s) << "Tuesday is not listed";
    EXPECT_EQ(editor->openButton(2)->text(), u"Open: 08:30"_s);
    EXPECT_FALSE(editor->openButton(6)->isVisibleTo(editor)) << "Sunday is closed";
    editor->openButton(1)->click();
    ASSERT_TRUE(waitUntil([&] { return editor->openButton(1)->text() == u"Open: 07:05"_s; }));
    editor->daySwitch(6)->click();
    EXPECT_TRUE(editor->openButton(6)->isVisibleTo(editor));
    editor->daySwitch(0)->click();
    EXPECT_EQ(editor->daySubtitle(0)->text(), u"Closed"_s);
    saveOverHost(page, editor, u"restaurant_settings_hours_editor"_s);
    editor->saveButton()->click();

    ASSERT_TRUE(waitUntil([&] { return writes(kSettingsScreenHours).size() == 1; }));
    EXPECT_EQ(picks, 1);
    const Json sent = writes(kSettingsScreenHours).first().json();
    const Json expected = Json::parse(R"({"hours": [
        {"day": "monday", "open": "09:00", "close": "21:00", "is_closed": true},
        {"day": "tuesday", "open": "07:05", "close": "22:00", "is_closed": false},
        {"day": "WEDNESDAY", "open": "08:30", "close": "23:00", "is_closed": false, "slot_id": 7},
        {"day": "thursday", "open": "09:00", "close": "22:00", "is_closed": false},
        {"day": "friday", "open": "11:00", "close": "late", "is_closed": "true"},
        {"day": "saturday", "open": "09:00", "close": "22:00", "is_closed": false},
        {"day": "sunday", "open": "10:00", "close": "16:00", "is_closed": false}]})");
    EXPECT_EQ(sent, expected) << sent.dump();
    EXPECT_TRUE(waitUntil([&] { return settled(); })) << "the write reloads everything";
    EXPECT_GE(restaurant.count("GET", kSettingsScreenHours), 2);
}

TEST_F(RestaurantSettingsScreenTest, ThePricingTabSendsFractionsAndRefusesABrokenPresetList)
{
    RestaurantSettingsScreen *page = open();
    page->tabs()->setCurrentIndex(3);
    RestaurantPricingSettingsPanel *panel = page->pricingPanel();
    EXPECT_EQ(panel->taxRateField()->text(), u"7.50"_s);
    EXPECT_EQ(panel->taxLabelField()->text(), u"GST"_s);
    EXPECT_EQ(panel->tipPresetsField()->text(), u"10, 15"_s);
    saveSnapshot(page, u"restaurant_settings_pricing"_s);

    panel->taxRateField()->setText(u"7.25"_s);
    panel->tipPresetsField()->setText(u"15, 18,20"_s);
    panel->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return writes(kSettingsScreenSettings).size() == 1; }));
    const Json sent = writes(kSettingsScreenSettings).first().json();
    EXPECT_EQ(fieldOf(fieldOf(sent, "tax_config"), "default_rate"), Json(0.0725));
    EXPECT_EQ(fieldOf(fieldOf(sent, "tax_config"), "alcohol_rate"), Json(0.2));
    EXPECT_EQ(json::dump(fieldOf(fieldOf(sent, "tip_config"), "tip_percentages")), "[15,18,20]");
    ASSERT_TRUE(waitUntil([&] { return settled() && page->pricingPanel() != panel; }))
        << "the reload gives a new form";
    panel = page->pricingPanel();
    EXPECT_EQ(panel->taxRateField()->text(), u"7.50"_s) << "the backend's values again";

    panel->tipPresetsField()->setText(u"15,,18"_s);
    panel->saveButton()->click();
    EXPECT_TRUE(waitUntil(
        [&] { return shownSnack(page) == RestaurantPricingSettingsPanel::refusalText(); }));
    drainEvents();
    EXPECT_EQ(writes(kSettingsScreenSettings).size(), 1) << "nothing sent";
    saveSnapshot(page, u"restaurant_settings_pricing_refused"_s);
}

TEST_F(RestaurantSettingsScreenTest, FeatureSwitchesWriteOneKeyEach)
{
    RestaurantSettingsScreen *page = open();
    page->tabs()->setCurrentIndex(2);
    auto *line = page->findChild<QLabel *>(u"restaurantServiceStyleLine"_s);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(),
              u"Controls the home screen and how orders are taken. Concept: Fine Dining."_s);
    ASSERT_NE(page->conceptDefaultsButton(), nullptr);
    EXPECT_EQ(page->conceptDefaultsButton()->text(), u"Apply Fine Dining defaults"_s);
    QStringList segments;
    for (QPushButton *segment : page->serviceStyleSegments())
        segments << segment->text().replace(u"&&"_s, u"&"_s);
    EXPECT_EQ(segments,
              (QStringList{u"Table service"_s, u"Counter service"_s, u"Takeout & delivery"_s}));
    ASSERT_NE(page->capabilitySwitch(u"online_ordering"_s), nullptr);
    EXPECT_FALSE(page->capabilitySwitch(u"online_ordering"_s)->isChecked()) << "1 is not true";
    EXPECT_TRUE(page->capabilitySwitch(u"delivery"_s)->isChecked());
    EXPECT_NE(page->ruleSwitch(u"auto_fire_courses"_s), nullptr);
    EXPECT_NE(page->ruleSwitch(u"require_covers"_s), nullptr);
    EXPECT_EQ(page->ruleSwitch(u"receipt_show_logo"_s), nullptr);
    EXPECT_EQ(page->ruleSwitch(u"table_turn_minutes"_s), nullptr);
    EXPECT_TRUE(shownTexts(page).contains(u"Auto Fire Courses"_s));
    saveSnapshot(page, u"restaurant_settings_features"_s);

    page->capabilitySwitch(u"reservations"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return writes(kSettingsScreenSettings).size() == 1; }));
    EXPECT_EQ(writes(kSettingsScreenSettings).last().json(),
              Json::parse(R"({"features": {"reservations": true}})"));
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    page->ruleSwitch(u"require_covers"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return writes(kSettingsScreenSettings).size() == 2; }));
    EXPECT_EQ(writes(kSettingsScreenSettings).last().json(),
              Json::parse(R"({"settings": {"require_covers": true}})"));
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    page->serviceStyleSegments()[1]->click();
    ASSERT_TRUE(waitUntil([&] { return writes(kSettingsScreenSettings).size() == 3; }));
    EXPECT_EQ(writes(kSettingsScreenSettings).last().json(),
              Json::parse(R"({"settings": {"service_model": "counter"}})"));
    ASSERT_TRUE(waitUntil([&] { return settled(); }));

    // A refused write: the banner says why and the switch shows the stored value again.
    restaurant.onJson("PUT", kSettingsScreenSettings, Json{{"message", "Plan limit reached"}}, 422);
    page->capabilitySwitch(u"delivery"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return page->errorBanner()->isVisible() && settled(); }));
    EXPECT_TRUE(page->errorBanner()->text()->text().contains(u"Plan limit reached"_s))
        << page->errorBanner()->text()->text().toStdString();
    EXPECT_TRUE(page->capabilitySwitch(u"delivery"_s)->isChecked());
}

TEST_F(RestaurantSettingsScreenTest, ConceptDefaultsAreAskedForThenAppliedAndReloaded)
{
    RestaurantSettingsScreen *page = open();
    page->tabs()->setCurrentIndex(2);
    const int loads = restaurant.count("GET", kSettingsScreenSettings);
    page->conceptDefaultsButton()->click();
    auto *asking = shownDialog<ConfirmDialog>();
    ASSERT_NE(asking, nullptr);
    EXPECT_EQ(asking->windowTitle(), u"Apply Fine Dining defaults?"_s);
    asking->cancelButton()->click();
    drainEvents();
    EXPECT_TRUE(writes(kSettingsScreenProfile).isEmpty()) << "cancelled: nothing sent";

    page->conceptDefaultsButton()->click();
    asking = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto *shown : page->findChildren<ConfirmDialog *>()) {
            if (shown->isVisible())
                asking = shown;
        }
        return asking != nullptr;
    }));
    asking->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shownSnack(page) == u"Fine Dining defaults applied"_s; }));
    ASSERT_EQ(writes(kSettingsScreenProfile).size(), 1);
    EXPECT_EQ(writes(kSettingsScreenProfile).first().json(),
              Json::parse(R"({"type": "fine_dining", "apply_type_defaults": true})"));
    EXPECT_GT(restaurant.count("GET", kSettingsScreenSettings), loads)
        << "a concept change reloads the settings";
}

TEST_F(RestaurantSettingsScreenTest, AProfileSaveAfterAStoreSwitchIsRefused)
{
    RestaurantSettingsScreen *page = open();
    page->editProfileButton()->click();
    auto *dialog = shownDialog<RestaurantProfileDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !dialog->isLoading(); }));
    ASSERT_TRUE(dialog->saveButton()->isEnabled());
    dialog->nameField()->setText(u"Reef Grill & Bar"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return writes(kSettingsScreenProfile).size() == 1; }));
    EXPECT_EQ(writes(kSettingsScreenProfile).first().json()["name"], "Reef Grill & Bar");
    ASSERT_TRUE(waitUntil([&] {
        auto *field = page->findChild<QLineEdit *>(u"restaurantProfileValue_Name"_s);
        return field && field->text() == u"Reef Grill & Bar"_s && settled();
    })) << "the tab shows the server's answer";

    page->editProfileButton()->click();
    dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto *shown : page->findChildren<RestaurantProfileDialog *>()) {
            if (shown->isVisible() && !shown->isLoading())
                dialog = shown;
        }
        return dialog != nullptr;
    }));
    store->set(StorageKeys::selectedRestaurantId, u"22"_s);
    holder->update([](AuthState::Fields &f) {
        f.selectedStore = StoreModel({.id = u"22"_s, .name = "Reef Cafe", .currency = u"MVR"_s});
    });
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !dialog->errorLabel()->text().isEmpty(); }));
    EXPECT_EQ(dialog->errorLabel()->text(),
              u"Profile not saved: "_s + RestaurantSettingsScreen::restaurantChangedText());
    EXPECT_TRUE(dialog->isVisible());
    drainEvents();
    EXPECT_EQ(writes(kSettingsScreenProfile).size(), 1) << "nothing sent for the old restaurant";
    saveOverHost(page, dialog, u"restaurant_settings_profile_store_changed"_s);
}

} // namespace
} // namespace kelvra::test
