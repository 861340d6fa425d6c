// The floor plan screen offscreen over the real session, floor state and repository, with the
// restaurant backend on loopback and recording table actions: the figures and their pills, the
// search over names and servers, the filters (bar, sheet, chips) and their clearing, the plan
// selector and a plan switch, a vanished section's filter, the layout view's edit mode, a
// refused move and resize, the side panel and combine bar of the table actions, the 30-second
// refresh, and the loading, error and empty states.

#include "features/restaurant/floor/ui/floor_plan_screen.h"

#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/floor/ui/floor_grid_view.h"
#include "features/restaurant/floor/ui/floor_plan_view.h"
#include "features/restaurant/floor/ui/floor_service_actions.h"
#include "features/restaurant/ui/recording_floor_hooks.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const QString kFloorScreenPlansPath = u"/api/v1/floor-plans"_s;
const QString kFloorScreenTablesPath = u"/api/v1/tables"_s;

Json floorScreenTable(const char *id, const char *plan, const char *status, const char *section,
                      const char *server = nullptr)
{
    Json table{
        {"id", id}, {"name", id}, {"floor_plan_id", plan}, {"status", status}, {"max_capacity", 4}};
    if (section)
        table["section_id"] = section;
    if (server)
        table["server_name"] = server;
    return table;
}

bool floorScreenClearActionVisible(QLineEdit *field)
{
    QAction *clear = field->findChild<QAction *>(u"floorSearchClear"_s);
    return clear && clear->isVisible();
}

Json floorScreenSection(const char *id, const char *name, const char *color)
{
    return Json{{"id", id}, {"name", name}, {"floor_plan_id", "P1"}, {"color", color}};
}

