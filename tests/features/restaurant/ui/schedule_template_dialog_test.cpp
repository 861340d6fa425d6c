// The schedule template dialogs offscreen over the demo bistro on loopback: a new template's
// checks and its create, an edited template's rows and update, and the apply dialog's preview,
// slot pickers, question and body for the rows that occur in its range.

#include "features/restaurant/staff/ui/schedule_template_dialog.h"

#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

Json scheduleDialogTemplate(Json rows, const char *type = "weekly")
{
    return Json{{"id", "tpl-1"},
                {"name", "Weekend dinner"},
                {"type", type},
                {"template_shifts", std::move(rows)}};
}

Json scheduleDialogRow(const char *id, int day, int slots, const char *role = "server")
{
    return Json{{"id", id},
                {"day_of_week", day},
                {"start_time", "17:00:00"},
                {"end_time", "23:00:00"},
                {"role", role},
                {"staff_count", slots},
                {"break_minutes", 30}};
}

class ScheduleTemplateDialogTest : public SessionHolderFixture {
protected:
    ScheduleTemplateDialogTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        // Monday 2 March 2026: the default week runs to Sunday the 8th.
        clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::LocalTime));
        registerDemoRestaurantRoutes(restaurant);
        registerDemoRestaurantSchedulingRoutes(restaurant, clock.now().date());
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~ScheduleTemplateDialogTest() override
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(window))
                window->close();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }
    static ConfirmDialog *shownQuestion()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<ConfirmDialog *>(window); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }
    template<typename D> void show(D &dialog)
    {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        drainEvents();
    }

private:
    QString m_sheet;
};

} // namespace

TEST_F(ScheduleTemplateDialogTest, ANewTemplateNeedsANameAndARowBeforeItIsCreated)
{
    ScheduleTemplateDialog dialog(container, std::nullopt);
    show(dialog);
    EXPECT_EQ(dialog.windowTitle(), u"Create schedule template"_s);
    EXPECT_EQ(dialog.activeSwitch(), nullptr);
    EXPECT_TRUE(dialog.emptyPanel()->isVisible());
    EXPECT_EQ(dialog.repeatBox()->currentText(), u"Weekly - selected weekdays"_s);
    saveSnapshot(&dialog, u"scheduling_screen_template_dialog_new"_s);

    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.nameError()->text(), u"Name is required"_s);
    EXPECT_TRUE(dialog.nameError()->isVisible());
    dialog.nameField()->setText(u"Brunch"_s);
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.errorText()->text(), u"Add at least one shift."_s);
    EXPECT_TRUE(restaurant.requests("POST", u"/api/v1/schedule-templates"_s).isEmpty());
}

TEST_F(ScheduleTemplateDialogTest, AnEditedTemplateKeepsItsRowsAndIsUpdatedInPlace)
{
    Json edited = scheduleDialogTemplate(Json::array(
        {scheduleDialogRow("tr-1", 5, 2), scheduleDialogRow("tr-2", 6, 1, "line_cook")}));
    edited["is_active"] = false;
    bool closedWithYes = false;
    ScheduleTemplateDialog dialog(container, ScheduleTemplateRecord::fromJson(edited));
    QObject::connect(&dialog, &QDialog::accepted, &dialog, [&] { closedWithYes = true; });
    show(dialog);
    EXPECT_EQ(dialog.windowTitle(), u"Edit schedule template"_s);
    ASSERT_NE(dialog.activeSwitch(), nullptr);
    EXPECT_FALSE(dialog.activeSwitch()->isChecked());
    EXPECT_EQ(dialog.rowLabels(), (QStringList{u"Friday | 17:00 - 23:00 | Server"_s,
                                               u"Saturday | 17:00 - 23:00 | Line Cook"_s}));
    // Daily changes only the labels.
    dialog.repeatBox()->setCurrentIndex(1);
    drainEvents();
    EXPECT_EQ(dialog.rowLabels().first(), u"Every day | 17:00 - 23:00 | Server"_s);
    QStringList shownRows;
    for (QLabel *label : dialog.findChildren<QLabel *>(u"scheduleTemplateRowLabel"_s))
        if (label->isVisible())
            shownRows << label->text();
    EXPECT_EQ(shownRows, dialog.rowLabels());
    saveSnapshot(&dialog, u"scheduling_screen_template_dialog_edit"_s);
    dialog.repeatBox()->setCurrentIndex(0);

    auto *remove = dialog.findChildren<QPushButton *>(u"scheduleTemplateRowRemove"_s).value(1);
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    drainEvents();
    dialog.activeSwitch()->setChecked(true);
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closedWithYes; }));
    const QList<RecordedRequest> sent =
        restaurant.requests("PUT", u"/api/v1/schedule-templates/tpl-1"_s);
    ASSERT_EQ(sent.size(), 1);
    const Json body = sent.first().json();
    EXPECT_EQ(body.at("is_active"), true);
    EXPECT_EQ(body.at("type"), "weekly");
    ASSERT_EQ(body.at("shifts").size(), 1u);
    // Never edited: every key as it came, the times cut to hours and minutes.
    EXPECT_EQ(body.at("shifts")[0].at("id"), "tr-1");
    EXPECT_EQ(body.at("shifts")[0].at("start_time"), "17:00");
    EXPECT_FALSE(sent.first().hasHeader("Idempotency-Key"));
}

