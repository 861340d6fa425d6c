// The bill editor's form: lines read as typed (a comma is the point) to six decimals, refused
// figures told beside their field and never sent, the uncut line totals, a bill seeded once with
// its days as shown, the currency choices, the payload's keys left out when not held, and the
// saves against the demo bills on loopback: one create with "submit", an update then a submit,
// and a create saved again after a failure under the same key making one bill; the recurring
// schedule's form: its amount and days as shown, the amounts read to the cent or refused with
// why, the subtitle; and the vendor, category and schedule creates: one key across a lost
// answer, a refusal's messages by field, a fresh key for the edited body.

#include "features/expenses/state/expense_category_form.h"
#include "features/expenses/state/expense_editor_form.h"
#include "features/expenses/state/expense_recurring_form.h"
#include "features/expenses/state/expense_vendor_form.h"

#include "data/repositories/expenses_repository.h"
#include "features/expenses/state/expenses_provider.h"
#include "foundation/state/provider_container.h"
#include "session/entries/expenses_repository_provider.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/retail_client_fixture.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

ExpenseEditorLine expenseEditorLine(const char *description, const char *quantity, const char *unit)
{
    ExpenseEditorLine line;
    line.description = QString::fromUtf8(description);
    line.quantity = QString::fromUtf8(quantity);
    line.unitAmount = QString::fromUtf8(unit);
    return line;
}

class ExpenseEditorSaveTest : public RetailClientFixture {
protected:
    ExpenseEditorSaveTest()
    {
        registerDemoExpenseRoutes(backend);
        container.overrideProvider(expensesRepositoryProvider, [this](Ref &) {
            return std::make_shared<ExpensesRepository>(std::make_shared<ExpensesApi>(client));
        });
    }
    ExpenseEditorForm filled()
    {
        ExpenseEditorForm form(demoToday());
        form.vendorId = u"ven-2"_s;
        form.lines = {expenseEditorLine("Printer paper", "1,5", "12.50")};
        return form;
    }
    ProviderContainer container;
};

} // namespace