class FloorPlanScreenTest : public SessionHolderFixture {
protected:
    FloorPlanScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        restaurant.on(
            "GET", kFloorScreenPlansPath, [this](const RecordedRequest &, const RouteParams &) {
                return FakeResponse::json(200, Json{{"data", plans}}).withDelay(plansDelay);
            });
        restaurant.on("GET", kFloorScreenTablesPath,
                      [this](const RecordedRequest &request, const RouteParams &) {
                          Json shown = Json::array();
                          for (const Json &table : tables) {
                              if (fieldOf(table, "floor_plan_id").get<std::string>() ==
                                  request.queryValue(u"floor_plan_id"_s).toStdString())
                                  shown.push_back(table);
                          }
                          return FakeResponse::json(200, Json{{"data", shown}});
                      });
        restaurant.onJson("GET", u"/api/v1/staff"_s, Json{{"data", Json::array()}});
        start(AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = u"21"_s, .name = "Reef", .currency = u"MVR"_s}),
             .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~FloorPlanScreenTest() override
    {
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    FloorPlanScreen *open(int width, bool waitForTables = true)
    {
        screen = std::make_unique<FloorPlanScreen>(
            container, nullptr, [this](QWidget *, std::function<bool()> compact) {
                auto made = std::make_unique<RecordingFloorHooks>();
                made->onClear = [this] {
                    container.notifier(floorPlanProvider)->selectTable(std::nullopt);
                };
                hooks = made.get();
                isCompact = std::move(compact);
                return made;
            });
        screen->resize(width, 760);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        if (waitForTables)
            EXPECT_TRUE(waitUntil([&] { return floorShown(); }));
        drainEvents();
        return screen.get();
    }
    bool floorShown()
    {
        const FloorPlanState state = container.read(floorPlanProvider);
        return !state.isLoading && !state.tables.isEmpty() && screen->floorPage()->isVisible();
    }
    // A refresh through the screen's own 30-second tick.
    void tick(const std::function<bool()> &settled = [] { return true; })
    {
        const int plansBefore = restaurant.count("GET", kFloorScreenPlansPath);
        const int tablesBefore = restaurant.count("GET", kFloorScreenTablesPath);
        clock.advance(30s);
        EXPECT_TRUE(waitUntil([&] {
            return restaurant.count("GET", kFloorScreenPlansPath) > plansBefore &&
                   restaurant.count("GET", kFloorScreenTablesPath) > tablesBefore &&
                   !container.read(floorPlanProvider).isLoading && settled();
        }));
        drainEvents();
    }

    QStringList cardIds() const
    {
        QStringList ids;
        if (!screen->gridView()->isVisible())
            return ids;
        for (FloorTableCard *card : screen->gridView()->cards())
            ids << card->table().id();
        return ids;
    }
    QStringList pillKeys() const
    {
        QStringList keys;
        for (QFrame *pill : screen->findChildren<QFrame *>(u"floorStatPill"_s)) {
            if (pill->isVisibleTo(screen.get()))
                keys << pill->property("statKey").toString() + u'=' +
                            pill->findChild<QLabel *>(u"floorStatCount"_s)->text();
        }
        return keys;
    }
    template<typename W> W *shown(const QString &name) const
    {
        for (W *widget : screen->findChildren<W *>(name)) {
            if (widget->isVisibleTo(screen.get()))
                return widget;
        }
        return nullptr;
    }
    QStringList buttonTexts(QWidget *root, const QString &name) const
    {
        QStringList texts;
        for (QPushButton *button : root->findChildren<QPushButton *>(name)) {
            if (button->isVisibleTo(root))
                texts << button->text();
        }
        return texts;
    }
    QPushButton *buttonNamed(QWidget *root, const QString &name, const QString &text) const
    {
        for (QPushButton *button : root->findChildren<QPushButton *>(name)) {
            if (button->isVisibleTo(root) && button->text() == text)
                return button;
        }
        return nullptr;
    }
    TableModel shownTable(const QString &id)
    {
        for (const TableModel &each : container.read(floorPlanProvider).tables) {
            if (each.id() == id)
                return each;
        }
        ADD_FAILURE() << "no table " << id.toStdString();
        return TableModel();
    }
    Json *table(const char *id)
    {
        for (Json &each : tables) {
            if (each["id"] == id)
                return &each;
        }
        return nullptr;
    }

    Json plans = Json::array(
        {Json{{"id", "P1"},
              {"name", "Main"},
              {"restaurant_id", "21"},
              {"is_default", true},
              {"sections", Json::array({floorScreenSection("S1", "Hall", "#3366CC"),
                                        floorScreenSection("S2", "Terrace", "80FF9800")})}}});
    // Three available, five in service; T1 is Anna's, T4 Sam's.
    Json tables = Json::array({
        floorScreenTable("T1", "P1", "seated", "S1", "Anna"),
        floorScreenTable("T2", "P1", "available", "S1"),
        floorScreenTable("T3", "P1", "available", "S2"),
        floorScreenTable("T4", "P1", "ordered", "S2", "Sam"),
        floorScreenTable("T5", "P1", "check_presented", nullptr),
        floorScreenTable("T6", "P1", "available", nullptr),
        floorScreenTable("T7", "P1", "seated", "S2"),
        floorScreenTable("T8", "P1", "ordered", "S1"),
        floorScreenTable("Q1", "P2", "available", nullptr),
    });
    std::chrono::milliseconds plansDelay{0};
    std::unique_ptr<FloorPlanScreen> screen;
    RecordingFloorHooks *hooks = nullptr;
    std::function<bool()> isCompact;

private:
    QString m_sheet;
};

