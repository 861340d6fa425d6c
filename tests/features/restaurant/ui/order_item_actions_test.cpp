// The item actions of the order screen offscreen against the demo bistro on loopback, on a
// crafted order O1: what a line's sheet offers, the void and comp dialogs and the bodies they
// send, a reason left blank, a refusal of the server, the course dialog on a course that is no
// longer loaded, rush, hold and fire, and a screen closed while a dialog is open or a call runs.

#include "features/restaurant/orders/ui/order_item_actions.h"

#include "features/restaurant/orders/ui/order_entry_order_pane.h"
#include "features/restaurant/orders/ui/order_item_row.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "features/restaurant/state/order_entry_fixture.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

Json itemActionsLineJson(const std::string &id, const char *name, const char *status, bool fired,
                         const char *courseStatus = "pending", const char *courseId = nullptr,
                         const char *courseName = nullptr)
{
    return Json{{"id", id},
                {"order_id", "O1"},
                {"menu_item_id", "mi-1"},
                {"menu_item_name", name},
                {"quantity", 1},
                {"unit_price", 10.0},
                {"total_price", 10.0},
                {"created_at", "2026-12-15T08:00:00Z"},
                {"status", status},
                {"is_fired", fired},
                {"course_status", courseStatus},
                {"course_id", courseId ? Json(courseId) : Json(nullptr)},
                {"course_name", courseName ? Json(courseName) : Json(nullptr)},
                {"modifiers", Json::array()}};
}

Json itemActionsOrderJson(Json lines)
{
    return Json{{"id", "O1"},
                {"restaurant_id", demo::kBistroId},
                {"order_number", "1042"},
                {"status", "open"},
                {"order_type", "dine_in"},
                {"table_id", nullptr},
                {"guest_count", 2},
                {"created_at", "2026-12-15T08:00:00Z"},
                {"currency", "MVR"},
                {"subtotal", 40.0},
                {"tax", 3.2},
                {"total", 43.2},
                {"items", std::move(lines)}};
}

// A waiting line with a course, a sent line, a held line and a voided one.
Json itemActionsLines()
{
    return Json::array({
        itemActionsLineJson("L1", "Reef fish", "pending", false, "pending", "c1", "Mains"),
        itemActionsLineJson("L2", "Garlic bread", "sent", true, "fired"),
        itemActionsLineJson("L3", "Mango sorbet", "pending", false, "held", "c2", "Desserts"),
        itemActionsLineJson("L4", "Iced tea", "voided", true, "fired"),
    });
}

class OrderItemActionsTest : public OrderEntryFixture {
protected:
    OrderItemActionsTest()
    {
        applyTheme(*qApp, AppTheme::light());
        router = orderEntryRouter();
    }
    ~OrderItemActionsTest() override
    {
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        waitUntil([] { return runningBackgroundTasks() == 0; });
    }

    void open(Json lines = itemActionsLines())
    {
        restaurant.onJson("GET", u"/api/v1/orders/O1"_s,
                          Json{{"data", itemActionsOrderJson(std::move(lines))}});
        RestaurantOrderEntryArgs args{*floorTable(u"T1"_s), u"O1"_s, std::nullopt};
        router->push(u"/restaurant/order/x"_s, args);
        TableOrderExtensions extensions;
        extensions.itemActions = showOrderItemActions;
        extensions.holdCourse = holdOrderCourse;
        extensions.fireCourse = fireOrderCourse;
        screen = std::make_unique<TableOrderScreen>(container, *router, std::move(args),
                                                    std::move(extensions));
        screen->resize(1280, 900);
        screen->show();
        ASSERT_TRUE(waitUntil([this] {
            return !screen->state().showsProgress() && screen->state().order().has_value();
        }));
        QCoreApplication::processEvents();
    }

