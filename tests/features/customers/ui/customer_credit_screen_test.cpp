// The customer credit screen offscreen against the demo backend: the account's figures and bar,
// the no-account notice, the repayment dialog's checks and its one key per repayment (kept
// across an uncertain outcome and a retry, and across leaving the screen), the right that
// offers repayments, and the statement sheet with its PDF.

#include "features/customers/ui/customer_credit_screen.h"

#include "foundation/theme/app_theme.h"

#include "features/auth/state/auth_provider.h"
#include "features/navigation/state/router_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/format/formatting.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/manual_animation_driver.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/page_state_view.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kCreditScreenSummary = QStringLiteral("/api/v1/customers/:id/credit");
const QString kCreditScreenRepayments = QStringLiteral("/api/v1/customers/:id/credit-repayments");
const QString kCreditScreenStatement = QStringLiteral("/api/v1/customers/:id/credit/statement");

// The statement as data, or as PDF bytes when asked for them.
FakeBackend::Handler creditScreenStatement(Json data)
{
    return [data](const RecordedRequest &request, const RouteParams &) {
        if (request.queryValue("format") == QLatin1String("pdf"))
            return FakeResponse::raw(200, "%PDF-1.4 statement", "application/pdf");
        return FakeResponse::json(200, Json{{"data", data}});
    };
}

Json creditScreenSummary(double limit, double used)
{
    return Json{{"data",
                 {{"credit_limit", limit},
                  {"credit_used", used},
                  {"available_credit", limit - used},
                  {"on_credit_orders", Json::array()},
                  {"repayments", Json::array()}}}};
}

class CustomerCreditScreenTest : public SessionRestoreFixture {
protected:
    CustomerCreditScreenTest()
        : session(overrideAuth(container, retailStaffSession({"customers:write"})))
    {
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        registerDemoCustomerRoutes(retail);
    }
    void SetUp() override
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        auto connectivity = container.read(connectivityServiceProvider);
        ASSERT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
        window.resize(1100, 800);
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        for (QDialog *dialog : window.findChildren<QDialog *>())
            dialog->hide();
        delete screen;
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    CustomerCreditScreen *open(const QString &id = demo::customerId(1006))
    {
        screen = new CustomerCreditScreen(container, *container.read(routerProvider), id);
        shared.clear();
        screen->setShareForTests([this](QByteArray bytes, QString name) -> QCoro::Task<> {
            shared.append({name, bytes});
            co_return;
        });
        window.layout()->addWidget(screen);
        EXPECT_TRUE(waitLoaded());
        return screen;
    }
    bool waitLoaded()
    {
        return waitUntil([&] { return !screen->controller().isLoading(); });
    }
    CustomerCreditRepaymentDialog *dialog()
    {
        CustomerCreditRepaymentDialog *shown = screen->repaymentDialog();
        return shown && shown->isVisible() ? shown : nullptr;
    }
    void save(const QString &amount)
    {
        dialog()->amountField()->setText(amount);
        dialog()->saveButton()->click();
    }

    std::shared_ptr<TestAuthNotifier> session;
    QWidget window;
    QPointer<CustomerCreditScreen> screen;
    ManualAnimationDriver animations;
    QList<QPair<QString, QByteArray>> shared;

private:
    QString m_sheet;
    QPalette m_palette;
};