TEST_F(FloorPlanScreenTest, FiguresReadEveryTableInTheCompactHeaderAndTheWidePills)
{
    (*table("T1"))["guest_count"] = 2;
    (*table("T1"))["current_total"] = 57.6;
    (*table("T1"))["seated_at"] =
        clock.now().addSecs(-61 * 60).toUTC().toString(Qt::ISODate).toStdString();
    FloorPlanScreen *floor = open(900);
    EXPECT_TRUE(floor->isCompact());
    EXPECT_TRUE(isCompact());
    EXPECT_EQ(shown<QLabel>(u"floorCompactText"_s)->text(), u"3 available · 5 in service"_s);
    EXPECT_NE(shown<QFrame>(u"floorDock"_s), nullptr);
    EXPECT_EQ(shown<QWidget>(u"floorWideHeader"_s), nullptr);
    EXPECT_EQ(cardIds().size(), 8);
    saveSnapshot(floor, u"floor_plan_screen_compact_grid"_s);

    floor->resize(1280, 760);
    drainEvents();
    EXPECT_FALSE(isCompact());
    EXPECT_EQ(shown<QFrame>(u"floorDock"_s), nullptr);
    EXPECT_EQ(pillKeys(), (QStringList{u"available=3"_s, u"inService=5"_s, u"reserved=0"_s}))
        << "Dirty and Food Ready only above 0";

    // A table bussed to dirty and an order ready show up with the next tick.
    (*table("T2"))["status"] = "dirty";
    (*table("T4"))["current_order_id"] = "O4";
    (*table("T4"))["current_order_status"] = "ready";
    tick([&] { return shownTable(u"T4"_s).isFoodReady(); });
    EXPECT_EQ(pillKeys(), (QStringList{u"foodReady=1"_s, u"available=2"_s, u"inService=5"_s,
                                       u"reserved=0"_s, u"dirty=1"_s}));
    EXPECT_EQ(floor->gridView()->card(u"T4"_s)->content().pillText, u"FOOD READY"_s);
    EXPECT_EQ(floor->gridView()->card(u"T1"_s)->content().totalText, u"MVR 58"_s);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/staff"_s), 1)
        << "the staff list is read once, after the first frame, not on each tick";
    saveSnapshot(floor, u"floor_plan_screen_wide_grid"_s);
    // A theme change draws the floor again in the new colours, keeping what it shows.
    applyTheme(*qApp, AppTheme::dark());
    drainEvents();
    EXPECT_EQ(pillKeys().size(), 5);
    EXPECT_EQ(cardIds().size(), 8);
    saveSnapshot(floor, u"floor_plan_screen_wide_grid_dark"_s);
    applyTheme(*qApp, AppTheme::light());
    drainEvents();

    floor->resize(900, 760);
    drainEvents();
    EXPECT_EQ(shown<QLabel>(u"floorCompactText"_s)->text(),
              u"2 available · 5 in service · 1 food ready"_s);
}

TEST_F(FloorPlanScreenTest, SearchFindsNamesAndServersAndClearFiltersBringsEverythingBack)
{
    FloorPlanScreen *floor = open(1280);
    QTest::keyClicks(floor->searchField(), u"ann"_s);
    EXPECT_EQ(cardIds(), (QStringList{u"T1"_s})) << "T1 is served by Anna";
    EXPECT_TRUE(floorScreenClearActionVisible(floor->searchField()));
    floor->searchField()->setText(u"  t1 "_s);
    EXPECT_EQ(floor->filters().search, u"t1"_s);
    EXPECT_EQ(cardIds(), (QStringList{u"T1"_s}));

    // The filter bar: a section chip, then a status chip on top.
    QPushButton *hall = buttonNamed(floor, u"floorSectionChip"_s, u"Hall"_s);
    ASSERT_NE(hall, nullptr);
    floor->searchField()->clear();
    hall->click();
    EXPECT_EQ(cardIds(), (QStringList{u"T1"_s, u"T2"_s, u"T8"_s}));
    buttonNamed(floor, u"floorStatusChip"_s, u"Ordered"_s)->click();
    EXPECT_EQ(cardIds(), (QStringList{u"T8"_s}));
    EXPECT_FALSE(buttonNamed(floor, u"floorStatusChip"_s, u"All statuses"_s)->isChecked());

    floor->searchField()->setText(u"nobody"_s);
    EXPECT_EQ(shown<QLabel>(u"floorEmptyTitle"_s)->text(), u"No tables match your filters"_s);
    saveSnapshot(floor, u"floor_plan_screen_no_match"_s);
    QPushButton *clear = shown<QPushButton>(u"floorEmptyClearFilters"_s);
    ASSERT_NE(clear, nullptr);
    clear->click();
    EXPECT_EQ(cardIds().size(), 8);
    EXPECT_TRUE(floor->searchField()->text().isEmpty());
    EXPECT_EQ(floor->filters(), FloorFilters());
    EXPECT_TRUE(buttonNamed(floor, u"floorSectionChip"_s, u"All sections"_s)->isChecked());
}

