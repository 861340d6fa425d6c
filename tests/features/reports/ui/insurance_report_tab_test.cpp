// The Insurance tab over loopback on Kelvra Demo Mart's month, offscreen, on 5 March 2025: the
// claims and their sums, the payment dialog's checks and its key kept across a lost answer and
// across a dialog opened again, and what a failed load or an empty month shows.

#include "features/reports/ui/insurance_report_tab.h"

#include "data/models/insurer_payment_amount.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/orders/insurer_payment_dialog.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kInsuranceTabReport = u"/api/v1/reports/insurance"_s;
const QString kInsuranceTabPayments = u"/api/v1/insurance/claims/:id/payments"_s;

class InsuranceReportTabTest : public BackendSessionFixture {
protected:
    InsuranceReportTabTest()
        : holder(overrideAuth(container))
    {
        clock.setNow(QDateTime(QDate(2025, 3, 5), QTime(11, 0)));
        useStore(QString::fromLatin1(demo::kMartId));
        registerDemoInsuranceReportRoutes(retail);
    }
    // The store the requests name, as a sign-in leaves it.
    void useStore(const QString &id)
    {
        holder->set(atStore(id));
        await(store->write(StorageKeys::storeId, id));
    }
    ~InsuranceReportTabTest() override
    {
        window.reset();
        drainEvents();
    }
    static AuthState atStore(const QString &id)
    {
        return AuthState({.status = AuthStatus::staffLoggedIn,
                          .selectedStore = StoreModel({.id = id, .name = "Kelvra Demo Mart"}),
                          .selectedStoreBackend = StoreBackend::retail,
                          .permissions = {u"reports:read"_s}});
    }
    InsuranceReportTab *showTab()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        tab = new InsuranceReportTab(container, window.get());
        layout->addWidget(tab);
        window->resize(1000, 760);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(
            waitUntil([this] { return !tab->findChild<QWidget *>(u"insuranceLoading"_s); }));
        return tab;
    }
    QString text(const QString &name) const
    {
        QLabel *label = window->findChild<QLabel *>(name);
        return label ? label->text() : QString();
    }
    QStringList texts(const QString &name) const
    {
        QStringList found;
        for (QLabel *label : window->findChildren<QLabel *>(name))
            found << label->text();
        return found;
    }
    InsurerPaymentDialog *openPayment(const QString &orderNumber)
    {
        QPushButton *button = tab->paymentButton(orderNumber);
        EXPECT_NE(button, nullptr) << orderNumber.toStdString();
        if (!button)
            return nullptr;
        button->click();
        InsurerPaymentDialog *dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            dialog = window->findChild<InsurerPaymentDialog *>();
            return dialog && dialog->isVisible();
        }));
        return dialog;
    }
    void dropFirstPaymentAnswer()
    {
        auto dropped = std::make_shared<bool>(false);
        retail.onFilter(
            "POST", kInsuranceTabPayments,
            [dropped](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
                FakeResponse answer = next();
                if (*dropped)
                    return answer;
                *dropped = true;
                return FakeResponse::json(504, {{"message", "Gateway timed out."}});
            });
    }

    std::shared_ptr<TestAuthNotifier> holder;
    std::unique_ptr<QWidget> window;
    InsuranceReportTab *tab = nullptr;
};

} // namespace