TEST_F(CustomerCreditScreenTest, TheAccountShowsItsFiguresOrdersAndRepaymentsWithTheRightToRepay)
{
    open();
    EXPECT_EQ(screen->titleLabel()->text(), "Ibrahim Moosa");
    EXPECT_EQ(screen->body()->state(), PageState::list);
    const QStringList texts = shownTexts(screen);
    for (const char *text :
         {"Credit Account", "MVR 300.00", "MVR 45.00", "MVR 255.00", "15.0% of limit used",
          "Outstanding Orders", "1031", "MVR 30.00", "1038", "Repayment History", "MVR 50.00"})
        EXPECT_TRUE(texts.contains(text)) << text;
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString &t) {
        return t.startsWith(QString::fromUtf8("Bank Transfer \u2022 Ref: BML-5521 \u2022 May 2"));
    }));
    EXPECT_EQ(screen->usageBarColor(), material::green700());
    EXPECT_EQ(screen->usageBar()->height(), 10);
    EXPECT_TRUE(screen->repaymentButton()->isVisible());
    EXPECT_EQ(screen->repaymentButton()->text(), "Record Repayment");
    ASSERT_EQ(screen->orderRepaymentButtons().size(), 2);
    EXPECT_EQ(screen->orderRepaymentButtons()[0]->toolTip(), "Record repayment for this order");
    EXPECT_TRUE(screen->statementButton()->isEnabled());
    EXPECT_FALSE(saveSnapshot(&window, QStringLiteral("customer_credit")).isEmpty());

    // A refresh fetches the summary only.
    screen->refreshButton()->click();
    EXPECT_FALSE(screen->refreshButton()->isEnabled());
    EXPECT_FALSE(screen->statementButton()->isEnabled());
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(retail.count("GET", QStringLiteral("/api/v1/customers/:id")), 1);
    EXPECT_EQ(retail.count("GET", kCreditScreenSummary), 2);

    // Without "customers:write" nothing offers a repayment.
    session->set(retailStaffSession({"customers:read"}));
    screen->refreshButton()->click();
    ASSERT_TRUE(waitLoaded());
    EXPECT_FALSE(screen->repaymentButton()->isVisible());
    EXPECT_TRUE(screen->orderRepaymentButtons().isEmpty());
    screen->recordRepayment();
    EXPECT_FALSE(dialog()) << "no dialog opens without a held customer or a button";
}

TEST_F(CustomerCreditScreenTest, TheBarTakesItsColourFromTheShareUsed)
{
    struct Case {
        double limit;
        double used;
        const char *text;
        QColor color;
    };
    const Case cases[] = {
        {1000, 900, "90.0% of limit used", appliedTheme().colors().error},
        {1000, 600, "60.0% of limit used", material::orange700()},
        {1000, 500, "50.0% of limit used", material::green700()},
        {1000, 456.7, "45.7% of limit used", material::green700()},
        {1000, 1200, "100.0% of limit used", appliedTheme().colors().error},
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        retail.onJson("GET", kCreditScreenSummary, creditScreenSummary(c.limit, c.used));
        screen->refreshButton()->click();
        ASSERT_TRUE(waitLoaded());
        EXPECT_EQ(screen->usageLabel()->text(), c.text);
        EXPECT_EQ(screen->usageBarColor(), c.color);
        EXPECT_EQ(screen->usageBar()->value(),
                  qRound(std::min(1.0, c.used / c.limit) * screen->usageBar()->maximum()));
    }
    EXPECT_TRUE(shownTexts(screen).contains("No repayments recorded yet."));
    EXPECT_FALSE(saveSnapshot(&window, QStringLiteral("customer_credit_over_limit")).isEmpty());
}

TEST_F(CustomerCreditScreenTest, ACustomerWithoutALimitHasNoAccountAndNoRepaymentButton)
{
    retail.onJson("GET", kCreditScreenSummary, creditScreenSummary(0, 50));
    open(demo::customerId(1002));
    EXPECT_EQ(screen->body()->state(), PageState::empty);
    const QStringList texts = shownTexts(screen);
    EXPECT_TRUE(texts.contains("This customer does not have a credit account"));
    EXPECT_TRUE(texts.contains(
        "A credit limit must be set in the back office before credit sales can be made."));
    EXPECT_FALSE(screen->repaymentButton()->isVisible());
    EXPECT_FALSE(saveSnapshot(&window, QStringLiteral("customer_credit_no_account")).isEmpty());

    // A failed load shows its text without "Exception: " and offers Retry.
    retail.onJson("GET", kCreditScreenSummary, Json{{"message", "Down for upkeep"}}, 500);
    screen->refreshButton()->click();
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(screen->body()->state(), PageState::error);
    EXPECT_EQ(screen->errorLabel()->text(),
              "Failed to fetch customer credit summary: Down for upkeep");
    retail.onJson("GET", kCreditScreenSummary, creditScreenSummary(100, 0));
    screen->retryButton()->click();
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(screen->body()->state(), PageState::list);
}

