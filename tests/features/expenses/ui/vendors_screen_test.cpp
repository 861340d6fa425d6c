// The vendors offscreen against the demo vendors on loopback: searches that overlap showing
// only the newest term's rows (answers held back on the fake clock), the active filter, a
// row's initial and subtitle, a name-only vendor's exact body under one key per sheet opening,
// a blank legal name refused, a 422's messages beside their fields with the sheet kept open and
// the edited vendor sent as a new write, the delete after its question, and a reader who only
// looks.

#include "features/expenses/ui/vendors_screen.h"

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

const QString kVendorsRoute = u"/api/v1/vendors"_s;

class VendorsScreenTest : public ExpenseSettingScreenFixture<VendorsScreen> {
protected:
    bool listSettled() override
    {
        return !container.read(vendorsListProvider).isLoading &&
               container.notifier(vendorsListProvider)->tasks().isIdle();
    }
    QStringList titles()
    {
        QStringList out;
        for (int i = 0; i < screen->rows().size(); ++i)
            out << screen->rowTexts(i).value(1);
        return out;
    }
    int rowTitled(const QString &title) { return int(titles().indexOf(title)); }
    template<typename T> T *shown()
    {
        T *found = nullptr;
        waitUntil([&] { return (found = shownTopLevel<T>()) != nullptr; }, 3s);
        return found;
    }
};

} // namespace

TEST_F(VendorsScreenTest, OverlappingSearchesShowOnlyTheNewestTermsRows)
{
    show();
    EXPECT_EQ(screen->rows().size(), 40) << "all vendors, active or not";
    saveSnapshot(screen.get(), u"vendors_screen"_s);
    // The older the term, the later its answer.
    retail.onFilter(
        "GET", kVendorsRoute,
        [](const RecordedRequest &request, const RouteParams &, const FakeBackend::Next &next) {
            const qsizetype length = request.queryValue(u"search"_s).size();
            return next().withDelay(std::chrono::seconds(3 - length));
        });
    QTest::keyClicks(screen->searchField(), u"Alp"_s);
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return retail.pendingResponses() == 2 && titles().size() == 2;
    }));
    EXPECT_EQ(titles(), (QStringList{u"Alpha Traders"_s, u"Alpine Foods"_s}));
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 0; }));
    settle();
    EXPECT_EQ(titles(), (QStringList{u"Alpha Traders"_s, u"Alpine Foods"_s}))
        << "the older terms' answers came last and changed nothing";
    EXPECT_EQ(retail.lastRequest().queryValue(u"search"_s), u"Alp"_s);

    screen->clearSearchAction()->trigger();
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    clock.advance(3s);
    settle();
    EXPECT_EQ(screen->rows().size(), 40) << "the cleared search is none";
}

TEST_F(VendorsScreenTest, TheActiveFilterAndTheRowsTexts)
{
    show();
    const int hulhu = rowTitled(u"Island Power"_s);
    ASSERT_GE(hulhu, 0) << "the display name is the label";
    const int cleaning = rowTitled(u"Blue Lagoon Cleaning"_s);
    ASSERT_GE(cleaning, 0);
    EXPECT_EQ(screen->rowTexts(cleaning).value(0), u"B"_s);
    EXPECT_TRUE(screen->rowTexts(cleaning).value(2).endsWith(u"inactive"_s));
    EXPECT_EQ(screen->activeFilterButton()->toolTip(), u"Active only"_s);
    screen->activeFilterButton()->click();
    settle();
    EXPECT_EQ(retail.lastRequest().rawQuery, "active_only=1&per_page=200&page=1");
    EXPECT_EQ(screen->activeFilterButton()->toolTip(), u"Show inactive"_s);
    EXPECT_EQ(rowTitled(u"Blue Lagoon Cleaning"_s), -1);
}

TEST_F(VendorsScreenTest, ANameOnlyVendorSendsItsNameAndActiveUnderOneKey)
{
    show();
    screen->newButton()->click();
    VendorEditorSheet *sheet = shown<VendorEditorSheet>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->titleLabel()->text(), u"New vendor"_s);
    sheet->nameField()->setText(u"   "_s);
    sheet->saveButton()->click();
    drainEvents();
    EXPECT_TRUE(sheet->nameRequired()->isVisibleTo(sheet));
    EXPECT_EQ(retail.count("POST", kVendorsRoute), 0);

    int tries = 0;
    retail.onFilter(
        "POST", kVendorsRoute,
        [&tries](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            const FakeResponse answer = next();
            return ++tries == 1 ? FakeResponse::json(503, Json{{"message", "Busy"}}) : answer;
        });
    sheet->nameField()->setText(u" X "_s);
    sheet->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(sheet).startsWith(u"Save failed: "_s);
    }));
    std::optional<int> result;
    QObject::connect(sheet, &QDialog::finished, [&result](int code) { result = code; });
    sheet->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return result.has_value();
    }));
    const QList<RecordedRequest> creates = retail.requests("POST", kVendorsRoute);
    ASSERT_EQ(creates.size(), 2);
    EXPECT_EQ(creates[1].body, R"({"name":"X","is_active":true})");
    EXPECT_EQ(creates[1].header("idempotency-key"), creates[0].header("idempotency-key"));
    EXPECT_FALSE(creates[0].header("idempotency-key").isEmpty());
    settle();
    EXPECT_EQ(screen->rows().size(), 41) << "one vendor made";
}