TEST_F(FloorPlanScreenTest, OnePlanIsANameTwoAreADropDownAndASwitchKeepsStatusAndSearch)
{
    FloorPlanScreen *floor = open(1280);
    ASSERT_NE(shown<QLabel>(u"floorPlanName"_s), nullptr);
    EXPECT_EQ(shown<QLabel>(u"floorPlanName"_s)->text(), u"Main"_s);
    EXPECT_EQ(shown<QComboBox>(u"floorPlanCombo"_s), nullptr);

    plans.push_back(Json{{"id", "P2"}, {"name", "Patio"}, {"restaurant_id", "21"}});
    tick();
    QComboBox *combo = shown<QComboBox>(u"floorPlanCombo"_s);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), u"Main  · default"_s);
    EXPECT_EQ(combo->itemText(1), u"Patio"_s);
    EXPECT_EQ(combo->currentIndex(), 0);

    floor->setSectionFilter(u"S1"_s);
    floor->setStatusFilter(TableStatus::available);
    floor->searchField()->setText(u"q"_s);
    container.notifier(floorPlanProvider)->selectTable(u"T2"_s);
    combo->setCurrentIndex(1);
    Q_EMIT combo->activated(1);
    ASSERT_TRUE(waitUntil([&] {
        const FloorPlanState state = container.read(floorPlanProvider);
        return state.selectedFloorPlanId == u"P2"_s && !state.tables.isEmpty();
    }));
    drainEvents();
    EXPECT_EQ(hooks->clears, 1);
    EXPECT_FALSE(container.read(floorPlanProvider).selectedTableId);
    EXPECT_EQ(floor->filters(), (FloorFilters{.status = TableStatus::available, .search = u"q"_s}))
        << "the section filter goes, status and search stay";
    EXPECT_EQ(cardIds(), (QStringList{u"Q1"_s}));
    EXPECT_EQ(floor->searchField()->text(), u"q"_s);
}

TEST_F(FloorPlanScreenTest, ASectionFilterWhoseSectionVanishesIsCleared)
{
    FloorPlanScreen *floor = open(1280);
    floor->setSectionFilter(u"S2"_s);
    EXPECT_EQ(cardIds(), (QStringList{u"T3"_s, u"T4"_s, u"T7"_s}));
    plans[0]["sections"].erase(1);
    tick();
    EXPECT_FALSE(floor->filters().sectionId);
    EXPECT_EQ(cardIds(), (QStringList{u"T1"_s, u"T2"_s, u"T8"_s, u"T5"_s, u"T6"_s}))
        << "the tables of a section the plan lost are in no group";
}

TEST_F(FloorPlanScreenTest, ASectionNameWithAnAmpersandReadsAsWrittenOnItsChips)
{
    plans[0]["sections"][1]["name"] = "Bar & Lounge";
    for (const int width : {1280, 600}) {
        SCOPED_TRACE(width);
        FloorPlanScreen *floor = open(width);
        floor->setSectionFilter(u"S2"_s);
        tick();
        QStringList shown;
        for (QPushButton *chip : floor->findChildren<QPushButton *>()) {
            if (!chip->isVisibleTo(floor) || !chip->text().contains(u"Lounge"_s))
                continue;
            shown << chip->text();
            // "&&" draws one "&"; a lone "&" would underline the next letter instead.
            EXPECT_TRUE(QKeySequence::mnemonic(chip->text()).isEmpty())
                << chip->objectName().toStdString() << ": " << chip->text().toStdString();
        }
        EXPECT_FALSE(shown.isEmpty()) << "a chip names the section";
    }
}