TEST_F(InsuranceReportTabTest, TheMonthsClaimsShowWithTheirSumsAndOnlyAnOpenClaimTakesAPayment)
{
    showTab();
    EXPECT_EQ(retail.lastRequest().rawQuery, QByteArray("from=2025-03-01&to=2025-03-05"));
    EXPECT_EQ(text(u"insurancePeriod"_s), u"03/01/2025 – 03/05/2025"_s);
    EXPECT_EQ(text(u"insuranceMetricValue_Claims"_s), u"4"_s);
    EXPECT_EQ(text(u"insuranceMetricValue_Expected"_s), u"595.50"_s);
    EXPECT_EQ(text(u"insuranceMetricValue_Received"_s), u"365.50"_s);
    EXPECT_EQ(text(u"insuranceMetricValue_Outstanding"_s), u"150.00"_s);
    EXPECT_EQ(
        texts(u"insuranceClaimTitle"_s),
        (QStringList{u"Order #1042 · Allied Insurance"_s, u"Order #1047 · Madhana Health"_s,
                     u"Order #1051 · Allied Insurance"_s, u"Order #1058 · Madhana Health"_s}));
    EXPECT_EQ(texts(u"insuranceClaimSubtitle"_s).last(),
              u"No customer · paid\nExpected 45.50 · Received 45.50 · Outstanding 0.00"_s);
    // Owed but denied, or paid: nothing to record.
    EXPECT_NE(tab->paymentButton(u"1042"_s), nullptr);
    for (const char *settled : {"1047", "1051", "1058"})
        EXPECT_EQ(tab->paymentButton(QString::fromLatin1(settled)), nullptr) << settled;
    EXPECT_EQ(tab->findChildren<QLabel *>(u"insuranceClaimSettled"_s).size(), 3);
    EXPECT_FALSE(saveSnapshot(window.get(), u"report_insurance"_s).isEmpty());
}

TEST_F(InsuranceReportTabTest, ThePaymentIsCheckedInCentsAndARetryAfterALostAnswerKeepsItsKey)
{
    showTab();
    InsurerPaymentDialog *dialog = openPayment(u"1042"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Record insurer payment · Order #1042"_s);
    EXPECT_EQ(dialog->amountField()->text(), u"150.00"_s);
    const struct {
        const char *typed;
        const char *error;
    } refused[] = {{"", "Enter a valid amount"},
                   {"abc", "Enter a valid amount"},
                   {"0", "Enter a valid amount"},
                   {"-5", "Enter a valid amount"},
                   {"150.01", "Amount exceeds the outstanding balance"}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.typed);
        dialog->amountField()->setText(QString::fromUtf8(c.typed));
        dialog->recordButton()->click();
        EXPECT_EQ(dialog->amountError()->text(), QString::fromUtf8(c.error));
        EXPECT_TRUE(dialog->isVisible());
    }
    drainEvents();
    EXPECT_EQ(retail.count("POST", kInsuranceTabPayments), 0);
    // The whole outstanding passes, and so does an outstanding of 12.125 prefilled as "12.13".
    const Money owed = Money::fromCents(15000);
    EXPECT_EQ(insurerPaymentAmountError(u"150"_s, owed), std::nullopt);
    EXPECT_EQ(insurerPaymentAmountError(u"12.13"_s, Money::fromReal(12.125)), std::nullopt);

    dropFirstPaymentAnswer();
    dialog->amountField()->setText(u"20.5"_s);
    dialog->referenceField()->setText(u"R1"_s);
    dialog->recordButton()->click();
    EXPECT_FALSE(dialog->recordButton()->isEnabled()) << "one send at a time";
    ASSERT_TRUE(waitUntil([&] { return dialog->isLocked() && !dialog->isRecording(); }));
    EXPECT_EQ(dialog->recordButton()->text(), u"Retry"_s);
    EXPECT_TRUE(dialog->errorLabel()->text().startsWith(u"Could not record payment: "_s))
        << dialog->errorLabel()->text().toStdString();
    QPointer<InsurerPaymentDialog> open(dialog);
    dialog->recordButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !open || !open->isVisible(); }));

    const QList<RecordedRequest> posts = retail.requests("POST", kInsuranceTabPayments);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0].rawPath, QByteArray("/api/v1/insurance/claims/C1/payments"));
    EXPECT_EQ(posts[0].json(), (Json{{"amount", 20.5}, {"reference", "R1"}}));
    EXPECT_FALSE(posts[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
    // Recorded once: 20.50 off what is owed.
    ASSERT_TRUE(
        waitUntil([&] { return text(u"insuranceMetricValue_Outstanding"_s) == u"129.50"_s; }));
    EXPECT_EQ(text(u"insuranceMetricValue_Received"_s), u"386.00"_s);
}

TEST_F(InsuranceReportTabTest, ADialogOpenedAgainForTheSameClaimAndAmountReusesTheUnansweredKey)
{
    showTab();
    dropFirstPaymentAnswer();
    InsurerPaymentDialog *dialog = openPayment(u"1042"_s);
    ASSERT_NE(dialog, nullptr);
    dialog->amountField()->setText(u"20.50"_s);
    dialog->recordButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->isLocked() && !dialog->isRecording(); }));
    const QByteArray firstKey =
        retail.requests("POST", kInsuranceTabPayments).first().header("Idempotency-Key");

    // The tab (and its dialog) goes; a new one is opened on the same claim.
    window.reset();
    drainEvents();
    showTab();
    EXPECT_EQ(text(u"insuranceMetricValue_Outstanding"_s), u"129.50"_s)
        << "the server took the first send";
    dialog = openPayment(u"1042"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->idempotencyKey().toUtf8(), firstKey);
    dialog->amountField()->setText(u"20.5"_s);
    QPointer<InsurerPaymentDialog> open(dialog);
    dialog->recordButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !open || !open->isVisible(); }));
    const QList<RecordedRequest> posts = retail.requests("POST", kInsuranceTabPayments);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[1].header("Idempotency-Key"), firstKey);
    ASSERT_TRUE(waitUntil([&] { return !window->findChild<QWidget *>(u"insuranceLoading"_s); }));
    drainEvents();
    EXPECT_EQ(text(u"insuranceMetricValue_Outstanding"_s), u"129.50"_s) << "recorded once";
}