TEST_F(CustomerCreditScreenTest, TheDialogStartsFromTheSuggestionAndRefusesAnAmountThatIsNotOne)
{
    open();
    screen->repaymentButton()->click();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->amountField()->text(), "45.00") << "the amount used";
    EXPECT_EQ(dialog()->methodField()->currentData().toString(), "cash");
    EXPECT_EQ(dialog()->width(), 420);
    const QStringList texts = shownTexts(dialog());
    for (const char *text : {"Record Credit Repayment", "Amount", "Payment Method",
                             "Reference (optional)", "Note (optional)", "Cancel", "Save"})
        EXPECT_TRUE(texts.contains(text)) << text;
    for (const char *refused : {"1,000", "0", "-5", "abc", ""}) {
        SCOPED_TRACE(refused);
        save(refused);
        ASSERT_TRUE(dialog()) << "stays open";
        EXPECT_TRUE(dialog()->errorLabel()->isVisible());
        EXPECT_EQ(dialog()->errorLabel()->text(), "Enter a valid repayment amount");
    }
    EXPECT_FALSE(
        saveSnapshot(dialog(), QStringLiteral("customer_credit_repayment_dialog")).isEmpty());
    dialog()->cancelButton()->click();
    EXPECT_FALSE(dialog());
    EXPECT_EQ(retail.count("POST", kCreditScreenRepayments), 0);

    screen->orderRepaymentButtons()[1]->click();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->amountField()->text(), "15.00") << "the order's total";
    dialog()->cancelButton()->click();

    retail.onJson("GET", kCreditScreenSummary, creditScreenSummary(500, 0));
    screen->refreshButton()->click();
    ASSERT_TRUE(waitLoaded());
    screen->repaymentButton()->click();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->amountField()->text(), "") << "nothing used, nothing suggested";
}

TEST_F(CustomerCreditScreenTest, ARepaymentIsSentOnceWithItsKeyInHeaderAndBody)
{
    open();
    screen->orderRepaymentButtons()[0]->click();
    ASSERT_TRUE(dialog());
    dialog()->methodField()->setCurrentIndex(dialog()->methodField()->findData("card"));
    dialog()->referenceField()->setText("  R-9 ");
    save("20");
    EXPECT_FALSE(dialog()->saveButton()->isEnabled()) << "disabled while the write runs";
    EXPECT_FALSE(dialog()->cancelButton()->isEnabled());
    dialog()->saveButton()->click();
    QTest::keyClick(dialog(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialog(); }));
    EXPECT_EQ(shownSnack(&window), "Credit repayment recorded successfully");
    ASSERT_TRUE(waitLoaded());

    const QList<RecordedRequest> posts = retail.requests("POST", kCreditScreenRepayments);
    ASSERT_EQ(posts.size(), 1);
    const Json body = posts[0].json();
    EXPECT_EQ(json::textOf(fieldOf(body, "idempotency_key")),
              QString::fromUtf8(posts[0].header("Idempotency-Key")));
    EXPECT_EQ(fieldOf(body, "reference"), "R-9");
    EXPECT_EQ(fieldOf(body, "payment_method"), "card");
    EXPECT_EQ(fieldOf(body, "order_id"), "ord-1006-1031");
    EXPECT_FALSE(body.contains("note"));
    EXPECT_TRUE(shownTexts(screen).contains("MVR 25.00")) << "the reload shows the new use";
    EXPECT_TRUE(shownTexts(screen).contains("MVR 10.00")) << "the order still owes the rest";
}

