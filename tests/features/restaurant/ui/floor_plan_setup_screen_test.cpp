// Floor Plan Setup offscreen over the restaurant backend on loopback: the wide and narrow
// layouts, server texts shown as typed, the bulk add dialog sending its run and keeping its
// keys for a retry after a failure, the pane of a plan without sections, and the refresh
// button while a load runs.

#include "features/restaurant/floor/ui/floor_plan_setup_screen.h"

#include "features/restaurant/floor/state/floor_plan_editor_controller.h"
#include "features/restaurant/floor/ui/floor_plan_editor_dialogs.h"
#include "features/restaurant/floor/ui/floor_plan_tables_pane.h"
#include "features/restaurant/state/floor_plan_editor_fixture.h"
#include "foundation/theme/app_theme.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

class FloorPlanSetupScreenTest : public FloorPlanEditorFixture {
protected:
    FloorPlanSetupScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
    }
    ~FloorPlanSetupScreenTest() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                delete w;
        }
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    // Shown at `width` with its first load done.
    FloorPlanSetupScreen *open(int width)
    {
        screen = std::make_unique<FloorPlanSetupScreen>(container);
        screen->resize(width, 760);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([&] {
            return !screen->controller().state().plans.isEmpty() &&
                   !screen->controller().state().loading;
        }));
        drainEvents();
        return screen.get();
    }
    QStringList tileNames() const
    {
        QStringList names;
        for (QWidget *tile : screen->planTiles())
            names << tile->findChild<QLabel *>(u"floorPlanTileName"_s)->text();
        return names;
    }
    QList<RecordedRequest> tablePosts() const
    {
        return restaurant.requests("POST", u"/api/v1/tables"_s);
    }

    std::unique_ptr<FloorPlanSetupScreen> screen;
    QString m_sheet;
};

TEST_F(FloorPlanSetupScreenTest, FromNineHundredPixelsARailAndTwoTabsNarrowerThreeTabs)
{
    open(1000);
    EXPECT_TRUE(screen->isWide());
    EXPECT_EQ(tileNames(), (QStringList{u"Main Dining"_s, u"Terrace"_s}));
    ASSERT_EQ(screen->rightTabs()->count(), 2);
    EXPECT_EQ(screen->rightTabs()->tabText(0), u"Sections"_s);
    EXPECT_EQ(screen->rightTabs()->tabText(1), u"Tables"_s);
    EXPECT_TRUE(screen->rightTabs()->isVisible());
    EXPECT_EQ(screen->planHeaderName()->text(), u"Main Dining"_s);
    EXPECT_TRUE(shownTexts(screen.get()).contains(u"12 seats"_s));
    EXPECT_EQ(screen->sectionsPane()->cards().size(), 2);
    // "Bar" is no colour: drawn in the theme's primary colour.
    EXPECT_EQ(screen->sectionsPane()->cards().at(1)->property("drawnColor").toString(),
              appliedTheme().colors().primary.name(QColor::HexArgb));
    saveSnapshot(screen.get(), u"floor_editor_wide"_s);

    screen->rightTabs()->setCurrentIndex(1);
    drainEvents();
    FloorPlanTablesPane *tables = screen->tablesPane();
    EXPECT_EQ(tables->groupNames(), (QStringList{u"Window"_s, u"Bar"_s, u"Unassigned"_s}));
    EXPECT_TRUE(tables->row(u"id-Patio T12"_s)
                    ->findChild<QLabel *>(u"floorTableRowSubtitle"_s)
                    ->text()
                    .contains(u"Unassigned"_s));
    saveSnapshot(screen.get(), u"floor_editor_wide_tables"_s);

    screen->resize(720, 760);
    drainEvents();
    EXPECT_FALSE(screen->isWide());
    ASSERT_EQ(screen->narrowTabs()->count(), 3);
    EXPECT_EQ(screen->narrowTabs()->tabText(0), u"Plans"_s);
    EXPECT_EQ(screen->narrowTabs()->tabText(2), u"Tables"_s);
    EXPECT_TRUE(screen->narrowTabs()->isVisible());
    EXPECT_FALSE(screen->rightTabs()->isVisible());
    ASSERT_TRUE(screen->planChoice()->isVisible());
    EXPECT_EQ(screen->planChoice()->itemText(0), u"Main Dining (default)"_s);
    EXPECT_EQ(screen->planChoice()->currentText(), u"Main Dining (default)"_s);
    EXPECT_EQ(tileNames().size(), 2);
    saveSnapshot(screen.get(), u"floor_editor_narrow"_s);
}

TEST_F(FloorPlanSetupScreenTest, ServerTextsShowAsTyped)
{
    plans[0]["name"] = "<b>Main</b>";
    tables[0]["name"] = "<i>T1</i>";
    open(1000);
    screen->rightTabs()->setCurrentIndex(1);
    drainEvents();
    QLabel *tile = screen->planTiles().first()->findChild<QLabel *>(u"floorPlanTileName"_s);
    EXPECT_EQ(tile->text(), u"<b>Main</b>"_s);
    EXPECT_EQ(tile->textFormat(), Qt::PlainText);
    EXPECT_EQ(screen->planHeaderName()->textFormat(), Qt::PlainText);
    QLabel *row =
        screen->tablesPane()->row(u"id-T1"_s)->findChild<QLabel *>(u"floorTableRowName"_s);
    EXPECT_EQ(row->text(), u"<i>T1</i>"_s);
    EXPECT_EQ(row->textFormat(), Qt::PlainText);
}