TEST_F(VendorsScreenTest, ARefusalsMessagesStandBesideTheirFieldsAndTheSheetStays)
{
    show();
    screen->newButton()->click();
    VendorEditorSheet *sheet = shown<VendorEditorSheet>();
    ASSERT_TRUE(sheet);
    std::optional<int> result;
    QObject::connect(sheet, &QDialog::finished, [&result](int code) { result = code; });
    int tries = 0;
    retail.onFilter(
        "POST", kVendorsRoute,
        [&tries](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if (++tries > 1)
                return next();
            return FakeResponse::json(
                422, Json{{"message", "The given data was invalid."},
                          {"errors",
                           {{"email", {"The email must be a valid email address."}},
                            {"tax_number", {"The tax number has already been taken."}}}}});
        });
    QTest::keyClicks(sheet->nameField(), u"Reef Supplies"_s);
    QTest::keyClicks(sheet->emailField(), u"reef@"_s);
    QTest::keyClicks(sheet->taxNumberField(), u"TIN-1"_s);
    sheet->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return !sheet->isSaving() && retail.count("POST", kVendorsRoute) == 1;
    }));
    EXPECT_FALSE(result) << "the sheet stays open";
    EXPECT_EQ(shownSnack(sheet), u"Save failed: The given data was invalid."_s);
    auto *emailError = sheet->findChild<QLabel *>(u"vendorEmailError"_s);
    auto *taxError = sheet->findChild<QLabel *>(u"vendorTaxNumberError"_s);
    ASSERT_TRUE(emailError);
    ASSERT_TRUE(taxError);
    EXPECT_TRUE(emailError->isVisibleTo(sheet));
    EXPECT_EQ(emailError->text(), u"The email must be a valid email address."_s);
    EXPECT_EQ(taxError->text(), u"The tax number has already been taken."_s);
    EXPECT_FALSE(sheet->nameRequired()->isVisibleTo(sheet)) << "the name was not refused";
    EXPECT_EQ(sheet->emailField()->text(), u"reef@"_s) << "what was typed stays";
    EXPECT_TRUE(sheet->saveButton()->isEnabled());

    QTest::keyClicks(sheet->emailField(), u"reef.mv"_s);
    EXPECT_FALSE(emailError->isVisibleTo(sheet)) << "an edit takes its message away";
    EXPECT_TRUE(taxError->isVisibleTo(sheet)) << "the other field's stays";
    sheet->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return result.has_value();
    }));
    EXPECT_EQ(result, QDialog::Accepted);
    const QList<RecordedRequest> creates = retail.requests("POST", kVendorsRoute);
    ASSERT_EQ(creates.size(), 2);
    EXPECT_EQ(creates[1].json()["email"], Json("reef@reef.mv"));
    EXPECT_FALSE(creates[0].header("idempotency-key").isEmpty());
    EXPECT_NE(creates[1].header("idempotency-key"), creates[0].header("idempotency-key"))
        << "the edited vendor after a refusal is a new write";
}

TEST_F(VendorsScreenTest, ADeleteAsksUnderTheLabelAndSaysSo)
{
    show();
    const int row = rowTitled(u"Island Power"_s);
    ASSERT_GE(row, 0);
    screen->deleteRow(row);
    ConfirmDialog *question = shown<ConfirmDialog>();
    ASSERT_TRUE(question);
    EXPECT_TRUE(shownTexts(question).contains(u"Delete Island Power?"_s));
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(screen.get()) == u"Vendor deleted"_s;
    }));
    settle();
    EXPECT_EQ(rowTitled(u"Island Power"_s), -1);
}

TEST_F(VendorsScreenTest, AReaderWithoutTheWriteRightOnlyLooks)
{
    signIn({u"vendors:read"_s}, "cashier");
    show();
    EXPECT_FALSE(screen->newButton()->isVisible());
    EXPECT_FALSE(screen->rowMenu(0));
    screen->tapRow(0);
    drainEvents();
    EXPECT_FALSE(shownTopLevel<VendorEditorSheet>());
}