    OrderItemRow *row(const QString &lineId) const
    {
        for (OrderItemRow *shown : screen->orderPane()->rows())
            if (shown->item().id() == lineId)
                return shown;
        return nullptr;
    }
    BottomSheet *openSheet(const QString &lineId)
    {
        OrderItemRow *line = row(lineId);
        if (!line || !line->actionsButton()) {
            ADD_FAILURE() << "no item actions on " << lineId.toStdString();
            return nullptr;
        }
        QTest::mouseClick(line->actionsButton(), Qt::LeftButton);
        BottomSheet *sheet = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            sheet = screen->findChild<BottomSheet *>(u"orderItemActionsSheet"_s);
            return sheet && sheet->isVisible();
        }));
        return sheet;
    }
    static QStringList entries(BottomSheet *sheet)
    {
        QStringList texts;
        for (QToolButton *entry : sheet->findChildren<QToolButton *>())
            texts << entry->text();
        return texts;
    }
    QDialog *choose(const QString &lineId, const QString &entryName, const QString &dialogName)
    {
        BottomSheet *sheet = openSheet(lineId);
        if (!sheet)
            return nullptr;
        auto *entry = sheet->findChild<QToolButton *>(entryName);
        if (!entry) {
            ADD_FAILURE() << "no entry " << entryName.toStdString();
            return nullptr;
        }
        QTest::mouseClick(entry, Qt::LeftButton);
        if (dialogName.isEmpty())
            return nullptr;
        return shownDialog(dialogName);
    }
    QDialog *shownDialog(const QString &name)
    {
        QDialog *dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            dialog = screen->findChild<QDialog *>(name);
            return dialog && dialog->isVisible();
        })) << name.toStdString();
        return dialog;
    }
    // The latest snack bar over the screen, with its tone.
    SnackBar *snack() const
    {
        SnackBar *latest = nullptr;
        for (SnackBar *bar : screen->findChildren<SnackBar *>())
            if (bar->isVisible())
                latest = bar;
        return latest;
    }
    bool snackReads(const QString &text, SnackBarTone tone)
    {
        return waitUntil([&] {
            SnackBar *bar = snack();
            return bar && bar->text() == text && bar->tone() == tone;
        });
    }
    // The methods and paths of the requests that arrived, as "POST /api/v1/...".
    QStringList orderCalls() const
    {
        QStringList calls;
        for (const RecordedRequest &request : restaurant.requests())
            if (request.path.startsWith(u"/api/v1/orders/O1"_s) ||
                request.path == u"/api/v1/courses"_s)
                calls << QString::fromLatin1(request.method) + u' ' + request.path;
        return calls;
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<TableOrderScreen> screen;
};

TEST_F(OrderItemActionsTest, ASentLineOffersRushVoidAndCompAWaitingOneAllFive)
{
    open();
    EXPECT_FALSE(row(u"L4"_s)->actionsButton()) << "a voided line has no item actions";

    BottomSheet *sheet = openSheet(u"L2"_s);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QLabel *>(u"orderItemActionsTitle"_s)->text(), u"Garlic bread"_s);
    EXPECT_EQ(entries(sheet), (QStringList{u"Mark as Rush"_s, u"Void Item"_s, u"Comp Item"_s}));
    sheet->reject();
    ASSERT_TRUE(waitUntil([&] { return !screen->findChild<BottomSheet *>(); }));

    const QStringList all{u"Assign Course"_s, u"Mark as Rush"_s, u"Void Item"_s, u"Comp Item"_s,
                          u"Remove Item"_s};
    sheet = openSheet(u"L3"_s);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(entries(sheet), all) << "a held line is waiting too";
    sheet->reject();
    ASSERT_TRUE(waitUntil([&] { return !screen->findChild<BottomSheet *>(); }));

    sheet = openSheet(u"L1"_s);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(entries(sheet), all);
    // Pictured once the panel has slid in.
    EXPECT_TRUE(
        waitUntil([&] { return sheet->panel()->geometry().bottom() == sheet->rect().bottom(); }));
    saveOverHost(screen.get(), sheet, u"order_item_actions"_s);

    // Remove closes the sheet, then takes the line off.
    restaurant.onJson("DELETE", u"/api/v1/orders/O1/items/L1"_s, Json{{"message", "Removed"}});
    QTest::mouseClick(sheet->findChild<QToolButton *>(u"orderItemActionRemove"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return restaurant.count("DELETE", u"/api/v1/orders/O1/items/L1"_s) == 1 &&
               !screen->state().orderState().isSaving;
    }));
    EXPECT_FALSE(screen->findChild<BottomSheet *>());
}

