// The staff page offscreen over the real session and the demo bistro's staff book on
// loopback, signed in as the bistro's manager: the cards, filter and summary, the add dialog's
// roles, checks and body, the PIN dialog, termination, and the empty and failed first load.

#include "features/restaurant/staff/ui/staff_management_screen.h"

#include "features/restaurant/staff/state/staff_provider.h"
#include "features/restaurant/staff/ui/staff_dialogs.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

class StaffManagementScreenTest : public SessionHolderFixture {
protected:
    StaffManagementScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        // The bistro's manager, Fathimath Zahir, signed in on the account's terminal.
        store->set(u"auth_token_restaurant"_s,
                   u"demo-restaurant.1001.21."_s + demo::bistroStaffId(601));
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        registerDemoRestaurantRoutes(restaurant);
        start(AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro", .currency = u"MVR"_s}),
             .staff = StaffModel(
                 {.id = demo::bistroStaffId(601), .name = "Fathimath Zahir", .role = u"manager"_s}),
             .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~StaffManagementScreenTest() override
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(window))
                window->close();
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    StaffManagementScreen *open(QSize size = {900, 760})
    {
        screen = std::make_unique<StaffManagementScreen>(container);
        screen->resize(size);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([&] { return settled(); }));
        drainEvents();
        return screen.get();
    }
    bool settled()
    {
        const StaffState state = container.read(staffProvider);
        return !state.isLoading && !state.isSaving &&
               restaurant.count("GET", u"/api/v1/staff"_s) > 0;
    }
    QFrame *card(const QString &name) const
    {
        for (QFrame *shown : screen->staffCards())
            if (StaffManagementScreen::cardTexts(shown).contains(name))
                return shown;
        return nullptr;
    }
    QStringList shownNames() const
    {
        QStringList names;
        for (QFrame *shown : screen->staffCards())
            if (auto *label = shown->findChild<QLabel *>(u"staffName"_s))
                names << label->text();
        return names;
    }

    std::unique_ptr<StaffManagementScreen> screen;

private:
    QString m_sheet;
};

} // namespace

TEST_F(StaffManagementScreenTest, ListsTheBistroStaffWithTheirStateAndFiltersByStatus)
{
    StaffManagementScreen *page = open();
    EXPECT_EQ(shownNames(), (QStringList{u"Fathimath Zahir"_s, u"Ahmed Rizwan"_s,
                                         u"Aminath Leena"_s, u"Hassan Nizam"_s}));
    EXPECT_TRUE(page->summaryCards()->isVisible());
    EXPECT_TRUE(shownTexts(page->summaryCards()).contains(u"Total Staff"_s));
    QStringList figures;
    for (QLabel *value : page->summaryCards()->findChildren<QLabel *>(u"staffStatValue"_s))
        figures << value->text();
    EXPECT_EQ(figures, (QStringList{u"5"_s, u"4"_s, u"1"_s}));

    const QStringList manager = StaffManagementScreen::cardTexts(card(u"Fathimath Zahir"_s));
    for (const QString &text : {u"FZ"_s, u"Manager"_s, u"fathimath@kelvra.test"_s,
                                u"Account: Active"_s, u"POS PIN: Set"_s})
        EXPECT_TRUE(manager.contains(text)) << text.toStdString();
    EXPECT_EQ(StaffManagementScreen::menuLabels(card(u"Fathimath Zahir"_s)),
              (QStringList{u"Edit"_s, u"Change PIN"_s, u"Terminate"_s}));
    const QStringList colleague = StaffManagementScreen::cardTexts(card(u"Aminath Leena"_s));
    EXPECT_TRUE(colleague.contains(u"POS PIN: Not set"_s));
    EXPECT_TRUE(colleague.contains(u"Account: Not enabled"_s));
    saveSnapshot(page, u"staff_management_list"_s);

    page->setFilter(StaffFilter::inactive);
    EXPECT_EQ(shownNames(), QStringList{u"Ismail Faisal"_s});
    EXPECT_TRUE(StaffManagementScreen::cardTexts(card(u"Ismail Faisal"_s)).contains(u"Inactive"_s));
    page->setFilter(StaffFilter::all);
    EXPECT_EQ(shownNames().size(), 5);

    // A narrow window: one line instead of the cards.
    page->resize(699, 760);
    drainEvents();
    EXPECT_FALSE(page->summaryCards()->isVisible());
    EXPECT_EQ(page->summaryLine()->text(), u"5 staff \u00b7 4 active \u00b7 1 inactive"_s);

    // Reopened within 300 seconds: the kept list, no request.
    screen.reset();
    open();
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/staff"_s), 1);
}