TEST_F(FloorPlanScreenTest, LayoutViewEditsUntilTheGridAndARefusedMoveOrResizeSaysSo)
{
    // Apart from the tables without a place, which the canvas draws at its default spot.
    (*table("T1"))["position"] = Json{{"x", 400}, {"y", 300}, {"width", 100}, {"height", 100}};
    restaurant.on("PUT", u"/api/v1/tables/T1"_s,
                  FakeResponse::json(422, Json{{"message", "Position locked"}}));
    FloorPlanScreen *floor = open(1280);
    shown<QPushButton>(u"floorViewLayout"_s)->click();
    ASSERT_NE(floor->planView(), nullptr);
    EXPECT_TRUE(floor->planView()->isVisible());
    EXPECT_NE(shown<QWidget>(u"floorLegend"_s), nullptr);
    QPushButton *edit = shown<QPushButton>(u"floorEditLayout"_s);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), u"Edit layout"_s);
    edit->click();
    EXPECT_TRUE(floor->isEditMode());
    EXPECT_EQ(edit->text(), u"Done editing"_s);
    EXPECT_NE(shown<QFrame>(u"floorEditBanner"_s), nullptr);
    saveSnapshot(floor, u"floor_plan_screen_layout_edit"_s);

    // Dragged on the canvas: the move is saved when the gesture ends.
    drainEvents();
    FloorPlanView *canvas = floor->planView();
    const auto at = [canvas](const QPointF &point) { return canvas->toViewport(point).toPoint(); };
    const auto drag = [canvas](QPoint from, QPoint to) {
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(canvas, from + (to - from) * i / 4);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    };
    const QPoint centre = at(canvas->tableRect(u"T1"_s).center());
    drag(centre, centre + QPoint(120, 40));
    ASSERT_TRUE(waitUntil([&] { return !hooks->snacks.isEmpty(); }));
    EXPECT_TRUE(hooks->snacks.first().startsWith(u"Couldn’t save T1: "_s))
        << hooks->snacks.first().toStdString();
    EXPECT_TRUE(hooks->snacks.first().contains(u"Position locked"_s))
        << hooks->snacks.first().toStdString();
    EXPECT_EQ(restaurant.count("PUT", u"/api/v1/tables/T1"_s), 1);

    const TableModel t1 = shownTable(u"T1"_s);
    const TableModel t2 = shownTable(u"T2"_s);
    ASSERT_TRUE(t1.position());
    EXPECT_EQ(t1.position()->x(), 400) << "put back after the refusal";
    floor->handleTableResized(t2, 140, 140);
    drainEvents();
    EXPECT_EQ(restaurant.count("PUT", u"/api/v1/tables/T2"_s), 0)
        << "a table without a stored place is not resized";
    // The corner handle, just beyond the table's bottom right.
    const QPoint corner = at(canvas->tableRect(u"T1"_s).bottomRight() + QPointF(3, 3));
    drag(corner, corner + QPoint(60, 80));
    ASSERT_TRUE(waitUntil([&] { return hooks->snacks.size() == 2; }));
    EXPECT_TRUE(hooks->snacks.last().startsWith(u"Couldn’t resize T1: "_s));
    const Json body = restaurant.requests("PUT", u"/api/v1/tables/T1"_s).last().json();
    EXPECT_EQ(fieldOf(body, "position_x"), 400) << "a resize keeps the stored place";
    EXPECT_EQ(fieldOf(body, "position_y"), 300);
    EXPECT_GT(fieldOf(body, "width").get<double>(), 100);

    shown<QPushButton>(u"floorViewGrid"_s)->click();
    EXPECT_FALSE(floor->isEditMode()) << "the grid ends edit mode";
    EXPECT_EQ(cardIds().size(), 8);
    shown<QPushButton>(u"floorViewLayout"_s)->click();
    EXPECT_FALSE(floor->isEditMode()) << "back in the layout without edit mode";
    EXPECT_EQ(shown<QFrame>(u"floorEditBanner"_s), nullptr);
    saveSnapshot(floor, u"floor_plan_screen_layout"_s);
}

TEST_F(FloorPlanScreenTest, LoadingErrorAndEmptyStatesEachSayWhy)
{
    // A store on the retail backend is no restaurant: the plan load fails before any request.
    start(AuthState({.status = AuthStatus::staffLoggedIn,
                     .selectedStore = StoreModel({.id = u"21"_s, .name = "Reef"}),
                     .selectedStoreBackend = StoreBackend::retail}));
    FloorPlanScreen *floor = open(1280, false);
    ASSERT_TRUE(waitUntil([&] { return floor->errorPage()->isVisible(); }));
    EXPECT_EQ(shown<QLabel>(u"floorErrorTitle"_s)->text(), u"Couldn’t load floor plans"_s);
    EXPECT_EQ(shown<QLabel>(u"floorErrorText"_s)->text(), u"Select a restaurant to continue."_s);
    saveSnapshot(floor, u"floor_plan_screen_error"_s);

    start(AuthState({.status = AuthStatus::staffLoggedIn,
                     .selectedStore = StoreModel({.id = u"21"_s, .name = "Reef"}),
                     .selectedStoreBackend = StoreBackend::restaurant}));
    plans = Json::array();
    plansDelay = 5s;
    shown<QPushButton>(u"floorRetry"_s)->click();
    ASSERT_TRUE(waitUntil([&] {
        return floor->loadingPage()->isVisible() &&
               restaurant.count("GET", kFloorScreenPlansPath) == 1;
    }));
    saveSnapshot(floor, u"floor_plan_screen_loading"_s);
    clock.advance(5s);
    ASSERT_TRUE(waitUntil([&] { return floor->emptyPlansPage()->isVisible(); }));
    EXPECT_EQ(shown<QLabel>(u"floorNoPlansTitle"_s)->text(), u"No floor plans yet"_s);
    EXPECT_EQ(shown<QLabel>(u"floorNoPlansText"_s)->text(),
              u"Create your first plan, section and tables to see them here."_s);
    EXPECT_EQ(shownTexts(floor).filter(u"etup"_s), QStringList()) << "the setup is not built";
    saveSnapshot(floor, u"floor_plan_screen_no_plans"_s);

    plansDelay = 0s;
    plans.push_back(Json{{"id", "P9"}, {"name", "Roof"}, {"restaurant_id", "21"}});
    floor->refresh();
    ASSERT_TRUE(waitUntil([&] {
        QLabel *title = shown<QLabel>(u"floorEmptyTitle"_s);
        return title && title->text() == u"No tables in Roof"_s;
    }));
    EXPECT_EQ(shown<QPushButton>(u"floorEmptyClearFilters"_s), nullptr);
    EXPECT_EQ(shownTexts(floor).filter(u"Open setup"_s), QStringList());
    saveSnapshot(floor, u"floor_plan_screen_no_tables"_s);
}

