// The bill editor offscreen against the demo bills on loopback: a new bill typed with a comma
// quantity, its totals following the keys, saved and submitted in one create and replaced by
// its page; an edited bill's currency choices, its cleared due date and its update then
// submit; the checks before a save; the location control only for two or more locations; and
// the "Edit" and "New expense" entries once the editor is built.

#include "features/expenses/ui/expense_editor_screen.h"

#include "data/repositories/expenses_repository.h"
#include "features/expenses/state/expenses_provider.h"
#include "features/expenses/ui/expense_detail_screen.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "session/entries/expenses_repository_provider.h"
#include "session/selected_location_notifier.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/progress_ring.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kEditorCreateRoute = u"/api/v1/expenses"_s;

class ExpenseEditorScreenTest : public SessionRestoreFixture {
protected:
    ExpenseEditorScreenTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token"_s, u"staff-token"_s);
        StaffModel staff({.id = "4", .name = "Aisha", .role = "owner"});
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .selectedStore = StoreModel(
                                 {.id = "11", .name = "Kelvra Demo Mart", .currency = "MVR"}),
                             .staff = staff,
                             .selectedStoreBackend = StoreBackend::retail}));
        container.overrideProvider(builtScreensProvider, [](Ref &) {
            return BuiltScreens(QSet<QString>{u"ExpensesScreen"_s, u"ExpenseDetailScreen"_s,
                                              u"ExpenseEditorScreen"_s});
        });
        container.overrideProvider(
            locationsProvider,
            [this](Ref &) -> QCoro::Task<QList<LocationModel>> { co_return places; });
        registerDemoExpenseRoutes(retail);
        router = makeAppRouter({}, {}, u"/backoffice/expenses"_s);
    }
    ~ExpenseEditorScreenTest() override
    {
        screen.reset();
        detail.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void open(std::optional<QString> id)
    {
        screen = std::make_unique<ExpenseEditorScreen>(container, *router, id);
        screen->resize(800, 1100);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        ASSERT_TRUE(waitUntil([&] {
            drainEvents();
            return screen->showsForm() && screen->vendorField()->isVisible() &&
                   screen->categoryField()->isVisible();
        }));
        drainEvents();
    }
    static LocationModel place(const char *id, const char *name)
    {
        return LocationModel::fromJson({{"id", id}, {"name", name}});
    }
    ExpenseModel firstIn(ExpenseStatus status)
    {
        auto repository = container.read(expensesRepositoryProvider);
        const auto page = await(repository->listExpenses(1, {.status = status}));
        retail.clearRequests();
        return page.data().value(0);
    }
    QStringList choices(QComboBox *box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<ExpenseEditorScreen> screen;
    std::unique_ptr<ExpenseDetailScreen> detail;
    QList<LocationModel> places{place("loc-1", "Main shop")};
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(ExpenseEditorScreenTest, ANewBillIsSavedAndSubmittedInOneCreateAndItsPageTakesOver)
{
    open(std::nullopt);
    EXPECT_FALSE(screen->locationField()->isVisibleTo(screen.get())) << "one location";
    EXPECT_EQ(screen->vendorField()->itemText(0), QString::fromUtf8("\u2014 No vendor \u2014"));
    EXPECT_EQ(screen->categoryField()->itemText(0),
              QString::fromUtf8("\u2014 Uncategorised \u2014"));
    EXPECT_EQ(screen->dueDateField()->text(), u"Optional"_s);
    ASSERT_EQ(screen->rows().size(), 1);
    EXPECT_EQ(screen->rows()[0]->header()->text(), u"Item 1"_s);
    EXPECT_FALSE(screen->rows()[0]->removeButton()->isVisibleTo(screen.get()));

    screen->vendorField()->setCurrentIndex(screen->vendorField()->findData(u"ven-2"_s));
    ExpenseItemRow *row = screen->rows()[0];
    QTest::keyClicks(row->descriptionField(), u"Printer paper"_s);
    row->quantityField()->clear();
    QTest::keyClicks(row->quantityField(), u"1,5"_s);
    QTest::keyClicks(row->unitAmountField(), u"12.50"_s);
    EXPECT_EQ(row->totalLabel()->text(), u"MVR 18.75"_s);
    EXPECT_EQ(screen->subtotalLabel()->text(), u"MVR 18.75"_s);
    screen->addLineButton()->click();
    ASSERT_EQ(screen->rows().size(), 2);
    EXPECT_TRUE(screen->rows()[0]->removeButton()->isVisibleTo(screen.get()));
    QTest::keyClicks(screen->rows()[1]->descriptionField(), u"Delivery"_s);
    QTest::keyClicks(screen->rows()[1]->unitAmountField(), u"5"_s);
    EXPECT_EQ(screen->subtotalLabel()->text(), u"MVR 23.75"_s);
    drainEvents();
    EXPECT_TRUE(screen->rows()[1]->isVisible());
    saveSnapshot(screen.get(), u"expense_editor_new"_s);

    screen->saveSubmitButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return router->location().startsWith(u"/expenses/exp-"_s);
    }));
    const QList<RecordedRequest> creates = retail.requests("POST", kEditorCreateRoute);
    ASSERT_EQ(creates.size(), 1);
    const Json body = creates[0].json();
    EXPECT_EQ(body.value("submit", false), true);
    EXPECT_EQ(body["items"][0]["quantity"], 1.5);
    EXPECT_EQ(body["vendor_id"], "ven-2");
    EXPECT_FALSE(body.contains("due_date"));
    EXPECT_FALSE(body.contains("currency_code")) << "no currency picked";
    EXPECT_EQ(retail.count("POST", u"/api/v1/expenses/:id/submit"_s), 0);
    EXPECT_FALSE(creates[0].header("idempotency-key").isEmpty());
}