TEST_F(FloorPlanSetupScreenTest, BulkAddSendsTheRunAndRetriesAFailureUnderTheSameKeys)
{
    open(1000);
    screen->rightTabs()->setCurrentIndex(1);
    drainEvents();
    FloorPlanTablesPane *pane = screen->tablesPane();
    ASSERT_TRUE(pane->bulkAddButton()->isVisible());
    QTest::mouseClick(pane->bulkAddButton(), Qt::LeftButton);
    // The dialog deletes itself once closed.
    const QPointer<FloorBulkAddDialog> bulk = waitForTopLevel<FloorBulkAddDialog>();
    ASSERT_NE(bulk, nullptr);
    EXPECT_EQ(bulk->startField()->text(), u"4"_s) << "after the plan's three tables";
    bulk->prefixField()->setText(u"Patio"_s);
    bulk->startField()->setText(u"7"_s);
    bulk->countField()->setText(u"3"_s);
    saveOverHost(screen.get(), bulk, u"floor_editor_bulk_add"_s);
    failTableCreate = 2;
    QTest::mouseClick(bulk->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return bulk->failureLabel()->isVisible(); }));
    EXPECT_EQ(tablePosts().size(), 2) << "the run stops at its first failure";
    EXPECT_TRUE(bulk->isVisible()) << "kept open for a retry";
    EXPECT_TRUE(screen->errorBanner()->isVisible());
    const QByteArray firstKey = tablePosts().at(0).header("idempotency-key");
    const QByteArray failedKey = tablePosts().at(1).header("idempotency-key");

    failTableCreate = 0;
    QTest::mouseClick(bulk->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !bulk || !bulk->isVisible(); }));
    const QList<RecordedRequest> posts = tablePosts();
    ASSERT_EQ(posts.size(), 5);
    EXPECT_EQ(posts.at(2).header("idempotency-key"), firstKey) << "Patio 7 again, same write";
    EXPECT_EQ(posts.at(3).header("idempotency-key"), failedKey);
    QStringList names;
    for (const RecordedRequest &post : posts.mid(2))
        names << QString::fromStdString(post.json()["name"].get<std::string>());
    EXPECT_EQ(names, (QStringList{u"Patio 7"_s, u"Patio 8"_s, u"Patio 9"_s}));
    EXPECT_FALSE(screen->errorBanner()->isVisible());
}

// "New Table" at its 480 pixels, and maximised: every field lies whole inside the visible
// form (a long switch subtitle once widened the form past the dialog's right edge).
TEST_F(FloorPlanSetupScreenTest, TheNewTableDialogShowsEveryField)
{
    open(1000);
    screen->rightTabs()->setCurrentIndex(1);
    drainEvents();
    QTest::mouseClick(screen->tablesPane()->newTableButton(), Qt::LeftButton);
    FloorTableDialog *dialog = waitForTopLevel<FloorTableDialog>();
    ASSERT_NE(dialog, nullptr);
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "at its width");
        if (maximised)
            dialog->showMaximized();
        drainEvents();
        auto *scroll = dialog->findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        const QRect shown = scroll->viewport()->rect();
        const QList<QWidget *> fields{dialog->nameField(),     dialog->numberField(),
                                      dialog->sectionChoice(), dialog->shapeChoice(),
                                      dialog->minField(),      dialog->maxField(),
                                      dialog->activeSwitch(),  dialog->reservableSwitch()};
        for (QWidget *field : fields) {
            const QRect box(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
            EXPECT_LE(box.right(), shown.right()) << field->objectName().toStdString();
            EXPECT_GE(box.left(), shown.left()) << field->objectName().toStdString();
        }
        EXPECT_LE(scroll->widget()->width(), shown.width());
        saveSnapshot(dialog, maximised ? u"floor_new_table_maximised"_s : u"floor_new_table"_s);
    }
    // Gone with its own windows before the fixture sweeps the top-level ones.
    const QPointer<FloorTableDialog> left(dialog);
    dialog->reject();
    drainEvents();
    delete left.data();
    drainEvents();
}

TEST_F(FloorPlanSetupScreenTest, APlanWithoutSectionsAsksForOneFirst)
{
    sections = Json::array({sections[0], sections[1]});
    open(1000);
    QTest::mouseClick(screen->planTiles().at(1), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return screen->controller().state().selectedPlanId == u"B"_s &&
               !screen->controller().state().loading;
    }));
    screen->rightTabs()->setCurrentIndex(1);
    drainEvents();
    FloorPlanTablesPane *pane = screen->tablesPane();
    EXPECT_EQ(pane->emptyTitle(), u"Create a section first"_s);
    EXPECT_FALSE(pane->newTableButton()->isEnabled());
    EXPECT_FALSE(pane->bulkAddButton()->isVisible());
    screen->openTableDialog();
    drainEvents();
    EXPECT_EQ(shownSnack(screen.get()), u"Create a section first."_s);
    EXPECT_EQ(shownTopLevel<FloorTableDialog>(), nullptr);
    EXPECT_EQ(screen->sectionsPane()->emptyTitle(), u"No sections yet"_s);
}

TEST_F(FloorPlanSetupScreenTest, RefreshWaitsWhileALoadRuns)
{
    open(1000);
    tableDelays["A"] = 3s;
    const qsizetype reads = count("GET", u"/api/v1/tables"_s);
    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return count("GET", u"/api/v1/tables"_s) > reads; }));
    drainEvents();
    EXPECT_TRUE(screen->controller().state().loading);
    EXPECT_FALSE(screen->refreshButton()->isEnabled());
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return screen->refreshButton()->isEnabled(); }));
}

} // namespace
} // namespace kelvra::test
