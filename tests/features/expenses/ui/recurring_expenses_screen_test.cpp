// The recurring schedules offscreen against the demo schedules on loopback: a row's subtitle
// (paused at its end), the active filter, a new schedule's amount typed with a comma, its
// start day and untouched currency under one key per sheet opening, an amount of 0.00 or one
// past the cent refused beside its field, an edited schedule's amount and end day, the delete
// after its question, and a reader who only looks.

#include "features/expenses/ui/recurring_expenses_screen.h"

#include "features/expenses/ui/expense_setting_screen_fixture.h"

#include "features/expenses/state/expenses_provider.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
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

const QString kRecurringRoute = u"/api/v1/recurring-expenses"_s;

class RecurringExpensesScreenTest : public ExpenseSettingScreenFixture<RecurringExpensesScreen> {
protected:
    RecurringExpensesScreenTest() { signIn({}, "owner", u"mvr"_s); }
    bool listSettled() override
    {
        return !container.read(recurringExpensesListProvider).isLoading &&
               container.notifier(recurringExpensesListProvider)->tasks().isIdle();
    }
    int rowTitled(const QString &title)
    {
        for (int i = 0; i < screen->rows().size(); ++i) {
            if (screen->rowTexts(i).value(0) == title)
                return i;
        }
        return -1;
    }
    RecurringEditorSheet *sheet()
    {
        RecurringEditorSheet *found = nullptr;
        waitUntil([&] { return (found = shownTopLevel<RecurringEditorSheet>()) != nullptr; }, 3s);
        return found;
    }
    QStringList choices(QComboBox *box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    std::optional<int> saveAndWait(RecurringEditorSheet *editor)
    {
        std::optional<int> result;
        QObject::connect(editor, &QDialog::finished, [&result](int code) { result = code; });
        editor->saveButton()->click();
        waitUntil([&] {
            drainEvents();
            return result.has_value();
        });
        return result;
    }
};

} // namespace

TEST_F(RecurringExpensesScreenTest, RowsTellAmountFrequencyVendorNextRunAndPause)
{
    show();
    EXPECT_EQ(screen->rows().size(), 12);
    const QString dot = QString::fromUtf8(" \u00b7 ");
    const int cleaning = rowTitled(u"Cleaning"_s);
    ASSERT_GE(cleaning, 0);
    EXPECT_TRUE(screen->rowTexts(cleaning).value(1).endsWith(dot + u"paused"_s));
    const int software = rowTitled(u"POS software"_s);
    ASSERT_GE(software, 0);
    EXPECT_TRUE(screen->rowTexts(software).value(1).startsWith(QString::fromUtf8("\u20ac1,000.00") +
                                                               dot + u"Monthly"_s));
    saveSnapshot(screen.get(), u"recurring_expenses"_s);

    screen->activeFilterButton()->click();
    settle();
    EXPECT_EQ(retail.lastRequest().rawQuery, "active_only=1&per_page=200&page=1");
    EXPECT_EQ(screen->activeFilterButton()->toolTip(), u"Show inactive"_s);
    EXPECT_EQ(rowTitled(u"Cleaning"_s), -1);
}