TEST_F(ExpenseEditorScreenTest, AnEditedBillUpdatesThenSubmitsAndLeavesAClearedDueDateOut)
{
    places = {place("loc-1", "Main shop"), place("loc-2", "Warehouse")};
    const ExpenseModel draft = firstIn(ExpenseStatus::draft);
    ASSERT_TRUE(draft.dueDate());
    open(draft.id());
    EXPECT_TRUE(screen->locationField()->isVisibleTo(screen.get())) << "two locations";
    EXPECT_EQ(
        choices(screen->currencyField()),
        (QStringList{u"MVR (store default)"_s, u"USD"_s, u"EUR"_s, u"INR"_s, u"LKR"_s, u"CNY"_s}));
    EXPECT_NE(screen->dueDateField()->text(), u"Optional"_s);
    screen->clearDueDateButton()->click();
    EXPECT_EQ(screen->dueDateField()->text(), u"Optional"_s);
    saveSnapshot(screen.get(), u"expense_editor_edit"_s);

    screen->saveSubmitButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return router->location() == u"/expenses/"_s + draft.id();
    }));
    const QList<RecordedRequest> puts = retail.requests("PUT", u"/api/v1/expenses/:id"_s);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_FALSE(puts[0].json().contains("due_date"));
    EXPECT_FALSE(puts[0].json().contains("submit"));
    EXPECT_EQ(retail.requests("POST", u"/api/v1/expenses/:id/submit"_s).size(), 1);
    EXPECT_EQ(retail.count("POST", kEditorCreateRoute), 0);
}

TEST_F(ExpenseEditorScreenTest, ASavedEditWhoseSubmitIsRefusedOpensTheBillAndSaysSo)
{
    const ExpenseModel pending = firstIn(ExpenseStatus::pendingApproval);
    open(pending.id());
    screen->saveSubmitButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return router->location() == u"/expenses/"_s + pending.id();
    })) << "the bill was saved: its page takes over";
    EXPECT_EQ(shownSnack(screen.get()),
              u"Changes saved, but the submit failed: Only drafts can be submitted."_s);
    EXPECT_EQ(retail.requests("PUT", u"/api/v1/expenses/:id"_s).size(), 1);
    EXPECT_EQ(retail.requests("POST", u"/api/v1/expenses/:id/submit"_s).size(), 1);
}

