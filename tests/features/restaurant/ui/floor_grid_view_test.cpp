// The floor grid offscreen from plain records: groups in plan order with "Unassigned" last and
// without an assign control, a section's server and its "Reassign" button, the narrow icon
// form, whole-number totals in the store's currency, the combine check mark, the column count
// by width, and taps, long presses and the assign button reaching their actions.

#include "features/restaurant/floor/ui/floor_grid_view.h"

#include "features/restaurant/floor/state/floor_canvas_model.h"

#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

TableModel floorGridTable(const char *id, TableStatus status, const char *section,
                          const char *server = nullptr,
                          std::optional<std::int64_t> totalCents = std::nullopt,
                          std::optional<int> seatedMinutesAgo = std::nullopt)
{
    TableModel::Fields fields;
    fields.id = QString::fromUtf8(id);
    fields.name = QString::fromUtf8(id);
    fields.floorPlanId = u"P1"_s;
    fields.sectionId = QString::fromUtf8(section);
    fields.status = status;
    if (server)
        fields.serverName = QString::fromUtf8(server);
    fields.currentTotalCents = totalCents;
    if (status != TableStatus::available)
        fields.guestCount = 2;
    if (seatedMinutesAgo)
        fields.seatedAt = FakeClock().now().addSecs(-60 * *seatedMinutesAgo);
    return TableModel(fields);
}

class FloorGridViewTest : public ::testing::Test {
protected:
    FloorGridViewTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        data.plan = FloorPlanModel(
            {.id = u"P1"_s,
             .name = u"Main"_s,
             .storeId = u"21"_s,
             .sections = {
                 FloorSectionModel({.id = u"S2"_s,
                                    .name = u"Terrace <b>west</b>"_s,
                                    .floorPlanId = u"P1"_s,
                                    .color = u"#3366CC"_s}),
                 FloorSectionModel({.id = u"S1"_s,
                                    .name = u"Hall"_s,
                                    .floorPlanId = u"P1"_s,
                                    .color = u"GGGGGG"_s}),
                 FloorSectionModel({.id = u"S3"_s, .name = u"Empty"_s, .floorPlanId = u"P1"_s})}});
        data.allTables = {
            floorGridTable("T1", TableStatus::occupied, "S1", nullptr, std::nullopt, 61),
            floorGridTable("T2", TableStatus::ordered, "S1", "Sam", 5760, 91),
            floorGridTable("T3", TableStatus::available, ""),
            floorGridTable("T4", TableStatus::checkPresented, "S2", "Ann", 12040, 30),
            floorGridTable("T5", TableStatus::dirty, "GONE"),
        };
        data.visibleTables = data.allTables;
        data.currencyCode = u"MVR"_s;
        data.now = clock.now();
        data.screenWidth = 1200;
    }
    ~FloorGridViewTest() override
    {
        grid.reset();
        qApp->setStyleSheet(m_sheet);
    }

    FloorGridView *open(int width)
    {
        grid = std::make_unique<FloorGridView>(
            &clock,
            FloorGridView::Actions{
                .onTableTap = [this](const TableModel &t) { taps << t.id(); },
                .onTableLongPress = [this](const TableModel &t) { presses << t.id(); },
                .onAssignServer = [this](const FloorSectionModel &s) { assigns << s.id(); }});
        grid->resize(width, 900);
        grid->setData(data);
        grid->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        drainEvents();
        return grid.get();
    }

    QStringList headerNames() const
    {
        QStringList names;
        for (FloorSectionHeaderRow *row : grid->headerRows())
            names << row->nameLabel()->text();
        return names;
    }
    QStringList cardIds() const
    {
        QStringList ids;
        for (FloorTableCard *card : grid->cards())
            ids << card->table().id();
        return ids;
    }

    FakeClock clock;
    FloorGridView::Data data;
    std::unique_ptr<FloorGridView> grid;
    QStringList taps;
    QStringList presses;
    QStringList assigns;

private:
    QString m_sheet;
};

