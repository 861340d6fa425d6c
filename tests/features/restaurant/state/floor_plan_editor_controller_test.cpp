// The floor plan setup page's state over the restaurant backend on loopback: which plan a load
// shows, the latest load winning, writes that reload and refresh the floor state (or, failed,
// only the floor state), bulk add run in order and stopped at its first failure, creates
// carrying their keys, and ids sent as encoded path segments.

#include "features/restaurant/floor/state/floor_plan_editor_controller.h"

#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/state/floor_plan_editor_fixture.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class FloorPlanEditorControllerTest : public FloorPlanEditorFixture {
protected:
    QStringList tableNames() const
    {
        QStringList names;
        for (const TableModel &t : editor->state().tables)
            names << t.name();
        return names;
    }
    qsizetype planReads() const { return count("GET", u"/api/v1/floor-plans"_s); }
    // The floor state's own reload after a write has come and gone.
    void settle()
    {
        waitUntil([&] { return editor->tasks().isIdle(); });
    }

    std::unique_ptr<FloorPlanEditorController> editor =
        std::make_unique<FloorPlanEditorController>(container);
};

TEST_F(FloorPlanEditorControllerTest, LoadShowsTheSelectedPlanOrTheFirstAndKeepsItsOwnSections)
{
    await(editor->load());
    EXPECT_EQ(editor->state().selectedPlanId, u"A"_s);
    EXPECT_EQ(editor->state().sections.size(), 2) << "the terrace's section is not shown";
    EXPECT_EQ(tableNames(), (QStringList{u"T1"_s, u"Bar 2"_s, u"Patio T12"_s}));
    EXPECT_EQ(editor->totalSeats(), 12);

    await(editor->selectPlan(u"B"_s));
    EXPECT_EQ(tableNames(), (QStringList{u"P1"_s}));
    editor->toggleSectionFilter(u"S3"_s);

    // Deleted on another device: the next load falls back to the first plan, filter dropped.
    plans.erase(1);
    await(editor->load());
    EXPECT_EQ(editor->state().selectedPlanId, u"A"_s);
    EXPECT_EQ(editor->state().sectionFilter, std::nullopt);
    EXPECT_EQ(editor->state().error, std::nullopt);

    plans = Json::array();
    await(editor->load());
    EXPECT_EQ(editor->state().selectedPlanId, std::nullopt);
    EXPECT_TRUE(editor->state().sections.isEmpty());
    EXPECT_TRUE(editor->state().tables.isEmpty());
}

TEST_F(FloorPlanEditorControllerTest, TheLatestLoadWins)
{
    await(editor->load());
    // The main dining room's tables come slowly; the terrace is picked meanwhile.
    tableDelays["A"] = 5s;
    bool slowDone = false;
    [](FloorPlanEditorController &e, bool &done) -> QCoro::Task<> {
        co_await e.load();
        done = true;
    }(*editor, slowDone);
    ASSERT_TRUE(waitUntil([&] { return count("GET", u"/api/v1/tables"_s) == 2; }));
    await(editor->selectPlan(u"B"_s));
    EXPECT_EQ(tableNames(), (QStringList{u"P1"_s}));
    clock.advance(5s);
    ASSERT_TRUE(waitUntil([&] { return slowDone; }));
    EXPECT_EQ(editor->state().selectedPlanId, u"B"_s) << "the older load's answer is dropped";
    EXPECT_EQ(tableNames(), (QStringList{u"P1"_s}));
    EXPECT_FALSE(editor->state().loading);
}

TEST_F(FloorPlanEditorControllerTest, WritesReloadWhenTheySucceedAndAlwaysRefreshTheFloor)
{
    await(editor->load());
    container.read(floorPlanProvider);
    const qsizetype before = planReads();
    FloorTableDraft draft = FloorTableDraft::forTable(std::nullopt, editor->state().sections);
    draft.name = u"T20"_s;
    EXPECT_TRUE(await(editor->saveTable(std::nullopt, draft, u"key-1"_s)));
    settle();
    EXPECT_EQ(planReads(), before + 2) << "the page's reload and the floor state's";
    EXPECT_TRUE(tableNames().contains(u"T20"_s));
    const RecordedRequest create = restaurant.requests("POST", u"/api/v1/tables"_s).last();
    EXPECT_EQ(create.header("idempotency-key"), "key-1");
    EXPECT_EQ(create.json()["section_id"], Json("S1"));
    EXPECT_EQ(create.json()["min_capacity"], Json(1));

    failTableCreate = tableCreates + 1;
    draft.name = u"T21"_s;
    EXPECT_FALSE(await(editor->saveTable(std::nullopt, draft, u"key-2"_s)));
    settle();
    EXPECT_EQ(planReads(), before + 3) << "no page reload after a failure, the floor's still";
    ASSERT_TRUE(editor->state().error.has_value());
    EXPECT_TRUE(editor->state().error->contains(u"The name has already been taken."_s))
        << editor->state().error->toStdString();
    EXPECT_FALSE(editor->state().saving);
    EXPECT_FALSE(tableNames().contains(u"T21"_s));
}