TEST_F(ExpenseEditorScreenTest, AEuroBillInAnMvrStoreListsItsCurrencyFirst)
{
    retail.onJson(
        "GET", u"/api/v1/expenses/:id"_s,
        Json{{"data",
              {{"id", "exp-eur"},
               {"status", "draft"},
               {"currency_code", "EUR"},
               {"expense_date", "2026-12-01"},
               {"items", {{{"description", "Toner"}, {"quantity", 2}, {"unit_amount", 12.5}}}}}}});
    open(u"exp-eur"_s);
    EXPECT_EQ(
        choices(screen->currencyField()),
        (QStringList{u"EUR"_s, u"MVR (store default)"_s, u"USD"_s, u"INR"_s, u"LKR"_s, u"CNY"_s}));
    EXPECT_EQ(screen->currencyField()->currentText(), u"EUR"_s);
    ASSERT_EQ(screen->rows().size(), 1);
    EXPECT_EQ(screen->rows()[0]->quantityField()->text(), u"2"_s);
    EXPECT_EQ(screen->rows()[0]->unitAmountField()->text(), u"12.50"_s);
    EXPECT_EQ(screen->subtotalLabel()->text(), QString::fromUtf8("\u20ac25.00"));
}

TEST_F(ExpenseEditorScreenTest, ASaveWantsDescriptionsAndOnePricedLine)
{
    open(std::nullopt);
    screen->saveDraftButton()->click();
    drainEvents();
    EXPECT_TRUE(screen->rows()[0]->requiredLabel()->isVisibleTo(screen.get()));
    QTest::keyClicks(screen->rows()[0]->descriptionField(), u"Paper"_s);
    screen->saveDraftButton()->click();
    drainEvents();
    EXPECT_FALSE(screen->rows()[0]->requiredLabel()->isVisibleTo(screen.get()));
    EXPECT_EQ(shownSnack(screen.get()), u"Add at least one item with a description and amount."_s);
    EXPECT_EQ(retail.count("POST", kEditorCreateRoute), 0);

    retail.on("POST", kEditorCreateRoute,
              FakeResponse::json(422, Json{{"message", "Books are closed"}}).withDelay(1s));
    QTest::keyClicks(screen->rows()[0]->unitAmountField(), u"3"_s);
    screen->saveDraftButton()->click();
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    EXPECT_FALSE(screen->saveDraftButton()->isEnabled());
    EXPECT_FALSE(screen->saveSubmitButton()->isEnabled());
    auto *spinner = screen->saveDraftButton()->findChild<ProgressRing *>();
    ASSERT_TRUE(spinner) << "the running kind shows a spinner";
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_FALSE(screen->saveSubmitButton()->findChild<ProgressRing *>());
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(screen.get()).startsWith(u"Save failed: "_s);
    }));
    EXPECT_EQ(shownSnack(screen.get()), u"Save failed: Books are closed"_s);
    EXPECT_TRUE(screen->saveDraftButton()->isEnabled());
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(screen->rows()[0]->descriptionField()->text(), u"Paper"_s) << "the form stays";
}

TEST_F(ExpenseEditorScreenTest, ALongerFigureIsSentAsTypedAndOneThatDoesNotReadIsRefused)
{
    open(std::nullopt);
    ExpenseItemRow *row = screen->rows()[0];
    QTest::keyClicks(row->descriptionField(), u"Printer paper"_s);
    row->quantityField()->clear();
    QTest::keyClicks(row->quantityField(), u"1.234,50"_s);
    QTest::keyClicks(row->unitAmountField(), u"12.995"_s);
    screen->addLineButton()->click();
    QTest::keyClicks(screen->rows()[1]->descriptionField(), u"Ink"_s);
    QTest::keyClicks(screen->rows()[1]->unitAmountField(), u"4"_s);

    screen->saveDraftButton()->click();
    drainEvents();
    auto *quantityError = row->findChild<QLabel *>(u"expenseItemQuantityError"_s);
    ASSERT_TRUE(quantityError);
    EXPECT_TRUE(quantityError->isVisibleTo(screen.get()));
    EXPECT_EQ(quantityError->text(), u"Enter a number."_s);
    EXPECT_EQ(retail.count("POST", kEditorCreateRoute), 0) << "nothing sent for it";

    row->quantityField()->clear();
    QTest::keyClicks(row->quantityField(), u"1.2345"_s);
    EXPECT_EQ(row->totalLabel()->text(), u"MVR 16.04"_s) << "12.995 x 1.2345 = 16.0423275";
    EXPECT_EQ(screen->subtotalLabel()->text(), u"MVR 20.04"_s);
    screen->saveDraftButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return router->location().startsWith(u"/expenses/exp-"_s);
    }));
    const QList<RecordedRequest> creates = retail.requests("POST", kEditorCreateRoute);
    ASSERT_EQ(creates.size(), 1);
    EXPECT_EQ(creates[0].json()["items"][0].dump(),
              R"({"description":"Printer paper","quantity":1.2345,"unit_amount":12.995})");
}