TEST_F(FloorPlanScreenTest, WithTheSetupBuiltTheEmptyStatesAndTheHeaderOpenIt)
{
    plans = Json::array();
    start(AuthState({.status = AuthStatus::staffLoggedIn,
                     .selectedStore = StoreModel({.id = u"21"_s, .name = "Reef"}),
                     .selectedStoreBackend = StoreBackend::restaurant}));
    FloorPlanScreen *floor = open(1280, false);
    int opened = 0;
    floor->setOpenSetup([&opened] { ++opened; });
    ASSERT_TRUE(waitUntil([&] { return floor->emptyPlansPage()->isVisible(); }));
    QPushButton *noPlans = shown<QPushButton>(u"floorNoPlansSetup"_s);
    ASSERT_NE(noPlans, nullptr);
    EXPECT_EQ(noPlans->text(), u"Open Floor Plan Setup"_s);
    noPlans->click();
    EXPECT_EQ(opened, 1);

    plans.push_back(Json{{"id", "P9"}, {"name", "Roof"}, {"restaurant_id", "21"}});
    floor->refresh();
    ASSERT_TRUE(waitUntil([&] { return shown<QPushButton>(u"floorNoTablesSetup"_s) != nullptr; }));
    shown<QPushButton>(u"floorNoTablesSetup"_s)->click();
    EXPECT_EQ(opened, 2);
    ASSERT_TRUE(floor->setupButton()->isVisible());
    EXPECT_EQ(floor->setupButton()->toolTip(), u"Floor plan setup"_s);
    floor->setupButton()->click();
    EXPECT_EQ(opened, 3);
}

TEST_F(FloorPlanScreenTest, WithTheSetupBuiltTheCompactDocksMenuOpensIt)
{
    FloorPlanScreen *floor = open(900);
    int opened = 0;
    floor->setOpenSetup([&opened] { ++opened; });
    QMenu *more = shown<QToolButton>(u"floorMore"_s)->menu();
    Q_EMIT more->aboutToShow();
    QAction *setup = nullptr;
    for (QAction *action : more->actions()) {
        if (action->text() == u"Floor plan setup"_s)
            setup = action;
    }
    ASSERT_NE(setup, nullptr);
    setup->trigger();
    EXPECT_EQ(opened, 1);
}