TEST_F(CustomerCreditScreenTest, AnUncertainRepaymentIsOfferedAgainWithTheSameKeyAndRecordedOnce)
{
    // The write lands but its answers are lost: the repository's own retry, then once more.
    int lost = 0;
    retail.onFilter(
        "POST", kCreditScreenRepayments,
        [&lost](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            if (lost++ < 2)
                return FakeResponse::json(503, Json{{"message", "Try again later"}});
            return answer;
        });
    open();
    screen->repaymentButton()->click();
    save("12.50");
    ASSERT_TRUE(waitUntil([&] { return dialog() && !dialog()->isBusy(); }));
    EXPECT_EQ(retail.count("POST", kCreditScreenRepayments), 2);
    EXPECT_EQ(dialog()->saveButton()->text(), "Retry");
    EXPECT_TRUE(dialog()->errorLabel()->text().startsWith(
        "Failed to record credit repayment: Try again later"));
    EXPECT_TRUE(dialog()->amountField()->isReadOnly());
    EXPECT_FALSE(
        saveSnapshot(dialog(), QStringLiteral("customer_credit_repayment_retry")).isEmpty());

    // Closed and opened again, even from an order, it is the same repayment.
    dialog()->cancelButton()->click();
    ASSERT_FALSE(dialog());
    screen->orderRepaymentButtons()[1]->click();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->amountField()->text(), "12.50");
    EXPECT_EQ(dialog()->saveButton()->text(), "Retry");
    dialog()->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !dialog(); }));
    EXPECT_EQ(shownSnack(&window), "Credit repayment recorded successfully");
    ASSERT_TRUE(waitLoaded());

    const QList<RecordedRequest> posts = retail.requests("POST", kCreditScreenRepayments);
    ASSERT_EQ(posts.size(), 3);
    for (const RecordedRequest &post : posts) {
        EXPECT_EQ(post.header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
        EXPECT_EQ(json::textOf(post.json()["idempotency_key"]),
                  QString::fromUtf8(post.header("Idempotency-Key")));
        EXPECT_FALSE(post.json().contains("order_id")) << "the account's repayment, as first sent";
    }
    ASSERT_TRUE(screen->controller().summary());
    EXPECT_EQ(screen->controller().summary()->repayments().size(), 3) << "two seeded, one new";
    EXPECT_EQ(toCents(screen->controller().summary()->creditUsed()), 3250);

    // The next repayment is a new one with a key of its own.
    screen->repaymentButton()->click();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->saveButton()->text(), "Save");
    save("1");
    ASSERT_TRUE(waitUntil([&] { return !dialog(); }));
    EXPECT_NE(retail.requests("POST", kCreditScreenRepayments).last().header("Idempotency-Key"),
              posts[0].header("Idempotency-Key"));
}

TEST_F(CustomerCreditScreenTest, ARepaymentLeftUnansweredIsOfferedAgainWhenTheScreenReopens)
{
    int lost = 0;
    retail.onFilter(
        "POST", kCreditScreenRepayments,
        [&lost](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            if (lost++ < 2)
                return FakeResponse::json(502, Json{{"message", "Bad gateway"}});
            return answer;
        });
    open();
    screen->repaymentButton()->click();
    dialog()->referenceField()->setText("R-12");
    save("12.50");
    ASSERT_TRUE(waitUntil([&] { return dialog() && !dialog()->isBusy(); }));
    ASSERT_EQ(dialog()->saveButton()->text(), "Retry");
    dialog()->cancelButton()->click();
    // The screen is left, and another one opened later.
    delete screen;
    drainEvents();
    open();
    screen->repaymentButton()->click();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->saveButton()->text(), "Retry");
    EXPECT_EQ(dialog()->amountField()->text(), "12.50");
    EXPECT_EQ(dialog()->referenceField()->text(), "R-12");
    EXPECT_TRUE(dialog()->amountField()->isReadOnly());
    dialog()->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !dialog(); }));
    EXPECT_EQ(shownSnack(&window), "Credit repayment recorded successfully");
    ASSERT_TRUE(waitUntil([&] {
        return !screen->controller().isLoading() && screen->controller().summary() &&
               toCents(screen->controller().summary()->creditUsed()) == 3250;
    }));
    const QList<RecordedRequest> posts = retail.requests("POST", kCreditScreenRepayments);
    ASSERT_EQ(posts.size(), 3);
    for (const RecordedRequest &post : posts) {
        EXPECT_EQ(post.header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
        EXPECT_EQ(post.json(), posts[0].json());
    }
    EXPECT_EQ(screen->controller().summary()->repayments().size(), 3) << "recorded once";
}