TEST_F(StaffManagementScreenTest, AddStaffChecksItsFieldsAndPostsWithoutAPin)
{
    StaffManagementScreen *page = open();
    page->addButton()->click();
    auto *dialog = waitForTopLevel<StaffEditorDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Add Staff"_s);
    QStringList roles;
    for (int i = 0; i < dialog->roleBox()->count(); ++i)
        roles << dialog->roleBox()->itemText(i);
    EXPECT_EQ(roles, (QStringList{u"Server"_s, u"Bartender"_s, u"Host"_s, u"Busser"_s, u"Cook"_s,
                                  u"Dishwasher"_s, u"Cashier"_s, u"Supervisor"_s, u"Prep Cook"_s,
                                  u"Runner"_s}))
        << "a manager is offered no owner, chef or manager";
    EXPECT_EQ(dialog->roleBox()->currentText(), u"Server"_s);

    // Letters and a fifth digit never reach the PIN; a rate keeps two decimals.
    QTest::keyClicks(dialog->pinField(), u"12a345"_s);
    EXPECT_EQ(dialog->pinField()->text(), u"1234"_s);
    dialog->pinField()->clear();
    QTest::keyClicks(dialog->rateField(), u"12.345"_s);
    EXPECT_EQ(dialog->rateField()->text(), u"12.34"_s);

    QTest::keyClicks(dialog->pinField(), u"123"_s);
    dialog->accountSwitch()->setChecked(true);
    EXPECT_EQ(dialog->emailCaption()->text(), u"Email *"_s);
    dialog->confirmButton()->click();
    EXPECT_EQ(dialog->fieldError(u"firstName"_s), u"Required"_s);
    EXPECT_EQ(dialog->fieldError(u"email"_s), u"Email is required for account access"_s);
    EXPECT_EQ(dialog->fieldError(u"pin"_s), u"PIN must be 4 digits"_s);
    EXPECT_EQ(dialog->fieldError(u"pinConfirmation"_s), u"PINs do not match"_s);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/staff"_s), 0);
    saveOverHost(page, dialog, u"staff_management_add"_s);

    dialog->pinField()->clear();
    dialog->accountSwitch()->setChecked(false);
    QTest::keyClicks(dialog->firstNameField(), u"Hawwa"_s);
    QTest::keyClicks(dialog->lastNameField(), u"Shiham"_s);
    dialog->rateField()->clear();
    QTest::keyClicks(dialog->rateField(), u"15"_s);
    dialog->roleBox()->setCurrentText(u"Cook"_s);
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([] { return shownTopLevel<StaffEditorDialog>() == nullptr; }));

    ASSERT_EQ(restaurant.count("POST", u"/api/v1/staff"_s), 1);
    const RecordedRequest sent = restaurant.requests("POST", u"/api/v1/staff"_s).first();
    EXPECT_EQ(sent.body, R"({"first_name":"Hawwa","last_name":"Shiham","email":null,)"
                         R"("phone":null,"role":"cook","hourly_rate":15.0,"status":"active",)"
                         R"("account_access_enabled":false,"can_void_orders":false,)"
                         R"("can_apply_discounts":false,"can_refund":false,)"
                         R"("can_manage_cash":false,"can_view_reports":false})");
    EXPECT_FALSE(sent.header("Idempotency-Key").isEmpty()) << "a create carries its key";
    drainEvents();
    EXPECT_EQ(shownNames().last(), u"Hawwa Shiham"_s);
    EXPECT_TRUE(
        StaffManagementScreen::cardTexts(card(u"Hawwa Shiham"_s)).contains(u"MVR 15.00/hr"_s));
}