TEST_F(ScheduleTemplateDialogTest, AFridayRowOfTwoSlotsOverAWeekAppliesWithBothStaff)
{
    ApplyScheduleTemplateDialog dialog(
        container, ScheduleTemplateRecord::fromJson(scheduleDialogTemplate(
                       Json::array({scheduleDialogRow("r-fri", 5, 2),
                                    // Sunday is in the week too; a Sunday row occurs once.
                                    scheduleDialogRow("r-sun", 0, 1)}))));
    show(dialog);
    ASSERT_TRUE(waitUntil([&] { return !dialog.slotBoxes().isEmpty(); }));
    EXPECT_EQ(dialog.windowTitle(), u"Apply Weekend dinner"_s);
    EXPECT_EQ(dialog.previewText()->text(),
              u"Preview: 3 shifts. Assignments repeat on matching dates."_s);
    // Monday to Saturday: only the Friday row is shown and counted.
    dialog.setRange(QDate(2026, 3, 2), QDate(2026, 3, 7));
    EXPECT_EQ(dialog.previewText()->text(),
              u"Preview: 2 shifts. Assignments repeat on matching dates."_s);
    EXPECT_EQ(dialog.rowLabels(), QStringList{u"Friday | 17:00 - 23:00 | Server"_s});
    ASSERT_EQ(dialog.slotBoxes().size(), 2);
    // Only active staff, by name and role.
    QComboBox *first = dialog.slotBoxes().at(0);
    EXPECT_EQ(first->currentIndex(), -1);
    const int fathimath = first->findText(u"Fathimath Zahir (manager)"_s);
    ASSERT_GE(fathimath, 0);
    const QString a = first->itemData(fathimath).toString();
    const QString b = first->itemData(fathimath == 0 ? 1 : 0).toString();
    first->setCurrentIndex(fathimath);
    Q_EMIT first->activated(fathimath);

    QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.errorText()->text(),
              u"Assign staff to every slot that occurs in this date range."_s);
    QComboBox *second = dialog.slotBoxes().at(1);
    const int other = second->findData(b);
    second->setCurrentIndex(other);
    Q_EMIT second->activated(other);

    // "Back" sends nothing and leaves the dialog as it was.
    QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownQuestion() != nullptr; }));
    EXPECT_EQ(shownQuestion()->windowTitle(), u"Create 2 roster shifts?"_s);
    saveOverHost(&dialog, shownQuestion(), u"scheduling_screen_apply_question"_s);
    QTest::mouseClick(shownQuestion()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownQuestion() == nullptr && dialog.tasks().isIdle(); }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/schedule-templates/tpl-1/apply"_s), 0);

    bool closedWithYes = false;
    QObject::connect(&dialog, &QDialog::accepted, &dialog, [&] { closedWithYes = true; });
    QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownQuestion() != nullptr; }));
    QTest::mouseClick(shownQuestion()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closedWithYes; }));
    const QList<RecordedRequest> sent =
        restaurant.requests("POST", u"/api/v1/schedule-templates/tpl-1/apply"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().json(),
              (Json{{"start_date", "2026-03-02"},
                    {"end_date", "2026-03-07"},
                    {"staff_assignments",
                     {{"r-fri", Json::array({a.toStdString(), b.toStdString()})}}}}));
    EXPECT_FALSE(sent.first().header("Idempotency-Key").isEmpty());
}

TEST_F(ScheduleTemplateDialogTest, AnApplyRefusedByTheServerStaysOpenAndTheStaffListCanFail)
{
    restaurant.onJson("POST", u"/api/v1/schedule-templates/tpl-1/apply"_s,
                      Json{{"message", "Ahmed already works then."}}, 422);
    restaurant.onJson("GET", u"/api/v1/staff"_s, Json{{"message", "Staff are unavailable."}}, 503);
    container.invalidate(schedulingStaffProvider);
    ApplyScheduleTemplateDialog dialog(
        container, ScheduleTemplateRecord::fromJson(
                       scheduleDialogTemplate(Json::array({scheduleDialogRow("r-fri", 5, 1)}))));
    show(dialog);
    ASSERT_TRUE(waitUntil([&] {
        auto *text = dialog.findChild<QLabel *>(u"applyTemplateStaffError"_s);
        return text && text->isVisible();
    }));
    EXPECT_TRUE(dialog.findChild<QLabel *>(u"applyTemplateStaffError"_s)
                    ->text()
                    .startsWith(u"Cannot load staff: "_s));
    EXPECT_FALSE(dialog.applyButton()->isEnabled());

    registerDemoRestaurantStaffRoutes(restaurant);
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"applyTemplateStaffRetry"_s),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog.slotBoxes().size() == 1; }));
    QComboBox *slot = dialog.slotBoxes().first();
    slot->setCurrentIndex(0);
    Q_EMIT slot->activated(0);
    QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownQuestion() != nullptr; }));
    QTest::mouseClick(shownQuestion()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog.errorText()->isVisible(); }));
    EXPECT_EQ(dialog.errorText()->text(), u"Ahmed already works then."_s);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.applyButton()->isEnabled());
    EXPECT_EQ(dialog.applyButton()->text(), u"Review 1 shifts"_s);
}

} // namespace kelvra::test