TEST_F(FloorPlanScreenTest, CompactDockOpensTheFiltersAndSearchSheets)
{
    FloorPlanScreen *floor = open(900);
    QLabel *badge = floor->findChild<QLabel *>(u"floorFilterBadge"_s);
    EXPECT_FALSE(badge->isVisibleTo(floor));
    QToolButton *viewSwitch = shown<QToolButton>(u"floorViewSwitch"_s);
    EXPECT_EQ(viewSwitch->toolTip(), u"Switch to layout"_s);
    EXPECT_EQ(shown<QToolButton>(u"floorFilterButton"_s)->toolTip(), u"Filter tables"_s);
    EXPECT_EQ(shown<QToolButton>(u"floorMore"_s)->toolTip(), u"More"_s);

    shown<QToolButton>(u"floorFilterButton"_s)->click();
    BottomSheet *sheet = floor->openSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->setAnimated(false);
    QWidget *content = sheet->content();
    EXPECT_EQ(buttonTexts(content, u"floorSheetStatusChip"_s),
              (QStringList{u"All statuses (8)"_s, u"Available (3)"_s, u"Seated (2)"_s,
                           u"Ordered (2)"_s, u"Check (1)"_s, u"Reserved (0)"_s, u"Dirty (0)"_s}));
    EXPECT_TRUE(
        buttonNamed(content, u"floorSheetStatusChip"_s, u"All statuses (8)"_s)->isChecked());
    buttonNamed(content, u"floorSheetSectionChip"_s, u"Hall"_s)->click();
    buttonNamed(content, u"floorSheetStatusChip"_s, u"Available (3)"_s)->click();
    EXPECT_EQ(buttonTexts(content, u"floorSheetStatusChip"_s).at(1), u"Available (3)"_s)
        << "the counts ignore the other filters";
    QTest::keyClicks(content->findChild<QLineEdit *>(u"floorFiltersSearch"_s), u"t2"_s);
    EXPECT_EQ(cardIds(), (QStringList{u"T2"_s}));
    EXPECT_EQ(badge->text(), u"3"_s);
    EXPECT_TRUE(badge->isVisibleTo(floor));
    EXPECT_EQ(buttonTexts(floor, u"floorActiveChip"_s),
              (QStringList{u"Hall"_s, u"Available"_s, u"t2"_s}));
    // Pictured once the panel has slid to rest at the bottom.
    EXPECT_TRUE(
        waitUntil([&] { return sheet->panel()->geometry().bottom() == sheet->height() - 1; }));
    saveSnapshot(sheet, u"floor_plan_screen_filters_sheet"_s);

    content->findChild<QPushButton *>(u"floorFiltersClear"_s)->click();
    EXPECT_EQ(floor->filters(), FloorFilters());
    EXPECT_TRUE(content->findChild<QLineEdit *>(u"floorFiltersSearch"_s)->text().isEmpty());
    EXPECT_EQ(floor->openSheet(), sheet) << "Clear filters leaves the sheet open";
    content->findChild<QPushButton *>(u"floorFiltersShow"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return !floor->openSheet(); }));

    floor->openSearchSheet();
    ASSERT_NE(floor->openSheet(), nullptr);
    QWidget *search = floor->openSheet()->content();
    EXPECT_TRUE(shownTexts(search).contains(u"Also matches server names."_s));
    QTest::keyClicks(search->findChild<QLineEdit *>(u"floorSheetSearch"_s), u"sam"_s);
    EXPECT_EQ(cardIds(), (QStringList{u"T4"_s}));
    search->findChild<QPushButton *>(u"floorSearchDone"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return !floor->openSheet(); }));
    ASSERT_EQ(buttonTexts(floor, u"floorActiveChip"_s), (QStringList{u"sam"_s}));
    buttonNamed(floor, u"floorActiveChip"_s, u"sam"_s)->click();
    EXPECT_TRUE(floor->filters().search.isEmpty());
    EXPECT_TRUE(floor->searchField()->text().isEmpty()) << "the chip empties the input too";
    EXPECT_EQ(cardIds().size(), 8);

    viewSwitch->click();
    EXPECT_EQ(floor->viewMode(), FloorViewMode::layout);
    EXPECT_EQ(viewSwitch->toolTip(), u"Switch to grid"_s);
    saveSnapshot(floor, u"floor_plan_screen_compact_layout"_s);

    // The overflow menu; the floor plan setup is not offered in this build.
    QMenu *more = shown<QToolButton>(u"floorMore"_s)->menu();
    const auto entries = [more] {
        Q_EMIT more->aboutToShow();
        QStringList texts;
        for (QAction *action : more->actions())
            texts << action->text();
        return texts;
    };
    EXPECT_EQ(entries(), (QStringList{u"Search tables"_s, u"Refresh"_s, u"Edit layout"_s}));
    more->actions().last()->trigger();
    EXPECT_TRUE(floor->isEditMode());
    EXPECT_EQ(entries(), (QStringList{u"Search tables"_s, u"Refresh"_s, u"Done editing"_s}));
    viewSwitch->click();
    EXPECT_FALSE(floor->isEditMode()) << "back to the grid ends editing";
    EXPECT_EQ(entries(), (QStringList{u"Search tables"_s, u"Refresh"_s}));
}