TEST_F(StaffManagementScreenTest, APinIsCheckedSentOnceAndShownOnlyAsSet)
{
    StaffManagementScreen *page = open();
    const QString id = demo::bistroStaffId(603);
    EXPECT_EQ(StaffManagementScreen::menuLabels(card(u"Aminath Leena"_s)),
              (QStringList{u"Edit"_s, u"Set PIN"_s, u"Terminate"_s}));
    page->runMenuAction(id, StaffMenuAction::pin);
    auto *dialog = waitForTopLevel<StaffPinDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Set PIN"_s);
    EXPECT_TRUE(shownTexts(dialog).contains(u"Set a 4-digit PIN for Aminath Leena"_s));

    QTest::keyClicks(dialog->pinField(), u"12"_s);
    EXPECT_EQ(dialog->counter()->text(), u"2/4"_s);
    dialog->confirmButton()->click();
    EXPECT_EQ(dialog->pinError()->text(), u"PIN must be 4 digits"_s);
    QTest::keyClicks(dialog->pinField(), u"34"_s);
    QTest::keyClicks(dialog->confirmationField(), u"1235"_s);
    dialog->confirmButton()->click();
    EXPECT_FALSE(dialog->pinError()->isVisible());
    EXPECT_EQ(dialog->confirmationError()->text(), u"PINs do not match"_s);
    EXPECT_EQ(dialog->pinField()->echoMode(), QLineEdit::Password);
    saveOverHost(page, dialog, u"staff_management_pin"_s);

    // The manager's own PIN is taken: the server's word, and the dialog stays.
    dialog->pinField()->clear();
    dialog->confirmationField()->clear();
    QTest::keyClicks(dialog->pinField(), QString::fromLatin1(demo::kRestaurantManagerPin));
    QTest::keyClicks(dialog->confirmationField(), QString::fromLatin1(demo::kRestaurantManagerPin));
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->errorLabel()->isVisible(); }));
    EXPECT_EQ(dialog->errorLabel()->text(), u"This PIN is already in use."_s);
    EXPECT_TRUE(dialog->confirmButton()->isEnabled());

    dialog->pinField()->clear();
    dialog->confirmationField()->clear();
    QTest::keyClicks(dialog->pinField(), u"5678"_s);
    QTest::keyClicks(dialog->confirmationField(), u"5678"_s);
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([] { return shownTopLevel<StaffPinDialog>() == nullptr; }));
    const QList<RecordedRequest> sent = restaurant.requests("PUT", u"/api/v1/staff/:id/pin"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.last().body, R"({"pin_code":"5678"})");
    drainEvents();
    EXPECT_TRUE(
        StaffManagementScreen::cardTexts(card(u"Aminath Leena"_s)).contains(u"POS PIN: Set"_s));
    for (const RestaurantStaffModel &member : container.read(staffProvider).staff)
        EXPECT_FALSE(json::dump(member.toJson()).contains("5678"));
}

TEST_F(StaffManagementScreenTest, TerminatingAsksFirstAndRemovesTheCard)
{
    StaffManagementScreen *page = open();
    page->runMenuAction(demo::bistroStaffId(604), StaffMenuAction::terminate);
    auto *question = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), u"Terminate Staff"_s);
    EXPECT_TRUE(shownTexts(question).contains(
        u"Terminate Hassan Nizam? Access will stop; employment and transaction history will be "
        "kept."_s));
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return card(u"Hassan Nizam"_s) == nullptr && settled(); }));
    EXPECT_EQ(restaurant.count("DELETE", u"/api/v1/staff/:id"_s), 1);
    EXPECT_EQ(restaurant.requests("DELETE", u"/api/v1/staff/:id"_s).first().rawPath,
              "/api/v1/staff/" + demo::bistroStaffId(604).toUtf8());
}

TEST_F(StaffManagementScreenTest, AFailedFirstLoadShowsItsErrorAboveTheEmptyView)
{
    restaurant.onSequence("GET", u"/api/v1/staff"_s,
                          {FakeResponse::json(503, Json{{"message", "Staff service is resting."}}),
                           FakeResponse::json(200, Json{{"data", Json::array()}})});
    StaffManagementScreen *page = open();
    EXPECT_TRUE(page->errorBand()->isVisible());
    EXPECT_EQ(page->errorBand()->text()->text(), u"Staff service is resting."_s);
    EXPECT_TRUE(page->emptyView()->isVisible());
    EXPECT_EQ(page->emptyTitle()->text(), u"No staff members yet"_s);
    EXPECT_EQ(page->emptyLine()->text(), u"Add your first staff member to get started"_s);

    page->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return settled() && !page->errorBand()->isVisible(); }));
    EXPECT_TRUE(page->emptyView()->isVisible());
    EXPECT_FALSE(page->summaryLine()->isVisible() || page->summaryCards()->isVisible());
    saveSnapshot(page, u"staff_management_empty"_s);
}

} // namespace kelvra::test