TEST_F(RecurringExpensesScreenTest,
       ANewScheduleSendsTheCommaAmountTheDayAndTheStoresCodeUnderOneKey)
{
    show();
    screen->newButton()->click();
    RecurringEditorSheet *editor = sheet();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->titleLabel()->text(), u"New recurring expense"_s);
    EXPECT_EQ(
        choices(editor->currencyField()),
        (QStringList{u"MVR (store default)"_s, u"USD"_s, u"EUR"_s, u"INR"_s, u"LKR"_s, u"CNY"_s}));
    EXPECT_EQ(editor->endField()->text(), u"No end date"_s);
    editor->nameField()->setText(u"Generator fuel"_s);
    auto *amountError = editor->findChild<QLabel *>(u"recurringAmountError"_s);
    ASSERT_TRUE(amountError);
    for (const auto &[typed, message] : {std::pair{u"0.00"_s, u"Enter a valid amount"_s},
                                         std::pair{u"12.995"_s, u"Use at most 2 decimals."_s}}) {
        editor->amountField()->setText(typed);
        editor->saveButton()->click();
        drainEvents();
        EXPECT_TRUE(amountError->isVisibleTo(editor)) << typed.toStdString();
        EXPECT_EQ(amountError->text(), message) << "beside the amount";
    }
    EXPECT_EQ(retail.count("POST", kRecurringRoute), 0) << "nothing refused is sent";

    int tries = 0;
    retail.onFilter(
        "POST", kRecurringRoute,
        [&tries](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            const FakeResponse answer = next();
            return ++tries == 1 ? FakeResponse::json(503, Json{{"message", "Busy"}}) : answer;
        });
    editor->amountField()->setText(u"7,5"_s);
    editor->setStartDate(QDate(2027, 1, 5));
    editor->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(editor).startsWith(u"Save failed: "_s);
    }));
    EXPECT_EQ(saveAndWait(editor), QDialog::Accepted);
    const QList<RecordedRequest> creates = retail.requests("POST", kRecurringRoute);
    ASSERT_EQ(creates.size(), 2);
    EXPECT_EQ(
        creates[1].body,
        R"({"name":"Generator fuel","amount":7.5,"currency_code":"mvr","frequency":"monthly",)"
        R"("start_date":"2027-01-05","is_active":true})")
        << "the store's code as stored";
    EXPECT_EQ(creates[1].header("idempotency-key"), creates[0].header("idempotency-key"));
    EXPECT_FALSE(creates[0].header("idempotency-key").isEmpty());
    settle();
    EXPECT_EQ(screen->rows().size(), 13) << "one schedule made";
}

TEST_F(RecurringExpensesScreenTest, AnEditedScheduleOpensWithItsAmountAndLeavesAClearedEndOut)
{
    show();
    const int rent = rowTitled(u"Shop rent"_s);
    ASSERT_GE(rent, 0);
    screen->editRow(rent);
    RecurringEditorSheet *editor = sheet();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->titleLabel()->text(), u"Edit schedule"_s);
    EXPECT_EQ(editor->amountField()->text(), u"15000.00"_s);
    editor->setEndDate(QDate(2027, 6, 30));
    EXPECT_EQ(editor->endField()->text(), u"Jun 30, 2027"_s);
    editor->clearEndButton()->click();
    EXPECT_EQ(editor->endField()->text(), u"No end date"_s);
    editor->vendorField()->setCurrentIndex(0);
    saveSnapshot(editor->panel(), u"recurring_expenses_editor"_s);
    EXPECT_EQ(saveAndWait(editor), QDialog::Accepted);
    const Json sent = retail.requests("PUT", kRecurringRoute + u"/:id"_s).value(0).json();
    EXPECT_FALSE(sent.contains("end_date"));
    EXPECT_FALSE(sent.contains("vendor_id")) << "\u2014 None \u2014 sends no vendor";
    EXPECT_EQ(sent.value("amount", 0.0), 15000.0);
}

TEST_F(RecurringExpensesScreenTest, ADeleteAsksFirstAndSaysSo)
{
    show();
    const int water = rowTitled(u"Water"_s);
    ASSERT_GE(water, 0);
    screen->deleteRow(water);
    ConfirmDialog *question = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    EXPECT_TRUE(shownTexts(question).contains(u"Delete Water?"_s));
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(screen.get()) == u"Schedule deleted"_s;
    }));
    settle();
    EXPECT_EQ(rowTitled(u"Water"_s), -1);
}

TEST_F(RecurringExpensesScreenTest, AReaderWithoutTheWriteRightOnlyLooks)
{
    signIn({}, "cashier", std::nullopt);
    show();
    EXPECT_FALSE(screen->newButton()->isVisible());
    EXPECT_FALSE(screen->rowMenu(0));
    screen->tapRow(0);
    drainEvents();
    EXPECT_FALSE(shownTopLevel<RecurringEditorSheet>());
}