TEST_F(InsuranceReportTabTest, AFailedLoadOffersARetryAndAnEmptyMonthSaysSo)
{
    retail.onSequence("GET", kInsuranceTabReport,
                      {FakeResponse::json(503, Json{{"message", "Report service down"}})});
    showTab();
    ASSERT_TRUE(waitUntil([&] { return !text(u"insuranceFailure"_s).isEmpty(); }));
    EXPECT_TRUE(text(u"insuranceFailure"_s).startsWith(u"Unable to load insurance report. "_s));
    EXPECT_TRUE(text(u"insuranceFailure"_s).contains(u"Report service down"_s));

    // Kelvra Demo Outlet has no claims this month.
    useStore(QString::fromLatin1(demo::kOutletId));
    retail.clearRoutes();
    registerDemoInsuranceReportRoutes(retail);
    window->findChild<QPushButton *>(u"insuranceRetry"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return !text(u"insuranceEmpty"_s).isEmpty(); }));
    EXPECT_EQ(text(u"insuranceEmpty"_s), u"No insurance orders this month."_s);
    EXPECT_EQ(text(u"insuranceMetricValue_Claims"_s), u"0"_s);
    EXPECT_EQ(text(u"insuranceMetricValue_Outstanding"_s), u"0.00"_s);
}

TEST_F(InsuranceReportTabTest, AStoreSwitchShowsTheNewStoresMonth)
{
    showTab();
    ASSERT_EQ(text(u"insuranceMetricValue_Claims"_s), u"4"_s);
    const int asked = retail.count("GET", kInsuranceTabReport);
    useStore(QString::fromLatin1(demo::kOutletId));
    for (const ForgetStep &step : StoreScopedForget::steps(ForgetStage::repositories))
        await(step(&container, LifeToken()));
    container.invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kInsuranceTabReport) == asked + 1; }));
    EXPECT_EQ(retail.requests("GET", kInsuranceTabReport).last().header("X-Store-ID"),
              QByteArray(demo::kOutletId));
    ASSERT_TRUE(waitUntil([&] {
        return !window->findChild<QWidget *>(u"insuranceLoading"_s) &&
               text(u"insuranceEmpty"_s) == u"No insurance orders this month."_s;
    }));
    EXPECT_EQ(text(u"insuranceMetricValue_Claims"_s), u"0"_s);
    EXPECT_TRUE(texts(u"insuranceClaimTitle"_s).isEmpty());
}