TEST_F(FloorGridViewTest, GroupsSectionsInPlanOrderThenUnassignedWithServersAndTotals)
{
    FloorGridView *view = open(1200);
    EXPECT_EQ(headerNames(), (QStringList{u"Terrace <b>west</b>"_s, u"Hall"_s, u"Unassigned"_s}))
        << "no header for a section without tables; markup shown as typed";
    EXPECT_EQ(cardIds(), (QStringList{u"T4"_s, u"T1"_s, u"T2"_s, u"T3"_s}))
        << "a table of a section the plan lacks is not in the grid";
    const QList<FloorSectionHeaderRow *> rows = view->headerRows();
    EXPECT_EQ(rows.at(0)->nameLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(rows.at(1)->countPill()->text(), u"2"_s);

    // The Hall's first table has no server, the second is Sam's.
    ASSERT_NE(rows.at(1)->serverLabel(), nullptr);
    EXPECT_EQ(rows.at(1)->serverLabel()->text(), u"Sam"_s);
    ASSERT_NE(rows.at(1)->assignButton(), nullptr);
    EXPECT_EQ(rows.at(1)->assignButton()->text(), u"Reassign"_s);
    EXPECT_EQ(rows.at(2)->assignButton(), nullptr);
    EXPECT_EQ(rows.at(2)->serverLabel(), nullptr);
    EXPECT_TRUE(rows.at(2)->findChildren<QAbstractButton *>().isEmpty())
        << "Unassigned has no assign control";

    struct Case {
        const char *id;
        const char *seats;
        std::optional<QString> seated;
        FloorDwellTone dwell;
        std::optional<QString> total;
    };
    const Case cases[] = {
        {"T1", "2/4", u"1h 1m"_s, FloorDwellTone::long_, std::nullopt},
        {"T2", "2/4", u"1h 31m"_s, FloorDwellTone::overdue, u"MVR 58"_s},
        {"T3", "4", std::nullopt, FloorDwellTone::none, std::nullopt},
        {"T4", "2/4", u"30m"_s, FloorDwellTone::normal, u"MVR 120"_s},
    };
    for (const Case &c : cases) {
        FloorTableCard *card = view->card(QString::fromUtf8(c.id));
        ASSERT_NE(card, nullptr) << c.id;
        EXPECT_EQ(card->content().seatsText, QString::fromUtf8(c.seats)) << c.id;
        EXPECT_EQ(card->content().seatedText, c.seated) << c.id;
        EXPECT_EQ(card->content().dwell, c.dwell) << c.id;
        EXPECT_EQ(card->content().totalText, c.total) << c.id;
        EXPECT_EQ(card->height(), view->cardHeight());
    }
    EXPECT_EQ(view->card(u"T4"_s)->content().dotColor, QColor::fromRgba(0xFF3366CC));
    EXPECT_FALSE(view->card(u"T1"_s)->content().dotColor.isValid())
        << "an unreadable section colour takes the theme's";
    EXPECT_EQ(view->columns(), 5);
    saveSnapshot(view, u"floor_grid_wide"_s);

    rows.at(1)->assignButton()->click();
    QTest::mouseClick(view->card(u"T2"_s), Qt::LeftButton);
    QTest::mouseClick(view->card(u"T3"_s), Qt::RightButton);
    EXPECT_EQ(assigns, (QStringList{u"S1"_s}));
    EXPECT_EQ(taps, (QStringList{u"T2"_s}));
    EXPECT_EQ(presses, (QStringList{u"T3"_s})) << "a right click is the long press";
}

// The grid's cards wear the colour the layout and the legend give each service state, in both
// themes (the grid once drew seated blue where the layout drew it teal).
TEST_F(FloorGridViewTest, EachServiceStateWearsTheLayoutsColour)
{
    const TableStatus statuses[] = {TableStatus::available, TableStatus::occupied,
                                    TableStatus::ordered,   TableStatus::checkPresented,
                                    TableStatus::reserved,  TableStatus::dirty,
                                    TableStatus::cleaning,  TableStatus::blocked};
    data.allTables.clear();
    int number = 0;
    for (const TableStatus status : statuses)
        data.allTables.append(
            floorGridTable(("T" + std::to_string(++number)).c_str(), status, "S1"));
    TableModel::Fields ready = floorGridTable("T9", TableStatus::ordered, "S1").fields();
    ready.currentOrderId = u"O9"_s;
    ready.currentOrderStatus = u"ready"_s;
    data.allTables.append(TableModel(ready));
    data.visibleTables = data.allTables;
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        applyTheme(*qApp, *theme);
        FloorGridView *view = open(1200);
        for (const TableModel &table : data.allTables) {
            FloorTableCard *card = view->card(table.id());
            ASSERT_NE(card, nullptr) << table.id().toStdString();
            EXPECT_EQ(card->content().color, floorCanvasTableColor(table))
                << table.id().toStdString();
        }
        saveSnapshot(view,
                     theme->isDark() ? u"floor_grid_states_dark"_s : u"floor_grid_states_light"_s);
    }
}