TEST_F(FloorPlanScreenTest, TapsGoToTheActionsWhichPlaceThePanelAndTheCombineBar)
{
    FloorPlanScreen *floor = open(1280);
    QTest::mouseClick(floor->gridView()->card(u"T1"_s), Qt::LeftButton);
    EXPECT_EQ(hooks->taps, (QStringList{u"T1"_s}));

    const std::shared_ptr<FloorPlanNotifier> state = container.notifier(floorPlanProvider);
    state->selectTable(u"T1"_s);
    ASSERT_NE(floor->detailsPanel(), nullptr);
    EXPECT_TRUE(floor->detailsPanel()->isVisible());
    EXPECT_TRUE(floor->gridView()->card(u"T1"_s)->content().selected);
    tick();
    EXPECT_EQ(hooks->panelsFor, (QStringList{u"T1"_s})) << "one panel per table id";
    state->selectTable(u"T4"_s);
    EXPECT_EQ(hooks->panelsFor, (QStringList{u"T1"_s, u"T4"_s}));
    saveSnapshot(floor, u"floor_plan_screen_wide_panel"_s);
    floor->resize(900, 760);
    drainEvents();
    EXPECT_EQ(floor->detailsPanel(), nullptr) << "no side panel when compact";
    floor->resize(1280, 760);
    drainEvents();
    state->selectTable(std::nullopt);
    EXPECT_EQ(floor->detailsPanel(), nullptr);

    QTest::mouseClick(floor->gridView()->card(u"T2"_s), Qt::RightButton);
    EXPECT_EQ(hooks->longPresses, (QStringList{u"T2"_s}));
    ASSERT_NE(floor->combineBar(), nullptr);
    EXPECT_EQ(static_cast<QLabel *>(floor->combineBar())->text(), u"1 selected"_s);
    EXPECT_TRUE(floor->gridView()->card(u"T2"_s)->content().checkMark);
    QTest::mouseClick(floor->gridView()->card(u"T3"_s), Qt::RightButton);
    EXPECT_EQ(static_cast<QLabel *>(floor->combineBar())->text(), u"2 selected"_s);
    hooks->exitCombine();
    EXPECT_EQ(floor->combineBar(), nullptr);
    EXPECT_FALSE(floor->gridView()->card(u"T2"_s)->content().selected);

    shown<QPushButton>(u"floorSectionAssign"_s)->click();
    EXPECT_EQ(hooks->assigns, (QStringList{u"S1"_s}));
}

TEST_F(FloorPlanScreenTest, WithTheRealTableActionsATapOpensThePanelAndALongPressTheCombineBar)
{
    screen = std::make_unique<FloorPlanScreen>(
        container, nullptr, [this](QWidget *host, std::function<bool()> compact) {
            return std::make_unique<FloorServiceActions>(container, nullptr, host,
                                                         std::move(compact));
        });
    screen->resize(1280, 760);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    ASSERT_TRUE(waitUntil([&] { return floorShown(); }));
    drainEvents();

    QTest::mouseClick(screen->gridView()->card(u"T1"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->detailsPanel() != nullptr; }));
    EXPECT_EQ(container.read(floorPlanProvider).selectedTableId, u"T1"_s);
    EXPECT_TRUE(screen->detailsPanel()->isVisible());
    EXPECT_TRUE(screen->gridView()->card(u"T1"_s)->content().selected);
    saveSnapshot(screen.get(), u"floor_plan_screen_real_panel"_s);

    QTest::mouseClick(screen->gridView()->card(u"T2"_s), Qt::RightButton);
    ASSERT_TRUE(waitUntil([&] { return screen->combineBar() != nullptr; }));
    EXPECT_TRUE(screen->combineBar()->isVisible());
    EXPECT_TRUE(screen->gridView()->card(u"T2"_s)->content().checkMark);
    saveSnapshot(screen.get(), u"floor_plan_screen_real_combine"_s);
}

} // namespace
} // namespace kelvra::test