TEST_F(OrderItemActionsTest, VoidSendsTheFieldsReasonAndReadsTheOrderAgain)
{
    open();
    // Untouched, the dialog has a chosen chip but an empty field: nothing is sent.
    QDialog *dialog = choose(u"L2"_s, u"orderItemActionVoid"_s, u"orderVoidDialog"_s);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"Void Garlic bread"_s);
    EXPECT_TRUE(dialog->findChild<QPushButton *>(u"orderVoidReason_0"_s)->isChecked());
    EXPECT_TRUE(dialog->findChild<QLineEdit *>(u"orderVoidReason"_s)->text().isEmpty());
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"orderVoidConfirm"_s), Qt::LeftButton);
    EXPECT_TRUE(snackReads(u"Void reason is required"_s, SnackBarTone::error));
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/O1/items/L2/void"_s), 0);

    // "Kitchen error" fills the field; that text is what goes.
    Json voided = itemActionsLines();
    voided[0]["status"] = "voided";
    restaurant.onJson("POST", u"/api/v1/orders/O1/items/L1/void"_s, Json{{"message", "Voided"}});
    const int readsBefore = restaurant.count("GET", u"/api/v1/orders/O1"_s);
    dialog = choose(u"L1"_s, u"orderItemActionVoid"_s, u"orderVoidDialog"_s);
    ASSERT_TRUE(dialog);
    QStringList chips;
    for (int index = 0; index < 5; ++index)
        chips << dialog->findChild<QPushButton *>(u"orderVoidReason_"_s + QString::number(index))
                     ->text();
    EXPECT_EQ(chips, (QStringList{u"Guest didn't want"_s, u"Wrong item ordered"_s,
                                  u"Kitchen error"_s, u"Sent back"_s, u"Other"_s}));
    EXPECT_FALSE(dialog->findChild<QCheckBox *>(u"orderVoidRestock"_s)->isChecked());
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"orderVoidReason_2"_s), Qt::LeftButton);
    EXPECT_EQ(dialog->findChild<QLineEdit *>(u"orderVoidReason"_s)->text(), u"Kitchen error"_s);
    saveOverHost(screen.get(), dialog, u"order_item_actions_void"_s);
    restaurant.onJson("GET", u"/api/v1/orders/O1"_s,
                      Json{{"data", itemActionsOrderJson(std::move(voided))}});
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"orderVoidConfirm"_s), Qt::LeftButton);

    ASSERT_TRUE(snackReads(u"Reef fish voided"_s, SnackBarTone::plain));
    const QList<RecordedRequest> sent =
        restaurant.requests("POST", u"/api/v1/orders/O1/items/L1/void"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).json().dump(), R"({"reason":"Kitchen error","restock":false})");
    const QStringList calls = orderCalls();
    const qsizetype voidAt = calls.indexOf(u"POST /api/v1/orders/O1/items/L1/void"_s);
    ASSERT_GE(voidAt, 0);
    EXPECT_EQ(calls.mid(voidAt + 1), (QStringList{u"GET /api/v1/orders/O1"_s}));
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/orders/O1"_s), readsBefore + 1);
    EXPECT_EQ(screen->state().order()->items().at(0).status(), OrderItemStatus::voided);
}

TEST_F(OrderItemActionsTest, ACompLeftAtItsDefaultSendsAHundredPercent)
{
    open();
    restaurant.onJson("POST", u"/api/v1/orders/O1/items/L2/comp"_s, Json{{"message", "Comped"}});
    QDialog *dialog = choose(u"L2"_s, u"orderItemActionComp"_s, u"orderCompDialog"_s);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"Comp Garlic bread"_s);
    auto *slider = dialog->findChild<QSlider *>(u"orderCompSlider"_s);
    EXPECT_EQ(slider->value(), 100);
    EXPECT_EQ(dialog->findChild<QLabel *>(u"orderCompOff"_s)->text(), u"100% off"_s);
    // A drag lands between steps: the knob and the text keep to tens.
    slider->setValue(43);
    EXPECT_EQ(slider->value(), 40);
    EXPECT_EQ(dialog->findChild<QLabel *>(u"orderCompOff"_s)->text(), u"40% off"_s);
    slider->setValue(100);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(u"orderCompReason"_s), u"  Birthday "_s);
    saveOverHost(screen.get(), dialog, u"order_item_actions_comp"_s);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"orderCompConfirm"_s), Qt::LeftButton);

    ASSERT_TRUE(snackReads(u"Garlic bread comped 100%"_s, SnackBarTone::plain));
    const QList<RecordedRequest> sent =
        restaurant.requests("POST", u"/api/v1/orders/O1/items/L2/comp"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).json().dump(), R"({"reason":"Birthday","percentage":100})");

    // A blank reason is refused after the dialog closes.
    dialog = choose(u"L2"_s, u"orderItemActionComp"_s, u"orderCompDialog"_s);
    ASSERT_TRUE(dialog);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(u"orderCompReason"_s), u"   "_s);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"orderCompConfirm"_s), Qt::LeftButton);
    EXPECT_TRUE(snackReads(u"Comp reason is required"_s, SnackBarTone::error));
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/O1/items/L2/comp"_s), 1);

    // Cancel sends nothing and says nothing.
    dialog = choose(u"L2"_s, u"orderItemActionComp"_s, u"orderCompDialog"_s);
    ASSERT_TRUE(dialog);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(u"orderCompReason"_s), u"Regular"_s);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"orderCompCancel"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->findChild<QDialog *>(u"orderCompDialog"_s); }));
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/O1/items/L2/comp"_s), 1);
}

