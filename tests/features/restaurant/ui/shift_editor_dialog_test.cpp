// The shift editor offscreen over the real session and the demo bistro on loopback: a create
// retried after an unanswered try keeps its "Idempotency-Key", an open shift posted to the
// restaurant captured at opening and refused past 24 hours, a template row handed back with
// nothing sent, a change of restaurant before saving, and a staff list that failed to load.

#include "features/restaurant/staff/ui/shift_editor_dialog.h"

#include "data/repositories/restaurant/staff_session_repository.h"
#include "data/repositories/restaurant/staff_session_repository_provider.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

class ShiftEditorDialogTest : public SessionHolderFixture {
protected:
    ShiftEditorDialogTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        clock.setNow(QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::LocalTime));
        registerDemoRestaurantRoutes(restaurant);
        registerDemoRestaurantShiftRoutes(restaurant, clock.now().date());
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
        const RestaurantStaffModel member =
            await(container.read(restaurantStaffSessionRepositoryProvider)
                      ->switchStaff(u"21"_s, QString::fromLatin1(demo::kRestaurantManagerPin)));
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro"}),
                         .staff = StaffModel({.id = member.id(), .name = member.fullName()}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
        host.resize(900, 760);
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    ~ShiftEditorDialogTest() override
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<ShiftEditorDialog *>(window))
                dialog->done(QDialog::Rejected);
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    // The dialog of `request`, shown, with the result landing in `result`.
    ShiftEditorDialog *openEditor(ShiftEditorRequest request)
    {
        m_running = [](QWidget *parent, ProviderContainer &container, ShiftEditorRequest asked,
                       std::optional<ShiftEditorResult> &into) -> QCoro::Task<> {
            into = co_await showShiftEditorDialog(parent, container, std::move(asked));
        }(&host, container, std::move(request), result);
        ShiftEditorDialog *dialog = waitForTopLevel<ShiftEditorDialog>();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    bool staffLoaded() { return container.read(schedulingStaffProvider).hasValue(); }

    QWidget host;
    std::optional<ShiftEditorResult> result;

private:
    std::optional<QCoro::Task<>> m_running;
    QString m_sheet;
};

} // namespace

TEST_F(ShiftEditorDialogTest, ARetriedCreateKeepsItsKeyAndClosesOnceSaved)
{
    int tries = 0;
    restaurant.on("POST", u"/api/v1/shifts"_s, [&](const RecordedRequest &, const RouteParams &) {
        return ++tries == 1 ? FakeResponse::json(503, Json{{"message", "Try again shortly."}})
                            : FakeResponse::json(201, Json{{"data", {{"id", "shift-99"}}}});
    });
    ShiftEditorRequest request;
    request.initialDate = QDate(2026, 12, 18);
    request.initialStaffId = demo::bistroStaffId(602);
    ShiftEditorDialog *editor = openEditor(request);
    ASSERT_TRUE(waitUntil([&] { return editor->saveButton()->isEnabled(); }));
    EXPECT_EQ(editor->rolePicker()->currentText(), u"Server"_s) << "filled from the member";
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !editor->saving() && editor->errorLabel()->isVisible(); }));
    EXPECT_EQ(editor->errorLabel()->text(), u"Try again shortly."_s);
    EXPECT_FALSE(result) << "still open with everything entered";
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->saved);
    const QList<RecordedRequest> sent = restaurant.requests("POST", u"/api/v1/shifts"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(sent[0].header("idempotency-key"), sent[1].header("idempotency-key"));
    EXPECT_EQ(sent[1].json()["scheduled_start"], "2026-12-18T09:00:00.000");
}

