// The hub's "Food Safety" page offscreen over the demo bistro on loopback: the four tabs with
// the out-of-range reading and the expiring badge, a batch quarantined with its trimmed reason,
// "Log" offering the equipment the readings name (a typed id only when none is listed) and
// waiting for a readable temperature, and the readings' times in local time.

#include "features/restaurant/inventory/ui/food_safety_screen.h"

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/scoped_time_zone.h"
#include "support/session_holder_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

template<typename Dialog> Dialog *shownSafetyDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<Dialog *>(top); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

class FoodSafetyScreenTest : public SessionHolderFixture {
protected:
    FoodSafetyScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        registerDemoRestaurantFoodSafetyRoutes(restaurant);
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        screen = new FoodSafetyScreen(container, &window);
        column->addWidget(screen);
        window.resize(800, 700);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    ~FoodSafetyScreenTest() override
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(top))
                top->close();
        waitUntil([this] { return screen->tasks().isIdle(); });
        delete screen;
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }
    void settle()
    {
        drainEvents();
        waitUntil([this] {
            const FoodSafetyState &state = container.read(foodSafetyProvider);
            return !state.isLoading && !state.isSaving &&
                   (screen->tasks().isIdle() || shownSafetyDialog<QDialog>());
        });
        drainEvents();
    }
    template<typename Dialog> Dialog *awaitDialog()
    {
        waitUntil([] { return shownSafetyDialog<Dialog>() != nullptr; });
        return shownSafetyDialog<Dialog>();
    }
    int rowOf(FoodSafetyScreen::Tab tab, const QString &title) const
    {
        ServiceBoardModel *model = screen->page(tab).model;
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->row(row).title == title)
                return row;
        return -1;
    }

    QWidget window;
    FoodSafetyScreen *screen = nullptr;
    QString m_sheet;
};

} // namespace

TEST_F(FoodSafetyScreenTest, TheTabsShowTheLogsWithTheirMarks)
{
    using Tab = FoodSafetyScreen::Tab;
    EXPECT_EQ(screen->tabs()->count(), 4);
    EXPECT_EQ(screen->tabs()->tabText(Tab::expiringTab), u"Expiring"_s);
    EXPECT_EQ(screen->expiringBadge()->text(), u"3"_s);
    EXPECT_TRUE(screen->expiringBadge()->isVisible());
    ServiceBoardModel *temperatures = screen->page(Tab::temperaturesTab).model;
    ASSERT_EQ(temperatures->rowCount(), 4);
    // The newest first: the fridge at 45 °F, out of range, above its earlier 38 °F.
    EXPECT_EQ(temperatures->row(1).title, u"Walk-in fridge"_s);
    EXPECT_EQ(temperatures->row(1).icon, LineIcon::warning);
    EXPECT_EQ(temperatures->row(3).chip, u"38°F"_s);
    int warned = 0;
    for (int row = 0; row < temperatures->rowCount(); ++row)
        warned += temperatures->row(row).icon == LineIcon::warning ? 1 : 0;
    EXPECT_EQ(warned, 1) << "the one reading out of range";
    EXPECT_EQ(screen->page(Tab::checklistsTab).model->row(0).lines,
              QStringList{u"HACCP · daily"_s});
    const ServiceBoardRow &prawns =
        screen->page(Tab::batchesTab).model->row(rowOf(Tab::batchesTab, u"Prawns"_s));
    EXPECT_TRUE(prawns.lines.first().endsWith(u" · QUARANTINED"_s));
    EXPECT_TRUE(prawns.steps.isEmpty()) << "a quarantined batch offers no quarantine";
    saveSnapshot(&window, u"food_safety_temperatures"_s);
    screen->tabs()->setCurrentIndex(Tab::expiringTab);
    drainEvents();
    saveSnapshot(&window, u"food_safety_expiring"_s);

    // A failed load keeps the lists under the banner.
    restaurant.on("GET", u"/api/v1/food-safety/batches"_s,
                  FakeResponse::json(500, Json{{"message", "Batches are offline."}}));
    screen->refreshButton()->click();
    settle();
    EXPECT_TRUE(screen->errorBand()->isVisible());
    EXPECT_EQ(screen->errorBand()->text()->text(), u"Batches are offline."_s);
    EXPECT_EQ(temperatures->rowCount(), 4);
}

TEST_F(FoodSafetyScreenTest, ABatchIsQuarantinedWithItsTrimmedReason)
{
    using Tab = FoodSafetyScreen::Tab;
    const int chicken = rowOf(Tab::expiringTab, u"Chicken breast"_s);
    ASSERT_GE(chicken, 0);
    // Cancel and an empty reason send nothing.
    for (const QString &reason : {QString(), u"   "_s}) {
        screen->quarantine(Tab::expiringTab, chicken);
        auto *dialog = awaitDialog<FoodSafetyQuarantineDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->reasonField()->setText(reason);
        if (reason.isEmpty())
            dialog->reject();
        else
            dialog->quarantineButton()->click();
        settle();
    }
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/food-safety/batches/:id/quarantine"_s), 0);

    screen->quarantine(Tab::expiringTab, chicken);
    auto *dialog = awaitDialog<FoodSafetyQuarantineDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Quarantine Chicken breast?"_s);
    dialog->reasonField()->setText(u"  Seal broken "_s);
    dialog->quarantineButton()->click();
    settle();
    const QList<RecordedRequest> posts =
        restaurant.requests("POST", u"/api/v1/food-safety/batches/:id/quarantine"_s);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.at(0).rawPath, "/api/v1/food-safety/batches/b-1/quarantine");
    EXPECT_EQ(posts.at(0).body, R"({"reason":"Seal broken"})");
    const ServiceBoardRow &row = screen->page(Tab::expiringTab).model->row(chicken);
    EXPECT_TRUE(row.lines.first().endsWith(u"QUARANTINED"_s)) << "read again after the write";
    EXPECT_TRUE(row.steps.isEmpty());
}