TEST_F(CustomerCreditScreenTest, ARefusedRepaymentShowsTheServersTextInRed)
{
    retail.onJson("POST", kCreditScreenRepayments,
                  Json{{"message", "This action requires customers:write."}}, 403);
    open();
    screen->repaymentButton()->click();
    save("5");
    ASSERT_TRUE(waitUntil([&] { return !dialog(); }));
    EXPECT_EQ(shownSnack(&window),
              "Failed to record credit repayment: This action requires customers:write.");
    const QList<SnackBar *> bars = window.findChildren<SnackBar *>();
    ASSERT_FALSE(bars.isEmpty());
    EXPECT_EQ(bars.last()->tone(), SnackBarTone::error);
    EXPECT_EQ(retail.count("POST", kCreditScreenRepayments), 1);
    EXPECT_TRUE(shownTexts(screen).contains("MVR 45.00")) << "the figures stay";
}

TEST_F(CustomerCreditScreenTest, TheStatementSheetGroupsItsFiguresAndSavesItsPdf)
{
    retail.onJson("GET", kCreditScreenSummary, creditScreenSummary(12345.6, 0));
    open();
    EXPECT_TRUE(shownTexts(screen).contains("MVR 12345.60")) << "the screen does not group";
    retail.on("GET", kCreditScreenStatement,
              creditScreenStatement({{"period", {{"from", "2026-12-01"}, {"to", "2026-12-15"}}},
                                     {"opening_balance", 12345.6},
                                     {"closing_balance", 1300},
                                     {"totals", {{"debit", 1500}, {"credit", 12545.6}}},
                                     {"transactions",
                                      {{{"date", "2026-12-03T10:00:00"},
                                        {"type", "charge"},
                                        {"reference", "#1042"},
                                        {"description", "Sale on credit"},
                                        {"debit", 1500},
                                        {"running_balance", 13845.6}},
                                       {{"date", "2026-12-04T10:00:00"},
                                        {"type", "repayment"},
                                        {"reference", ""},
                                        {"description", "Repayment"},
                                        {"credit", 12545.6},
                                        {"running_balance", 1300}}}}}));

    screen->statementButton()->click();
    DateRangeDialog *period = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        period = screen->findChild<DateRangeDialog *>();
        return period && period->isVisible();
    }));
    EXPECT_EQ(period->windowTitle(), "Select statement period");
    EXPECT_EQ(period->startDay(), QDate(2026, 12, 1)) << "this month so far";
    EXPECT_EQ(period->endDay(), QDate(2026, 12, 15));
    EXPECT_EQ(period->startEdit()->minimumDate(), QDate(2021, 1, 1));
    EXPECT_EQ(period->endEdit()->maximumDate(), QDate(2026, 12, 15));
    period->accept();
    ASSERT_TRUE(waitUntil([&] { return screen->statementSheet(); }));
    animations.step(1s);
    BottomSheet *sheet = screen->statementSheet();
    auto *content = qobject_cast<CustomerCreditStatementSheet *>(sheet->content());
    ASSERT_TRUE(content);
    EXPECT_EQ(retail.lastRequest().queryValue("from"), "2026-12-01");
    EXPECT_EQ(retail.lastRequest().queryValue("to"), "2026-12-15");
    EXPECT_EQ(content->subtitleLabel()->text(),
              QString::fromUtf8("Ibrahim Moosa \u2022 2026-12-01 to 2026-12-15"));
    EXPECT_EQ(content->figureTexts(),
              (QStringList{"Opening", "MVR 12,345.60", "Charges", "MVR 1,500.00", "Repayments",
                           "MVR 12,545.60", "Closing", "MVR 1,300.00"}));
    EXPECT_EQ(content->transactionTexts(),
              (QStringList{QString::fromUtf8("Sale on credit|2026-12-03  \u2022  #1042|+MVR "
                                             "1,500.00|Bal: MVR 13,845.60"),
                           QString::fromUtf8("Repayment|2026-12-04  \u2022  |-MVR 12,545.60|Bal: "
                                             "MVR 1,300.00")}));
    EXPECT_GE(content->height(), int(window.height() * 0.85) - 1);
    EXPECT_FALSE(
        saveSnapshot(sheet->panel(), QStringLiteral("customer_credit_statement")).isEmpty());

    content->pdfButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !shared.isEmpty(); }));
    EXPECT_EQ(shared[0].first,
              "credit-statement-" + demo::customerId(1006) + "-20261201-20261215.pdf");
    EXPECT_TRUE(shared[0].second.startsWith("%PDF"));

    retail.onJson("GET", kCreditScreenStatement, Json{{"message", "No statement"}}, 404);
    content->pdfButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !shownSnack(sheet).isEmpty(); }));
    EXPECT_EQ(shownSnack(sheet),
              "PDF download failed: Failed to download credit statement PDF: No statement");
}