TEST_F(OrderItemActionsTest, ARefusedCompOrVoidShowsTheServersTextAndChangesNothing)
{
    open();
    const struct {
        const char *entry;
        const char *dialog;
        const char *path;
        int status;
        const char *message;
        const char *shown;
    } cases[] = {
        {"orderItemActionVoid", "orderVoidDialog", "/api/v1/orders/O1/items/L2/void", 403,
         "Manager approval required to void items", "Couldn't void item: "},
        {"orderItemActionComp", "orderCompDialog", "/api/v1/orders/O1/items/L2/comp", 403,
         "Comps are above your limit", "Couldn't comp item: "},
        {"orderItemActionVoid", "orderVoidDialog", "/api/v1/orders/O1/items/L2/void", 422,
         "The item is already voided.", "Couldn't void item: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        const std::optional<RestaurantOrderModel> before = screen->state().order();
        restaurant.clearRequests();
        restaurant.onJson("POST", QString::fromLatin1(c.path), Json{{"message", c.message}},
                          c.status);
        QDialog *dialog =
            choose(u"L2"_s, QString::fromLatin1(c.entry), QString::fromLatin1(c.dialog));
        ASSERT_TRUE(dialog);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(), u"Spilled"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(
                              QString::fromLatin1(c.dialog).replace(u"Dialog"_s, u"Confirm"_s)),
                          Qt::LeftButton);
        const QString shown = QString::fromLatin1(c.shown) + QString::fromUtf8(c.message);
        ASSERT_TRUE(snackReads(shown, SnackBarTone::error));
        EXPECT_EQ(snack()->label()->textFormat(), Qt::PlainText);
        EXPECT_EQ(orderCalls(), (QStringList{u"POST "_s + QString::fromLatin1(c.path)}))
            << "no read after a refusal";
        EXPECT_EQ(screen->state().order(), before);
        EXPECT_FALSE(screen->state().orderState().isSaving);
    }
}

TEST_F(OrderItemActionsTest, TheCourseDialogOpensOnNoCourseForAnUnknownCourseAndSavesNull)
{
    Json lines = itemActionsLines();
    lines[0]["course_id"] = "crs-gone";
    lines[0]["course_name"] = "Brunch";
    open(std::move(lines));
    restaurant.onJson("PUT", u"/api/v1/orders/O1/items/L1"_s, Json{{"message", "Updated"}});

    QDialog *dialog = choose(u"L1"_s, u"orderItemActionCourse"_s, u"orderCourseDialog"_s);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"Assign Course"_s);
    auto *box = dialog->findChild<QComboBox *>(u"orderCourseBox"_s);
    QStringList choices;
    for (int index = 0; index < box->count(); ++index)
        choices << box->itemText(index);
    EXPECT_EQ(choices, (QStringList{u"No course"_s, u"Starters"_s, u"Mains"_s, u"Desserts"_s}));
    EXPECT_EQ(box->currentText(), u"No course"_s);
    EXPECT_EQ(box->width(), 320);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"orderCourseConfirm"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return restaurant.count("PUT", u"/api/v1/orders/O1/items/L1"_s) == 1 &&
               !screen->state().orderState().isSaving;
    }));
    EXPECT_EQ(restaurant.requests("PUT", u"/api/v1/orders/O1/items/L1"_s).at(0).json().dump(),
              R"({"course_id":null})");

    // A known course is chosen at the start; Cancel sends nothing.
    Json known = itemActionsLines();
    known[0]["course_id"] = "crs-2";
    restaurant.onJson("GET", u"/api/v1/orders/O1"_s,
                      Json{{"data", itemActionsOrderJson(std::move(known))}});
    await(container.notifier(currentOrderProvider)->refreshCurrentOrder());
    QCoreApplication::processEvents();
    dialog = choose(u"L1"_s, u"orderItemActionCourse"_s, u"orderCourseDialog"_s);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QComboBox *>(u"orderCourseBox"_s)->currentText(), u"Mains"_s);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"orderCourseCancel"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->findChild<QDialog *>(u"orderCourseDialog"_s); }));
    EXPECT_EQ(restaurant.count("PUT", u"/api/v1/orders/O1/items/L1"_s), 1);

    // Courses that cannot be loaded open no dialog.
    restaurant.onJson("GET", u"/api/v1/courses"_s, Json{{"message", "Unavailable"}}, 503);
    choose(u"L1"_s, u"orderItemActionCourse"_s, QString());
    EXPECT_TRUE(snackReads(u"Courses could not be loaded. Check the connection and retry."_s,
                           SnackBarTone::error));
    EXPECT_FALSE(screen->findChild<QDialog *>(u"orderCourseDialog"_s));
}