TEST_F(FloorGridViewTest, ALongPressSelectsForCombiningWithoutATap)
{
    FloorGridView *view = open(1200);
    FloorTableCard *card = view->card(u"T1"_s);
    QTest::mousePress(card, Qt::LeftButton, {}, QPoint(20, 20));
    clock.advance(500ms);
    QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(presses, (QStringList{u"T1"_s}));
    EXPECT_TRUE(taps.isEmpty()) << "the release that ends a long press is no tap";

    // Selected by id outside combine mode: raised, no check mark; in combine mode the chosen
    // ones carry the check.
    data.selectedTableId = u"T1"_s;
    view->setData(data);
    EXPECT_TRUE(view->card(u"T1"_s)->content().selected);
    EXPECT_FALSE(view->card(u"T1"_s)->content().checkMark);
    data.selectedTableId.reset();
    data.combineMode = true;
    data.combineSelection = {u"T2"_s, u"T4"_s};
    view->setData(data);
    EXPECT_TRUE(view->card(u"T2"_s)->content().checkMark);
    EXPECT_TRUE(view->card(u"T4"_s)->content().checkMark);
    EXPECT_FALSE(view->card(u"T1"_s)->content().selected);
    saveSnapshot(view, u"floor_grid_combine"_s);
}

// A change keeps every card and header it does not touch: a status change repaints its card
// alone, a table that moves section or leaves the filter changes only its card and the headers
// whose counts moved; the cards stand where a grid built from nothing puts them.
TEST_F(FloorGridViewTest, AChangeKeepsTheCardsAndHeadersItDoesNotTouch)
{
    FloorGridView *view = open(1200);
    QHash<QString, QPointer<FloorTableCard>> cards;
    for (FloorTableCard *card : view->cards())
        cards.insert(card->table().id(), card);
    const QList<FloorSectionHeaderRow *> headers = view->headerRows();
    ASSERT_EQ(headers.size(), 3);
    QList<QPointer<FloorSectionHeaderRow>> watched(headers.begin(), headers.end());

    const auto withTable = [&](const QString &id, auto change) {
        for (QList<TableModel> *list : {&data.allTables, &data.visibleTables}) {
            for (TableModel &table : *list) {
                if (table.id() == id) {
                    TableModel::Fields fields = table.fields();
                    change(fields);
                    table = TableModel(fields);
                }
            }
        }
    };
    const auto apply = [&] {
        view->setData(data);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        drainEvents();
    };
    const auto sameAsFresh = [&] {
        FloorGridView fresh(&clock, {});
        fresh.resize(view->size());
        fresh.setData(data);
        fresh.show();
        drainEvents();
        ASSERT_EQ(fresh.cards().size(), view->cards().size());
        for (FloorTableCard *card : fresh.cards()) {
            FloorTableCard *shown = view->card(card->table().id());
            ASSERT_NE(shown, nullptr) << card->table().id().toStdString();
            EXPECT_EQ(shown->geometry(), card->geometry()) << card->table().id().toStdString();
            EXPECT_EQ(shown->content(), card->content()) << card->table().id().toStdString();
            EXPECT_TRUE(shown->isVisible());
        }
        QStringList freshNames;
        for (FloorSectionHeaderRow *row : fresh.headerRows())
            freshNames << row->nameLabel()->text() + u" "_s + row->countPill()->text();
        QStringList names;
        for (FloorSectionHeaderRow *row : view->headerRows())
            names << row->nameLabel()->text() + u" "_s + row->countPill()->text();
        EXPECT_EQ(names, freshNames);
    };

    // T1 is ordered now: the same card shows it, every other card and header stays.
    withTable(u"T1"_s, [](TableModel::Fields &f) { f.status = TableStatus::ordered; });
    apply();
    EXPECT_EQ(view->cards().size(), 4);
    for (auto it = cards.cbegin(); it != cards.cend(); ++it) {
        ASSERT_TRUE(it.value()) << it.key().toStdString();
        EXPECT_EQ(view->card(it.key()), it.value().data()) << it.key().toStdString();
    }
    EXPECT_EQ(view->card(u"T1"_s)->table().status(), TableStatus::ordered);
    EXPECT_EQ(view->headerRows(), headers);
    sameAsFresh();

    // T3 moves into the Hall: the Hall's count changes, "Unassigned" goes, the Terrace stays.
    withTable(u"T3"_s, [](TableModel::Fields &f) { f.sectionId = u"S1"_s; });
    apply();
    EXPECT_EQ(view->card(u"T3"_s), cards.value(u"T3"_s).data());
    EXPECT_EQ(view->card(u"T4"_s), cards.value(u"T4"_s).data());
    EXPECT_EQ(view->headerRows().size(), 2);
    EXPECT_EQ(view->headerRows().at(0), watched.at(0).data()) << "the Terrace is unchanged";
    EXPECT_FALSE(watched.at(1)) << "the Hall's count changed";
    EXPECT_FALSE(watched.at(2)) << "nothing is unassigned";
    sameAsFresh();

    // T2 leaves the filter: its card goes, the others stay.
    data.visibleTables.removeIf([](const TableModel &t) { return t.id() == u"T2"_s; });
    apply();
    EXPECT_FALSE(cards.value(u"T2"_s));
    EXPECT_EQ(view->card(u"T1"_s), cards.value(u"T1"_s).data());
    EXPECT_EQ(view->card(u"T4"_s), cards.value(u"T4"_s).data());
    sameAsFresh();
}