TEST_F(CustomerCreditScreenTest, AStatementWithoutTransactionsStillOffersItsPdf)
{
    open();
    retail.on("GET", kCreditScreenStatement,
              creditScreenStatement({{"opening_balance", 0}, {"transactions", Json::array()}}));
    screen->openStatement();
    DateRangeDialog *period = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (period = screen->findChild<DateRangeDialog *>()); }));
    period->startEdit()->setDate(QDate(2026, 11, 1));
    period->endEdit()->setDate(QDate(2026, 11, 30));
    period->accept();
    ASSERT_TRUE(waitUntil([&] { return screen->statementSheet(); }));
    auto *content =
        qobject_cast<CustomerCreditStatementSheet *>(screen->statementSheet()->content());
    ASSERT_TRUE(content);
    EXPECT_TRUE(shownTexts(content).contains("No transactions in this period."));
    EXPECT_EQ(content->subtitleLabel()->text(),
              QString::fromUtf8("Ibrahim Moosa \u2022 \u2014 to \u2014"));
    content->pdfButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !shared.isEmpty(); }));
    EXPECT_EQ(shared[0].first,
              "credit-statement-" + demo::customerId(1006) + "-20261101-20261130.pdf");

    // A failed statement shows its text.
    screen->statementSheet()->reject();
    retail.onJson("GET", kCreditScreenStatement, Json{{"message", "Not now"}}, 500);
    screen->openStatement();
    ASSERT_TRUE(waitUntil([&] {
        period = screen->findChild<DateRangeDialog *>();
        return period && period->isVisible();
    }));
    period->accept();
    ASSERT_TRUE(waitUntil([&] { return !shownSnack(&window).isEmpty(); }));
    EXPECT_EQ(shownSnack(&window), "Failed to fetch credit statement: Not now");
}

TEST_F(CustomerCreditScreenTest, TheRouteBuildsTheScreenAndBackLeavesIt)
{
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains("CustomerCreditScreen"));
    const std::shared_ptr<Router> router = container.read(routerProvider);
    EXPECT_TRUE(BuiltScreens::ofThisBuild().offers(*router, "/customers/C1/credit"));
    open();
    screen->backButton()->click();
    EXPECT_EQ(router->location(), "/") << "nothing to go back to";
}

} // namespace