TEST_F(ShiftEditorDialogTest, AnOpenShiftGoesToTheRestaurantOfItsOpeningAndFitsInADay)
{
    restaurant.onJson("POST", u"/api/v1/restaurants/21/open-shifts"_s,
                      Json{{"data", {{"id", "os-1"}}}}, 201);
    ShiftEditorRequest request;
    request.mode = ShiftEditorMode::OpenShift;
    ShiftEditorDialog *editor = openEditor(request);
    EXPECT_EQ(editor->titleLabel()->text(), u"Create open shift"_s);
    EXPECT_EQ(editor->breakField(), nullptr);
    EXPECT_TRUE(shownTexts(editor).contains(
        u"Claims require manager approval before a roster shift is created."_s));
    const int bartender = editor->rolePicker()->findData(u"bartender"_s);
    editor->rolePicker()->setCurrentIndex(bartender);
    Q_EMIT editor->rolePicker()->activated(bartender);
    editor->setStartTime(QTime(9, 0));
    editor->setEndTime(QTime(9, 30));
    editor->setNextDay(true);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return editor->errorLabel()->isVisible(); }));
    EXPECT_EQ(editor->errorLabel()->text(),
              u"Open and template shifts must fit within 24 hours."_s);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/restaurants/21/open-shifts"_s), 0);
    saveOverHost(&host, editor, u"shift_editor_open_too_long"_s);

    editor->setEndTime(QTime(9, 0));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->saved);
    const RecordedRequest posted =
        restaurant.requests("POST", u"/api/v1/restaurants/21/open-shifts"_s).first();
    // A posting, like a roster shift, is made once whatever the retries.
    EXPECT_FALSE(posted.header("Idempotency-Key").isEmpty());
    const Json body = posted.json();
    EXPECT_EQ(body, (Json{{"starts_at", "2026-12-17T09:00:00.000"},
                          {"ends_at", "2026-12-18T09:00:00.000"},
                          {"required_role", "bartender"},
                          {"notes", ""},
                          {"is_urgent", false}}));
}

TEST_F(ShiftEditorDialogTest, ATemplateRowComesBackWithNothingSent)
{
    ShiftEditorRequest request;
    request.mode = ShiftEditorMode::TemplateRow;
    request.edited = ShiftRecord::fromJson(Json{{"day_of_week", 5},
                                                {"start_time", "17:00"},
                                                {"end_time", "23:00"},
                                                {"role", "server"},
                                                {"staff_count", 2}});
    ShiftEditorDialog *editor = openEditor(request);
    EXPECT_EQ(editor->titleLabel()->text(), u"Template shift"_s);
    ASSERT_NE(editor->weekdayPicker(), nullptr);
    EXPECT_EQ(editor->weekdayPicker()->currentText(), u"Friday"_s);
    editor->slotsField()->setText(u"51"_s);
    Q_EMIT editor->slotsField()->textEdited(u"51"_s);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(editor->fieldError(u"slots"_s), u"Enter 1 to 50"_s);
    editor->slotsField()->setText(u"2"_s);
    Q_EMIT editor->slotsField()->textEdited(u"2"_s);
    restaurant.clearRequests();
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(result->row);
    EXPECT_EQ((*result->row)["day_of_week"], 5);
    EXPECT_EQ((*result->row)["staff_count"], 2);
    EXPECT_EQ((*result->row)["end_time"], "23:00");
    EXPECT_FALSE(result->saved);
    for (const RecordedRequest &sent : restaurant.requests())
        EXPECT_NE(sent.method, "POST") << sent.path.toStdString();
}

TEST_F(ShiftEditorDialogTest, AnotherRestaurantOrNoStaffListStopsTheSave)
{
    ShiftEditorRequest request;
    request.mode = ShiftEditorMode::OpenShift;
    request.edited =
        ShiftRecord::fromJson(Json{{"id", "os-7"}, {"required_role", "host"}, {"role", "host"}});
    ShiftEditorDialog *editor = openEditor(request);
    EXPECT_EQ(editor->titleLabel()->text(), u"Edit open shift"_s);
    store->set(StorageKeys::selectedRestaurantId, u"22"_s);
    holder->update([](AuthState::Fields &fields) {
        fields.selectedStore = StoreModel({.id = u"22"_s, .name = "Lagoon"});
    });
    drainEvents();
    restaurant.clearRequests();
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return editor->errorLabel()->isVisible(); }));
    EXPECT_EQ(editor->errorLabel()->text(),
              u"Restaurant changed. Close this form and try again."_s);
    for (const RecordedRequest &sent : restaurant.requests())
        EXPECT_EQ(sent.method, "GET") << "nothing is written: " << sent.path.toStdString();
    saveOverHost(&host, editor, u"shift_editor_restaurant_changed"_s);
    QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->saved);
    EXPECT_FALSE(result->row);

    // A roster shift needs the staff list: the other restaurant's refused one keeps Save off.
    result.reset();
    ShiftEditorDialog *roster = openEditor(ShiftEditorRequest{});
    ASSERT_TRUE(waitUntil(
        [&] { return shownTexts(roster).join(u'\n').contains(u"Cannot load staff: "_s); }));
    EXPECT_FALSE(roster->saveButton()->isEnabled());
    EXPECT_TRUE(shownTexts(roster).contains(u"Retry staff"_s));
}

} // namespace kelvra::test