TEST_F(FoodSafetyScreenTest, LogOffersTheListedEquipmentAndWaitsForAReadableTemperature)
{
    struct Case {
        // The equipment picked by its shown name; none picks nothing.
        const char *equipment;
        QString temperature;
        bool enabled;
    };
    const Case cases[] = {
        {nullptr, QString(), false},
        {"Walk-in fridge", QString(), false},
        {"Walk-in fridge", u"cold"_s, false},
        {"Walk-in fridge", u"inf"_s, false},
        {nullptr, u"38"_s, false},
        {"Walk-in fridge", u" 38 "_s, true},
        {"Freezer", u"-2.5"_s, true},
    };
    screen->logButton()->click();
    auto *dialog = awaitDialog<FoodSafetyTemperatureDialog>();
    ASSERT_NE(dialog, nullptr);
    // The equipment the server's readings name, each once by name: no id to know by heart.
    auto *picker = dialog->findChild<QComboBox *>(u"foodSafetyEquipmentPicker"_s);
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(dialog->equipmentField()->isVisibleTo(dialog)) << "no free-text id beside it";
    QStringList offered;
    for (int i = 0; i < picker->count(); ++i)
        offered << picker->itemText(i);
    EXPECT_EQ(offered, (QStringList{u"Freezer"_s, u"Hot line"_s, u"Walk-in fridge"_s}));
    for (const Case &c : cases) {
        picker->setCurrentIndex(c.equipment ? picker->findText(QString::fromUtf8(c.equipment))
                                            : -1);
        dialog->temperatureField()->setText(c.temperature);
        EXPECT_EQ(dialog->logButton()->isEnabled(), c.enabled)
            << (c.equipment ? c.equipment : "none") << " / " << c.temperature.toStdString();
    }
    dialog->temperatureField()->setText(QString());
    dialog->logButton()->click();
    EXPECT_TRUE(dialog->isVisible()) << "a disabled Log sends nothing";
    saveSnapshot(dialog, u"food_safety_log_empty"_s);

    picker->setCurrentIndex(picker->findText(u"Walk-in fridge"_s));
    dialog->temperatureField()->setText(u"38"_s);
    dialog->noteField()->setText(u"  "_s);
    dialog->logButton()->click();
    settle();
    const QList<RecordedRequest> posts =
        restaurant.requests("POST", u"/api/v1/food-safety/temperatures"_s);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.at(0).body, R"({"equipment_id":"fridge-1","temperature":38})");
    EXPECT_EQ(screen->page(FoodSafetyScreen::temperaturesTab).model->rowCount(), 5);
}

TEST_F(FoodSafetyScreenTest, WithoutListedEquipmentLogAsksForItsId)
{
    restaurant.onJson("GET", u"/api/v1/food-safety/temperatures"_s, Json{{"data", Json::array()}});
    screen->refreshButton()->click();
    settle();
    ASSERT_TRUE(screen->showsEmpty(FoodSafetyScreen::temperaturesTab));
    screen->logButton()->click();
    auto *dialog = awaitDialog<FoodSafetyTemperatureDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->equipmentField()->isVisibleTo(dialog));
    dialog->temperatureField()->setText(u"38"_s);
    for (const QString &typed : {QString(), u"   "_s}) {
        dialog->equipmentField()->setText(typed);
        EXPECT_FALSE(dialog->logButton()->isEnabled());
    }
    dialog->equipmentField()->setText(u" fridge-1 "_s);
    ASSERT_TRUE(dialog->logButton()->isEnabled());
    dialog->logButton()->click();
    settle();
    const QList<RecordedRequest> posts =
        restaurant.requests("POST", u"/api/v1/food-safety/temperatures"_s);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.at(0).body, R"({"equipment_id":"fridge-1","temperature":38})");
}

TEST_F(FoodSafetyScreenTest, ReadingsTellTheirTimeInLocalTime)
{
    const ScopedTimeZone zone("Indian/Maldives");
    // Laid out again in this zone, so the clock's now and the logs agree on the moment.
    registerDemoRestaurantFoodSafetyRoutes(restaurant);
    screen->refreshButton()->click();
    settle();
    ServiceBoardModel *temperatures = screen->page(FoodSafetyScreen::temperaturesTab).model;
    ASSERT_EQ(temperatures->rowCount(), 4);
    // The fridge's 38 °F an hour before the clock's now, written as every page writes a moment.
    const QDateTime taken = clock.now().addSecs(-3600).toLocalTime();
    EXPECT_EQ(temperatures->row(3).lines,
              QStringList{QLocale::c().toString(taken, u"d MMM yyyy, HH:mm"_s)});
    for (int row = 0; row < temperatures->rowCount(); ++row)
        EXPECT_FALSE(temperatures->row(row).lines.join(QString()).contains(u'T'))
            << temperatures->row(row).lines.join(QString()).toStdString();
}

TEST_F(FoodSafetyScreenTest, TheRestaurantModuleBuildsThePage)
{
    EXPECT_TRUE(container.read(builtScreensProvider).contains(u"FoodSafetyScreen"_s));
}