TEST_F(ExpenseEditorScreenTest, TheBillsPageOffersEditForADraftOnceTheEditorIsBuilt)
{
    const ExpenseModel draft = firstIn(ExpenseStatus::draft);
    detail = std::make_unique<ExpenseDetailScreen>(container, *router, draft.id());
    detail->show();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return detail->showsContent();
    }));
    EXPECT_EQ(detail->actionTexts().value(0), u"Edit"_s);
    detail->action(u"Edit"_s)->click();
    EXPECT_EQ(router->location(), u"/expenses/"_s + draft.id() + u"/edit"_s);
}

TEST_F(ExpenseEditorScreenTest, ARefusalsMessagesStandBesideTheirFieldsAndAnEditedRetryIsANewWrite)
{
    open(std::nullopt);
    ExpenseItemRow *row = screen->rows()[0];
    QTest::keyClicks(row->descriptionField(), u"Paper"_s);
    QTest::keyClicks(row->unitAmountField(), u"3"_s);
    QTest::keyClicks(screen->referenceField(), u"INV-7"_s);
    int tries = 0;
    retail.onFilter(
        "POST", kEditorCreateRoute,
        [&tries](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if (++tries > 1)
                return next();
            return FakeResponse::json(
                422, Json{{"message", "The given data was invalid."},
                          {"errors",
                           {{"reference", {"The reference has already been taken."}},
                            {"items.0.unit_amount", {"The unit amount must be at least 5."}}}}});
        });
    screen->saveDraftButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return !screen->isSaving() && retail.count("POST", kEditorCreateRoute) == 1;
    }));
    EXPECT_EQ(shownSnack(screen.get()), u"Save failed: The given data was invalid."_s);
    auto *referenceError = screen->findChild<QLabel *>(u"expenseEditorReferenceError"_s);
    ASSERT_TRUE(referenceError);
    EXPECT_TRUE(referenceError->isVisibleTo(screen.get()));
    EXPECT_EQ(referenceError->text(), u"The reference has already been taken."_s);
    EXPECT_TRUE(row->unitAmountErrorLabel()->isVisibleTo(screen.get()));
    EXPECT_EQ(row->unitAmountErrorLabel()->text(), u"The unit amount must be at least 5."_s);
    EXPECT_TRUE(screen->showsForm()) << "the form stays as typed";
    EXPECT_EQ(screen->referenceField()->text(), u"INV-7"_s);
    EXPECT_EQ(row->unitAmountField()->text(), u"3"_s);

    QTest::keyClicks(screen->referenceField(), u"b"_s);
    EXPECT_FALSE(referenceError->isVisibleTo(screen.get())) << "an edit takes its message away";
    row->unitAmountField()->clear();
    QTest::keyClicks(row->unitAmountField(), u"6"_s);
    screen->saveDraftButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return router->location().startsWith(u"/expenses/exp-"_s);
    }));
    const QList<RecordedRequest> creates = retail.requests("POST", kEditorCreateRoute);
    ASSERT_EQ(creates.size(), 2);
    EXPECT_EQ(creates[1].json()["reference"], Json("INV-7b"));
    EXPECT_FALSE(creates[0].header("idempotency-key").isEmpty());
    EXPECT_NE(creates[1].header("idempotency-key"), creates[0].header("idempotency-key"))
        << "the edited bill after a refusal is a new write";
}