TEST_F(OrderItemActionsTest, RushAndFireSayWhatHappenedARefusedHoldSaysWhyAlone)
{
    open();
    restaurant.onJson("POST", u"/api/v1/orders/O1/items/L2/rush"_s, Json{{"message", "Rushed"}});
    choose(u"L2"_s, u"orderItemActionRush"_s, QString());
    ASSERT_TRUE(snackReads(u"Garlic bread marked rush"_s, SnackBarTone::plain));
    restaurant.onJson("POST", u"/api/v1/orders/O1/items/L2/rush"_s,
                      Json{{"message", "The kitchen has closed."}}, 422);
    choose(u"L2"_s, u"orderItemActionRush"_s, QString());
    ASSERT_TRUE(snackReads(u"The kitchen has closed."_s, SnackBarTone::error));

    Json fired = itemActionsLines();
    fired[0]["is_fired"] = true;
    fired[0]["status"] = "sent";
    fired[0]["course_status"] = "fired";
    restaurant.onJson("POST", u"/api/v1/orders/O1/courses/c1/hold"_s,
                      Json{{"message", "The course has already been fired."}}, 422);
    restaurant.onJson("POST", u"/api/v1/orders/O1/courses/c1/fire"_s,
                      Json{{"data", itemActionsOrderJson(std::move(fired))}});

    auto *hold = screen->orderPane()->findChild<QToolButton *>(u"orderHoldCourse"_s);
    ASSERT_TRUE(hold);
    QTest::mouseClick(hold, Qt::LeftButton);
    ASSERT_TRUE(snackReads(u"The course has already been fired."_s, SnackBarTone::error));

    auto *fire = screen->orderPane()->findChild<QPushButton *>(u"orderFireCourse"_s);
    ASSERT_TRUE(fire);
    QTest::mouseClick(fire, Qt::LeftButton);
    ASSERT_TRUE(snackReads(u"Course sent to kitchen"_s, SnackBarTone::plain));
    EXPECT_TRUE(snack()->isTimed());
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/O1/courses/c1/fire"_s), 1);
    EXPECT_TRUE(screen->state().order()->items().at(0).isFired());
}

TEST_F(OrderItemActionsTest, AnActionChosenWhileAnotherChangeSavesIsRefusedNotReportedDone)
{
    open();
    restaurant.on("POST", u"/api/v1/orders/O1/items/L2/rush"_s,
                  FakeResponse::json(200, Json{{"message", "Rushed"}}).withDelay(1s));
    QDialog *dialog = choose(u"L2"_s, u"orderItemActionComp"_s, u"orderCompDialog"_s);
    ASSERT_TRUE(dialog);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(u"orderCompReason"_s), u"Birthday"_s);
    // Another change of the order starts while the dialog is open.
    startDetached(container.notifier(currentOrderProvider)->rushItem(u"L2"_s), u"rush"_s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"orderCompConfirm"_s), Qt::LeftButton);
    EXPECT_TRUE(
        snackReads(u"Another change to this order is still being saved. Try again in a moment."_s,
                   SnackBarTone::error));
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return !container.read(currentOrderProvider).isSaving; }));
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/O1/items/L2/comp"_s), 0);
}

TEST_F(OrderItemActionsTest, AScreenClosedMeanwhileEndsTheFlowsSilently)
{
    open();
    // Gone while the dialog is open: the dialog goes with it and nothing is sent.
    ASSERT_TRUE(choose(u"L2"_s, u"orderItemActionComp"_s, u"orderCompDialog"_s));
    screen.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(waitUntil([] { return runningBackgroundTasks() == 0; }));
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/O1/items/L2/comp"_s), 0);

    // Gone while the call runs: the call ends, nothing is shown.
    open();
    restaurant.onJson("POST", u"/api/v1/orders/O1/items/L2/rush"_s, Json{{"message", "Rushed"}});
    choose(u"L2"_s, u"orderItemActionRush"_s, QString());
    ASSERT_TRUE(waitUntil([&] { return container.read(currentOrderProvider).isSaving; }));
    screen.reset();
    EXPECT_TRUE(waitUntil([&] {
        return !container.read(currentOrderProvider).isSaving && runningBackgroundTasks() == 0;
    }));
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/O1/items/L2/rush"_s), 1);
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_TRUE(window->findChildren<SnackBar *>().isEmpty());
}

} // namespace