TEST(ExpenseEditorFormTest, LinesReadWhatIsTypedWithACommaAsThePoint)
{
    struct Case {
        const char *quantity;
        const char *unit;
        std::optional<qint64> quantityMicros;
        std::optional<qint64> unitMicros;
        qint64 total;
    };
    const Case cases[] = {
        {"1,5", "10", 1'500'000, 10'000'000, 1500},
        {",5", "3.00", 500'000, 3'000'000, 150},
        {"1.234,50", "5", std::nullopt, 5'000'000, 0},
        {"", "5", 0, 5'000'000, 0},
        {"0", "9.99", 0, 9'990'000, 0},
        {"3", "1,25", 3'000'000, 1'250'000, 375},
        {"0.333", "1.00", 333'000, 1'000'000, 33},
        {"abc", "x", std::nullopt, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        const ExpenseEditorLine line = expenseEditorLine("x", c.quantity, c.unit);
        EXPECT_EQ(line.quantityMicros(), c.quantityMicros) << c.quantity;
        EXPECT_EQ(line.unitAmountMicros(), c.unitMicros) << c.unit;
        EXPECT_EQ(line.lineTotalCents(), c.total) << c.quantity << " x " << c.unit;
    }
}

TEST(ExpenseEditorFormTest, ABillIsSeededOnceWithItsLinesAndTheDaysItShows)
{
    ScopedTimeZone zone("Pacific/Honolulu");
    const ExpenseModel bill = ExpenseModel::fromJson(
        {{"id", "exp-9"},
         {"vendor_id", "ven-1"},
         {"currency_code", "eur"},
         {"expense_date", "2026-12-01"},
         {"due_date", "2026-12-20T02:00:00Z"},
         {"payment_method", "card"},
         {"reference", "INV-9"},
         {"items",
          {{{"description", "Paper"}, {"quantity", 2}, {"unit_amount", 12.5}},
           {{"description", "Ink"},
            {"quantity", 0.5},
            {"unit_amount", 0},
            {"category_id", "c"}}}}});
    ExpenseEditorForm form(demoToday());
    form.seed(bill);
    EXPECT_EQ(form.expenseDate, QDate(2026, 12, 1)) << "a day alone stays that day";
    EXPECT_EQ(form.dueDate, QDate(2026, 12, 19)) << "the local day of a moment";
    ASSERT_EQ(form.lines.size(), 2);
    EXPECT_EQ(form.lines[0].quantity, u"2"_s);
    EXPECT_EQ(form.lines[0].unitAmount, u"12.50"_s);
    EXPECT_EQ(form.lines[1].quantity, u"0.5"_s);
    EXPECT_EQ(form.lines[1].unitAmount, QString()) << "a zero amount starts empty";
    const Json sent = form.payload(false);
    EXPECT_EQ(fieldOf(sent, "due_date"), "2026-12-19") << "the day shown is the day sent";
    EXPECT_EQ(fieldOf(sent, "currency_code"), "eur") << "the code as held";
    EXPECT_EQ(fieldOf(fieldOf(sent, "items")[1], "category_id"), "c");

    form.reference = u"changed"_s;
    form.seed(ExpenseModel::fromJson({{"id", "exp-9"}}));
    EXPECT_EQ(form.reference, u"changed"_s) << "seeded once only";

    ExpenseEditorForm empty(demoToday());
    empty.seed(ExpenseModel::fromJson({{"id", "exp-1"}}));
    EXPECT_EQ(empty.lines.size(), 1) << "a bill without lines opens with one blank line";
}

TEST(ExpenseEditorFormTest, CurrencyChoicesPutTheBillsFirstAndMarkTheStores)
{
    ExpenseEditorForm form(demoToday());
    const auto codes = [](const QList<ExpenseCurrencyChoice> &choices) {
        QStringList labels;
        for (const ExpenseCurrencyChoice &choice : choices)
            labels << choice.label;
        return labels;
    };
    EXPECT_EQ(
        codes(form.currencyChoices(u"USD"_s)),
        (QStringList{u"USD (store default)"_s, u"MVR"_s, u"EUR"_s, u"INR"_s, u"LKR"_s, u"CNY"_s}));
    form.currencyCode = u"EUR"_s;
    EXPECT_EQ(
        codes(form.currencyChoices(u"MVR"_s)),
        (QStringList{u"EUR"_s, u"MVR (store default)"_s, u"USD"_s, u"INR"_s, u"LKR"_s, u"CNY"_s}));
    EXPECT_EQ(form.effectiveCurrency(u"MVR"_s), u"EUR"_s);
}

TEST(ExpenseEditorFormTest, ThePayloadLeavesOutWhatIsNotHeldAndTheCheckWantsOnePricedLine)
{
    ExpenseEditorForm form(QDate(2024, 3, 5));
    form.lines = {expenseEditorLine(" Paper ", "1,5", "0"), expenseEditorLine("", "1", "4")};
    EXPECT_EQ(form.linesWithoutDescription(), QList<int>{1});
    EXPECT_EQ(form.refusal(), u"Add at least one item with a description and amount."_s);
    form.lines[1].description = u"Ink"_s;
    EXPECT_FALSE(form.refusal()) << "a zero-priced line may stand beside a priced one";
    form.reference = u"   "_s;
    EXPECT_EQ(form.payload(true).dump(),
              R"({"expense_date":"2024-03-05","items":[{"description":"Paper","quantity":1.5,)"
              R"("unit_amount":0.0},{"description":"Ink","quantity":1.0,"unit_amount":4.0}],)"
              R"("submit":true})");
    EXPECT_EQ(form.subtotalCents(), 400);
}

TEST_F(ExpenseEditorSaveTest, TypedFiguresAreSentAsTypedOrRefusedBesideTheirField)
{
    struct Case {
        const char *quantity;
        const char *unit;
        // The first line's figures in the create's body; empty when the line is refused.
        const char *sent;
        const char *quantityError;
        const char *unitError;
    };
    const Case cases[] = {
        {"1.2345", "12.995", R"("quantity":1.2345,"unit_amount":12.995)", nullptr, nullptr},
        {"12,5", "2,75", R"("quantity":12.5,"unit_amount":2.75)", nullptr, nullptr},
        {"", "", R"("quantity":0.0,"unit_amount":0.0)", nullptr, nullptr},
        {"0.000001", "999999999.999999", R"("quantity":1e-06,"unit_amount":999999999.999999)",
         nullptr, nullptr},
        {"abc", "4", "", "Enter a number.", nullptr},
        {"1.234,50", "4", "", "Enter a number.", nullptr},
        {"-2", "4", "", "Enter 0 or more.", nullptr},
        {"1", "-3", "", nullptr, "Enter 0 or more."},
        {"1.1234567", "4", "", "Use at most 6 decimals.", nullptr},
        {"1", "1e3", "", nullptr, "Enter a number."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " x " + c.unit);
        backend.clearRequests();
        ExpenseEditorForm form(demoToday());
        // Another line is priced, so the bill as a whole passes its check.
        form.lines = {expenseEditorLine("Printer paper", c.quantity, c.unit),
                      expenseEditorLine("Ink", "1", "4")};
        const ExpenseEditorLine &line = form.lines[0];
        EXPECT_EQ(line.quantityError(), c.quantityError
                                            ? std::optional(QString::fromUtf8(c.quantityError))
                                            : std::nullopt);
        EXPECT_EQ(line.unitAmountError(),
                  c.unitError ? std::optional(QString::fromUtf8(c.unitError)) : std::nullopt);
        if (!*c.sent) {
            EXPECT_EQ(form.linesWithRefusedAmounts(), QList<int>{0});
            EXPECT_EQ(line.lineTotalCents(), 0);
            continue;
        }
        ASSERT_TRUE(form.linesWithRefusedAmounts().isEmpty());
        ASSERT_FALSE(form.refusal());
        const ExpenseSaveOutcome saved = await(
            saveExpense(container, std::nullopt, form.payload(false), false, form.createKey()));
        ASSERT_TRUE(saved.id) << saved.message.toStdString();
        const QList<RecordedRequest> creates = backend.requests("POST", u"/api/v1/expenses"_s);
        ASSERT_EQ(creates.size(), 1);
        const std::string items = creates[0].json()["items"][0].dump();
        EXPECT_NE(items.find(c.sent), std::string::npos) << items;
    }
}

TEST(ExpenseEditorFormTest, ALongerLineIsTotalledExactlyAndShownToTheCent)
{
    ExpenseEditorForm form(demoToday());
    form.lines = {expenseEditorLine("Paper", "1.2345", "12.995"),
                  expenseEditorLine("Ink", "3", "0.005")};
    // 16.0423275 and 0.015: shown as 16.04 and 0.02, added uncut to 16.0573275.
    EXPECT_EQ(form.lines[0].lineTotalCents(), 1604);
    EXPECT_EQ(form.lines[1].lineTotalCents(), 2);
    EXPECT_EQ(form.subtotalCents(), 1606);

    ExpenseEditorForm edit(demoToday());
    edit.seed(ExpenseModel::fromJson(
        {{"id", "exp-7"},
         {"items", {{{"description", "Paper"}, {"quantity", 1.2345}, {"unit_amount", 12.995}}}}}));
    EXPECT_EQ(edit.lines[0].quantity, u"1.2345"_s);
    EXPECT_EQ(edit.lines[0].unitAmount, u"12.995"_s) << "every decimal the bill holds";
    EXPECT_NE(
        edit.payload(false)["items"][0].dump().find(R"("quantity":1.2345,"unit_amount":12.995)"),
        std::string::npos);
}

TEST_F(ExpenseEditorSaveTest, SaveAndSubmitCreatesOnceAndAnEditUpdatesThenSubmits)
{
    const ExpenseEditorForm form = filled();
    const ExpenseSaveOutcome created =
        await(saveExpense(container, std::nullopt, form.payload(true), true, form.createKey()));
    ASSERT_TRUE(created.id) << created.message.toStdString();
    ASSERT_EQ(backend.count("POST", u"/api/v1/expenses"_s), 1);
    EXPECT_EQ(backend.count("POST", u"/api/v1/expenses/:id/submit"_s), 0)
        << "the create carries the submit";
    auto repository = container.read(expensesRepositoryProvider);
    const ExpenseModel bill = await(repository->getExpense(*created.id));
    EXPECT_TRUE(bill.hasStatus(ExpenseStatus::pendingApproval));
    ASSERT_EQ(bill.items().size(), 1);
    EXPECT_EQ(bill.items()[0].quantityMilli(), 1500);

    const ExpenseModel draft =
        await(repository->listExpenses(1, {.status = ExpenseStatus::draft})).data().value(0);
    ExpenseEditorForm edit(demoToday());
    edit.seed(await(repository->getExpense(draft.id())));
    edit.dueDate.reset();
    const ExpenseSaveOutcome edited =
        await(saveExpense(container, draft.id(), edit.payload(false), true, edit.createKey()));
    ASSERT_EQ(edited.id, draft.id());
    const QList<RecordedRequest> puts = backend.requests("PUT", u"/api/v1/expenses/:id"_s);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_FALSE(puts[0].json().contains("due_date")) << "a cleared due date is left out";
    EXPECT_FALSE(puts[0].json().contains("submit"));
    EXPECT_EQ(backend.lastRequest().path, u"/api/v1/expenses/"_s + draft.id() + u"/submit"_s);
}

TEST_F(ExpenseEditorSaveTest, AnEditSavedWhoseSubmitIsRefusedSaysBothApart)
{
    auto repository = container.read(expensesRepositoryProvider);
    const ExpenseModel pending =
        await(repository->listExpenses(1, {.status = ExpenseStatus::pendingApproval}))
            .data()
            .value(0);
    ASSERT_FALSE(pending.id().isEmpty());
    ExpenseEditorForm edit(demoToday());
    edit.seed(await(repository->getExpense(pending.id())));
    edit.reference = u"INV-EDITED"_s;
    const ExpenseSaveOutcome outcome =
        await(saveExpense(container, pending.id(), edit.payload(false), true, edit.createKey()));
    EXPECT_EQ(outcome.id, pending.id()) << "the update went through";
    EXPECT_EQ(outcome.message,
              u"Changes saved, but the submit failed: Only drafts can be submitted."_s);
    EXPECT_EQ(backend.requests("PUT", u"/api/v1/expenses/:id"_s).size(), 1);
    EXPECT_EQ(backend.requests("POST", u"/api/v1/expenses/:id/submit"_s).size(), 1);
    EXPECT_EQ(await(repository->getExpense(pending.id())).reference(), u"INV-EDITED"_s);
}

TEST_F(ExpenseEditorSaveTest, ACreateSavedAgainAfterAFailureMakesOneBill)
{
    int tries = 0;
    backend.onFilter(
        "POST", u"/api/v1/expenses"_s,
        [&tries](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            // The server kept the first bill, but its answer was lost.
            const FakeResponse answer = next();
            return ++tries == 1 ? FakeResponse::json(503, Json{{"message", "Busy"}}) : answer;
        });
    const ExpenseEditorForm form = filled();
    const ExpenseSaveOutcome failed =
        await(saveExpense(container, std::nullopt, form.payload(false), false, form.createKey()));
    EXPECT_FALSE(failed.id);
    EXPECT_TRUE(failed.message.startsWith(u"Save failed: "_s));
    const ExpenseSaveOutcome again =
        await(saveExpense(container, std::nullopt, form.payload(false), false, form.createKey()));
    ASSERT_TRUE(again.id);
    const QList<RecordedRequest> creates = backend.requests("POST", u"/api/v1/expenses"_s);
    ASSERT_EQ(creates.size(), 2);
    EXPECT_FALSE(creates[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(creates[1].header("idempotency-key"), creates[0].header("idempotency-key"));
    auto repository = container.read(expensesRepositoryProvider);
    const auto drafts = await(repository->listExpenses(1, {.search = u"Island"_s}));
    int made = 0;
    for (const ExpenseModel &bill : drafts.data())
        made += bill.reference() ? 0 : 1;
    EXPECT_EQ(made, 1) << "one bill made";
}

TEST(ExpenseRecurringFormTest, AScheduleOpensWithItsAmountAndDaysAndSendsThemAsShown)
{
    ScopedTimeZone zone("Pacific/Honolulu");
    const RecurringExpenseModel schedule =
        RecurringExpenseModel::fromJson({{"id", "rec-9"},
                                         {"name", "Rent"},
                                         {"amount", 1500},
                                         {"currency_code", ""},
                                         {"start_date", "2026-12-20T02:00:00Z"},
                                         {"is_active", false}});
    const ExpenseRecurringForm form(schedule, demoToday());
    EXPECT_EQ(form.start().amount, u"1500.00"_s);
    EXPECT_EQ(form.start().startDate, QDate(2026, 12, 19)) << "the local day of a moment";
    const auto sent = form.payload(form.start(), u"USD"_s);
    ASSERT_TRUE(std::holds_alternative<Json>(sent));
    EXPECT_EQ(fieldOf(std::get<Json>(sent), "start_date"), "2026-12-19");
    EXPECT_EQ(fieldOf(std::get<Json>(sent), "currency_code"), "USD")
        << "an empty code is the store's";
    EXPECT_EQ(expenseRecurringSubtitle(schedule, u"USD"_s),
              QString::fromUtf8("$1,500.00 \u00b7 Monthly \u00b7 paused"));
}

TEST(ExpenseRecurringFormTest, TheAmountReadsToTheCentAsTypedOrSaysWhyNot)
{
    const ExpenseRecurringForm form(std::nullopt, demoToday());
    struct Case {
        const char *typed;
        std::optional<double> sent;
        QString refusal;
    };
    const Case cases[] = {
        {"7,5", 7.5, {}},
        {" 12.99 ", 12.99, {}},
        {"1500", 1500.0, {}},
        {"12.995", std::nullopt, u"Use at most 2 decimals."_s},
        {"0", std::nullopt, u"Enter a valid amount"_s},
        {"0.00", std::nullopt, u"Enter a valid amount"_s},
        {",", std::nullopt, u"Enter a number."_s},
        {"1,234.50", std::nullopt, u"Enter a number."_s},
        {"", std::nullopt, u"Enter a number."_s},
    };
    ExpenseRecurringForm::Entries typed = form.start();
    typed.name = u"Rent"_s;
    for (const Case &c : cases) {
        typed.amount = QString::fromLatin1(c.typed);
        const auto sent = form.payload(typed, u"USD"_s);
        if (c.sent) {
            ASSERT_TRUE(std::holds_alternative<Json>(sent)) << c.typed;
            EXPECT_EQ(fieldOf(std::get<Json>(sent), "amount"), *c.sent) << c.typed;
        } else {
            ASSERT_TRUE(std::holds_alternative<QString>(sent)) << c.typed;
            EXPECT_EQ(std::get<QString>(sent), c.refusal) << c.typed;
        }
    }
}

TEST_F(ExpenseEditorSaveTest, ABillForANewVendorCarriesThatVendorAndNoneMeansNone)
{
    auto repository = container.read(expensesRepositoryProvider);
    const VendorModel vendor =
        await(repository->createVendor(Json{{"name", "Fresh Start Traders"}, {"is_active", true}}));
    ExpenseEditorForm form = filled();
    form.vendorId = vendor.id();
    const ExpenseSaveOutcome created =
        await(saveExpense(container, std::nullopt, form.payload(true), true, form.createKey()));
    ASSERT_TRUE(created.id);
    const ExpenseModel bill = await(repository->getExpense(*created.id));
    EXPECT_EQ(bill.vendorId(), vendor.id());
    EXPECT_EQ(bill.vendorName(), u"Fresh Start Traders"_s);

    ExpenseEditorForm edit(demoToday());
    edit.seed(bill);
    edit.vendorId.reset();
    await(saveExpense(container, bill.id(), edit.payload(false), false, edit.createKey()));
    EXPECT_FALSE(await(repository->getExpense(bill.id())).vendorName()) << "no vendor is none";
}

TEST_F(ExpenseEditorSaveTest, ASettingsCreateKeepsItsKeyAcrossALostAnswerAndRenewsItAfterARefusal)
{
    using Save = QCoro::Task<ExpenseSettingOutcome> (*)(ProviderContainer &, std::optional<QString>,
                                                        Json, std::shared_ptr<EditorWriteKey>);
    struct Case {
        QString route;
        Save save;
        Json body;
        const char *refused;
    };
    const Case cases[] = {
        {u"/api/v1/vendors"_s, saveExpenseVendor, Json{{"name", "Reef"}, {"is_active", true}},
         "email"},
        {u"/api/v1/expense-categories"_s, saveExpenseCategory,
         Json{{"name", "Fuel"}, {"type", "operating"}, {"is_active", true}}, "code"},
        {u"/api/v1/recurring-expenses"_s, saveExpenseRecurring,
         Json{{"name", "Rent"}, {"amount", 15.5}, {"frequency", "monthly"}, {"is_active", true}},
         "amount"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.route.toStdString());
        int tries = 0;
        backend.onFilter(
            "POST", c.route,
            [&tries, &c](const RecordedRequest &, const RouteParams &,
                         const FakeBackend::Next &next) {
                ++tries;
                if (tries == 2) {
                    return FakeResponse::json(422,
                                              Json{{"message", "The given data was invalid."},
                                                   {"errors", {{c.refused, {"Not like that."}}}}});
                }
                // The first create is kept but its answer is lost.
                const FakeResponse answer = next();
                return tries == 1 ? FakeResponse::json(503, Json{{"message", "Busy"}}) : answer;
            });
        const auto key = std::make_shared<EditorWriteKey>();
        const ExpenseSettingOutcome lost = await(c.save(container, std::nullopt, c.body, key));
        EXPECT_FALSE(lost.succeeded);
        EXPECT_TRUE(lost.fieldMessages.isEmpty());
        const ExpenseSettingOutcome refused = await(c.save(container, std::nullopt, c.body, key));
        EXPECT_FALSE(refused.succeeded);
        EXPECT_EQ(refused.message, u"Save failed: The given data was invalid."_s);
        EXPECT_EQ(refused.fieldMessages,
                  (QList<FieldMessage>{{QString::fromLatin1(c.refused), u"Not like that."_s}}));
        Json edited = c.body;
        edited["notes"] = "edited";
        const ExpenseSettingOutcome saved = await(c.save(container, std::nullopt, edited, key));
        EXPECT_TRUE(saved.succeeded);
        const QList<RecordedRequest> creates = backend.requests("POST", c.route);
        ASSERT_EQ(creates.size(), 3);
        EXPECT_FALSE(creates[0].header("idempotency-key").isEmpty());
        EXPECT_EQ(creates[1].header("idempotency-key"), creates[0].header("idempotency-key"))
            << "the retry after the lost answer is the same write";
        EXPECT_NE(creates[2].header("idempotency-key"), creates[1].header("idempotency-key"))
            << "the edited body after a refusal is a new write";
    }
}