TEST_F(FloorGridViewTest, NarrowScreensGetIconButtonsAndFewerColumns)
{
    data.screenWidth = 560;
    data.bottomSpace = kFloorGridBottomCompact;
    FloorGridView *view = open(700);
    EXPECT_EQ(view->columns(), 3);
    const QList<FloorSectionHeaderRow *> rows = view->headerRows();
    auto *terrace = qobject_cast<QToolButton *>(rows.at(0)->assignButton());
    auto *hall = qobject_cast<QToolButton *>(rows.at(1)->assignButton());
    ASSERT_NE(terrace, nullptr);
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(terrace->toolTip(), u"Reassign server"_s);
    EXPECT_EQ(rows.at(0)->serverLabel(), nullptr) << "narrow: no server name";
    data.allTables[1] = floorGridTable("T2", TableStatus::ordered, "S1");
    data.visibleTables = data.allTables;
    view->setData(data);
    auto *unserved = qobject_cast<QToolButton *>(view->headerRows().at(1)->assignButton());
    ASSERT_NE(unserved, nullptr);
    EXPECT_EQ(unserved->toolTip(), u"Assign server"_s);
    unserved->click();
    EXPECT_EQ(assigns, (QStringList{u"S1"_s}));

    // Three to a row: T1 and T2 side by side, the last card ends above the dock's room.
    const QRect first = view->card(u"T1"_s)->geometry();
    const QRect second = view->card(u"T2"_s)->geometry();
    EXPECT_EQ(first.top(), second.top());
    EXPECT_EQ(second.left() - first.right() - 1, kFloorGridGap);
    EXPECT_EQ(first.left(), kFloorGridMargin);
    const QRect last = view->card(u"T3"_s)->geometry();
    EXPECT_EQ(view->widget()->height() - last.bottom() - 1, kFloorGridBottomCompact);
    saveSnapshot(view, u"floor_grid_compact"_s);
}

} // namespace
} // namespace kelvra::test
