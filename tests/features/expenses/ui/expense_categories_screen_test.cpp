// The expense categories offscreen against the demo categories on loopback: the type chips
// (the chosen one reloads), a row's subtitle, a new category's exact body under one key per
// sheet opening with the list and the editors' choices read again, a blank name refused, the
// delete after its question, and a reader without the write right who only looks.

#include "features/expenses/ui/expense_categories_screen.h"

#include "features/expenses/ui/expense_setting_screen_fixture.h"

#include "features/expenses/state/expenses_provider.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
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

const QString kCategoriesRoute = u"/api/v1/expense-categories"_s;

class ExpenseCategoriesScreenTest : public ExpenseSettingScreenFixture<ExpenseCategoriesScreen> {
protected:
    bool listSettled() override { return !container.read(expenseCategoriesListProvider).isLoading; }
    QStringList rowTexts(int row, const char *name)
    {
        QStringList texts;
        for (QLabel *label :
             screen->rows().at(row)->findChildren<QLabel *>(QString::fromLatin1(name)))
            texts << label->text();
        return texts;
    }
    int rowNamed(const QString &name)
    {
        for (int i = 0; i < screen->rows().size(); ++i) {
            if (rowTexts(i, "expenseCategoryRowName").value(0) == name)
                return i;
        }
        return -1;
    }
    template<typename T> T *shown()
    {
        T *found = nullptr;
        waitUntil([&] { return (found = shownTopLevel<T>()) != nullptr; }, 3s);
        return found;
    }
};

} // namespace

TEST_F(ExpenseCategoriesScreenTest, TypeChipsFilterAndTheChosenOneReloads)
{
    show();
    ASSERT_EQ(screen->typeChips().size(), 7);
    EXPECT_TRUE(screen->typeChips()[0]->isChecked()) << "All";
    EXPECT_EQ(screen->rows().size(), 20);
    const int gst = rowNamed(u"GST payable"_s);
    ASSERT_GE(gst, 0);
    EXPECT_EQ(rowTexts(gst, "expenseCategoryRowSubtitle").value(0),
              QString::fromUtf8("Tax \u00b7 6103 \u00b7 inactive"));
    saveSnapshot(screen.get(), u"expense_categories"_s);

    QPushButton *tax = screen->typeChips()[4];
    ASSERT_EQ(tax->text(), u"Tax"_s);
    tax->click();
    settle();
    EXPECT_EQ(retail.lastRequest().rawQuery, "type=tax&per_page=200&page=1");
    EXPECT_TRUE(tax->isChecked());
    EXPECT_FALSE(screen->typeChips()[0]->isChecked());
    const int before = retail.count("GET", kCategoriesRoute);
    tax->click();
    settle();
    EXPECT_EQ(retail.count("GET", kCategoriesRoute), before + 1) << "the chosen chip reloads";
    EXPECT_TRUE(tax->isChecked());
}

TEST_F(ExpenseCategoriesScreenTest, ANewCategorySendsOnlyWhatIsSetUnderOneKey)
{
    container.read(allExpenseCategoriesProvider);
    show();
    screen->newButton()->click();
    ExpenseCategorySheet *sheet = shown<ExpenseCategorySheet>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->titleLabel()->text(), u"New category"_s);
    sheet->saveButton()->click();
    drainEvents();
    EXPECT_TRUE(sheet->nameRequired()->isVisibleTo(sheet)) << "a blank name";
    EXPECT_EQ(retail.count("POST", kCategoriesRoute), 0);

    int tries = 0;
    retail.onFilter(
        "POST", kCategoriesRoute,
        [&tries](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            const FakeResponse answer = next();
            return ++tries == 1 ? FakeResponse::json(503, Json{{"message", "Busy"}}) : answer;
        });
    sheet->nameField()->setText(u" Fuel "_s);
    sheet->codeField()->setText(u"  "_s);
    sheet->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(sheet).startsWith(u"Save failed: "_s);
    }));
    const int reads = retail.count("GET", kCategoriesRoute);
    std::optional<int> result;
    QObject::connect(sheet, &QDialog::finished, [&result](int code) { result = code; });
    sheet->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return result.has_value();
    }));
    EXPECT_EQ(result, QDialog::Accepted);
    const QList<RecordedRequest> creates = retail.requests("POST", kCategoriesRoute);
    ASSERT_EQ(creates.size(), 2);
    EXPECT_EQ(creates[1].body, R"({"name":"Fuel","type":"operating","is_active":true})");
    EXPECT_FALSE(creates[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(creates[1].header("idempotency-key"), creates[0].header("idempotency-key"));
    settle();
    EXPECT_GT(retail.count("GET", kCategoriesRoute), reads) << "the list and the choices read";
    EXPECT_EQ(screen->rows().size(), 21) << "one category made";
}

TEST_F(ExpenseCategoriesScreenTest, ADeleteAsksFirstAndSaysSo)
{
    show();
    const int repairs = rowNamed(u"Repairs"_s);
    ASSERT_GE(repairs, 0);
    screen->deleteRow(repairs);
    ConfirmDialog *question = shown<ConfirmDialog>();
    ASSERT_TRUE(question);
    EXPECT_TRUE(shownTexts(question).contains(u"Delete Repairs?"_s));
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(screen.get()) == u"Category deleted"_s;
    }));
    settle();
    EXPECT_EQ(rowNamed(u"Repairs"_s), -1);
}

TEST_F(ExpenseCategoriesScreenTest, AReaderWithoutTheWriteRightOnlyLooks)
{
    signIn({u"expense_categories:read"_s}, "cashier");
    show();
    EXPECT_FALSE(screen->newButton()->isVisible());
    EXPECT_FALSE(screen->rowMenu(0));
    screen->tapRow(0);
    drainEvents();
    EXPECT_FALSE(shownTopLevel<ExpenseCategorySheet>());
}