TEST_F(FloorPlanEditorControllerTest, BulkAddCreatesInOrderAndStopsAtTheFirstFailure)
{
    await(editor->load());
    FloorBulkAddDraft draft =
        FloorBulkAddDraft::forPlan(editor->state().tables, editor->state().sections);
    draft.prefix = u"Patio"_s;
    draft.start = u"7"_s;
    draft.count = u"3"_s;
    EXPECT_TRUE(await(editor->bulkAdd(draft, u"bulk"_s)));
    settle();
    const QList<RecordedRequest> posts = restaurant.requests("POST", u"/api/v1/tables"_s);
    ASSERT_EQ(posts.size(), 3);
    QStringList names;
    QSet<QByteArray> keys;
    for (const RecordedRequest &post : posts) {
        names << QString::fromStdString(post.json()["name"].get<std::string>());
        keys << post.header("idempotency-key");
    }
    EXPECT_EQ(names, (QStringList{u"Patio 7"_s, u"Patio 8"_s, u"Patio 9"_s}));
    EXPECT_EQ(keys.size(), 3) << "each table its own key";
    EXPECT_TRUE(tableNames().contains(u"Patio 9"_s)) << "a full run reloads";

    // Ten more, the fourth refused: three stay, the run ends, the list waits for a load.
    const qsizetype tableReads = count("GET", u"/api/v1/tables"_s);
    failTableCreate = tableCreates + 4;
    draft.prefix = u"Deck"_s;
    draft.start = u"1"_s;
    draft.count = u"10"_s;
    EXPECT_FALSE(await(editor->bulkAdd(draft, u"bulk-2"_s)));
    settle();
    EXPECT_EQ(restaurant.requests("POST", u"/api/v1/tables"_s).size(), 7);
    EXPECT_TRUE(editor->state().error.has_value());
    EXPECT_FALSE(editor->state().saving);
    EXPECT_FALSE(tableNames().contains(u"Deck 1"_s));
    EXPECT_EQ(count("GET", u"/api/v1/tables"_s), tableReads + 1) << "only the floor state's";
    await(editor->load());
    EXPECT_TRUE(tableNames().contains(u"Deck 3"_s));
    EXPECT_FALSE(tableNames().contains(u"Deck 4"_s));
}

TEST_F(FloorPlanEditorControllerTest, ANewPlanIsShownNextAndCarriesTheDialogsKey)
{
    await(editor->load());
    FloorPlanDraft draft;
    draft.name = u"  Rooftop "_s;
    EXPECT_TRUE(await(editor->savePlan(std::nullopt, draft, u"plan-key"_s)));
    const RecordedRequest post = restaurant.requests("POST", u"/api/v1/floor-plans"_s).last();
    EXPECT_EQ(post.header("idempotency-key"), "plan-key");
    EXPECT_EQ(post.json(), Json::parse(R"({"name":"Rooftop","is_active":true})"));
    ASSERT_TRUE(editor->activePlan().has_value());
    EXPECT_EQ(editor->activePlan()->name(), u"Rooftop"_s);
    EXPECT_TRUE(editor->state().sections.isEmpty());

    // A blank name sends nothing.
    draft.name = u"   "_s;
    EXPECT_FALSE(await(editor->savePlan(std::nullopt, draft, u"k"_s)));
    EXPECT_EQ(restaurant.requests("POST", u"/api/v1/floor-plans"_s).size(), 1);
}

TEST_F(FloorPlanEditorControllerTest, IdsTravelAsEncodedPathSegmentsAndEmptyOnesAreRefused)
{
    await(editor->load());
    TableModel::Fields odd;
    odd.id = u"a/b c"_s;
    odd.name = u"Odd"_s;
    EXPECT_TRUE(await(editor->deleteTable(TableModel(odd))));
    ASSERT_EQ(restaurant.requests("DELETE", u"/api/v1/tables/:id"_s).size(), 1);
    EXPECT_EQ(restaurant.requests("DELETE", u"/api/v1/tables/:id"_s).first().rawPath,
              QByteArray("/api/v1/tables/a%2Fb%20c"));

    const qsizetype deletes = restaurant.requests().size();
    EXPECT_FALSE(await(editor->deleteSection(FloorSectionModel())));
    EXPECT_TRUE(editor->state().error.has_value());
    settle();
    for (const RecordedRequest &r : restaurant.requests().mid(deletes))
        EXPECT_NE(r.method, "DELETE") << "an empty id is refused before sending";
}

} // namespace
