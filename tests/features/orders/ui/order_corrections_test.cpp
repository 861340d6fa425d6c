// The order's corrections off screen over the loopback backend (its demo settlement routes
// laid over the orders a test serves): the details dialog's save, the settlement of an
// overpayment and an insurer's payment from the sheet's claim card. What each write sends,
// that an unknown outcome is retried with the same key and body and recorded once, what a
// refusal shows, and pictures of each dialog at 1280 x 800 in both themes.

#include "features/orders/ui/excess_payment_settlement_dialog.h"
#include "features/orders/ui/order_detail_sheet.h"
#include "features/orders/ui/order_details_dialog.h"
#include "features/orders/ui/order_insurer_payment.h"
#include "features/orders/ui/order_payment_tiles.h"

#include "features/auth/state/auth_provider.h"
#include "features/orders/state/order_correction_actions.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/order_dialog_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kCorrectionsTestOrderPath = u"/api/v1/orders/o-9"_s;
const QString kCorrectionPreviewPath = u"/api/v1/orders/o-9/adjustments/settlement-preview"_s;
const QString kCorrectionCreditPath = u"/api/v1/orders/o-9/adjustments/credit"_s;
const QString kCorrectionClaimPath = u"/api/v1/insurance/claims/C1/payments"_s;

// Paid 100.01 by card on a total of 100.00, a claim of 500 with nothing received yet.
Json correctionTestOrder()
{
    return {
        {"id", "o-9"},
        {"order_number", 1090},
        {"order_name", "#1090"},
        {"source_name", "web"},
        {"financial_status", "paid"},
        {"is_paid", true},
        {"currency", "MVR"},
        {"email", "aisha@example.com"},
        {"phone", "+960 7771234"},
        {"note", "Ring twice"},
        {"fulfillment_type", "shipping"},
        {"fulfillment_status", nullptr},
        {"subtotal_price", 100.0},
        {"total_price", 100.0},
        {"shipping_address",
         {{"first_name", "Aisha"},
          {"last_name", "Naseem"},
          {"address1", "Majeedhee Magu 1"},
          {"city", "Male"},
          {"zip", "20026"},
          {"country", "Maldives"},
          {"country_code", "MV"},
          {"phone", "7770000"}}},
        {"line_items",
         Json::array({{{"id", "L1"}, {"title", "Rice 5 kg"}, {"quantity", 1}, {"price", 100}}})},
        {"transactions", Json::array({{{"id", "t1"},
                                       {"kind", "sale"},
                                       {"status", "success"},
                                       {"gateway", "card"},
                                       {"amount", 100.01}}})},
        {"insurance_claim",
         {{"id", "C1"},
          {"payer_name", "Allied Insurance"},
          {"claim_reference", "AIC-7"},
          {"status", "submitted"},
          {"expected_amount", "500"},
          {"approved_amount", nullptr}}},
        {"created_at", "2026-12-15T06:00:00Z"},
        {"updated_at", "2026-12-15T07:00:00.000000Z"}};
}

// Lets the route do its work, then answers as a gateway that timed out: the write happened and
// the caller cannot know.
void correctionDropFirstAnswer(FakeBackend &retail, const QByteArray &method, const QString &path)
{
    auto dropped = std::make_shared<bool>(false);
    retail.onFilter(
        method, path,
        [dropped](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            if (*dropped)
                return answer;
            *dropped = true;
            return FakeResponse::json(504, {{"message", "Gateway timed out."}});
        });
}

class OrderCorrectionsTest : public OrderDialogFixture {
protected:
    OrderCorrectionsTest()
    {
        retail.onJson("GET", kCorrectionsTestOrderPath, {{"data", correctionTestOrder()}});
        retail.onJson("GET", u"/api/v1/orders"_s, {{"data", Json::array({correctionTestOrder()})}});
        registerDemoOrderSettlementRoutes(retail);
    }
    void SetUp() override
    {
        OrderDialogFixture::SetUp();
        showWindow();
    }

    static OrderModel order(std::initializer_list<std::pair<const char *, Json>> members = {})
    {
        Json json = correctionTestOrder();
        for (const auto &[key, value] : members)
            json[key] = value;
        return OrderModel::fromJson(json);
    }
    template<typename D> D *shownDialog()
    {
        D *dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            dialog = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<D *>(w); d && d->isVisible())
                    dialog = d;
            }
            return dialog != nullptr;
        }));
        return dialog;
    }
    QString snackText()
    {
        QStringList texts;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            for (SnackBar *bar : w->findChildren<SnackBar *>())
                texts << bar->text();
        }
        return texts.join(u'|');
    }
    QList<RecordedRequest> sent(const QByteArray &method, const QString &path)
    {
        return retail.requests(method, path);
    }
    // `host` dimmed with `dialog` drawn over its middle, as the user sees it.
    static QString saveOverWindow(QWidget *host, QDialog *dialog, const QString &name)
    {
        const QString path = saveShownOver(host, dialog, name);
        dialog->hide();
        return path;
    }
};

} // namespace

TEST_F(OrderCorrectionsTest, ADetailsSaveSendsOnlyWhatChangedWithTheValuesItReplaces)
{
    std::optional<bool> saved;
    auto run = [&]() -> QCoro::Task<> {
        auto editing = editOrderDetails(&window, container, order());
        saved = co_await std::move(editing);
    };
    auto running = run();
    auto *dialog = shownDialog<OrderDetailsDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Edit #1090");
    EXPECT_EQ(dialog->addDeliveryAddressButton(), nullptr) << "it has a shipping address";
    EXPECT_EQ(dialog->lineField(u"billing_address.first_name"_s), nullptr);

    // A reason alone is no change; without a reason nothing is checked further.
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->reasonError()->text(), "Enter a reason.");
    dialog->lineField(u"reason"_s)->setText(u"  Typo in the name "_s);
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->errorLabel()->text(), "No changes to save.");
    EXPECT_TRUE(dialog->errorLabel()->isVisibleTo(dialog));

    dialog->lineField(u"email"_s)->setText(u"aisha@example"_s);
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->emailError()->text(), "Enter a valid email address.");
    drainEvents();
    EXPECT_EQ(retail.count("PUT", kCorrectionsTestOrderPath), 0);

    dialog->lineField(u"email"_s)->setText(u" aisha@example.com "_s);
    dialog->lineField(u"shipping_address.first_name"_s)->setText(u"Aishath"_s);
    dialog->saveButton()->click();
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }));
    EXPECT_TRUE(*saved);
    const QList<RecordedRequest> puts = sent("PUT", kCorrectionsTestOrderPath);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(json::dump(puts[0].json()),
              R"({"shipping_address":{"first_name":"Aishath"},"reason":"Typo in the name",)"
              R"("expected_updated_at":"2026-12-15T07:00:00.000000Z","expected_values":)"
              R"({"shipping_address":{"first_name":"Aisha","last_name":"Naseem","company":null,)"
              R"("address1":"Majeedhee Magu 1","address2":null,"phone":"7770000","city":"Male",)"
              R"("province":null,"province_code":null,"country":"Maldives","country_code":"MV",)"
              R"("zip":"20026"}}})");
    EXPECT_EQ(snackText(), "Order details updated");
    RecordedRequest read;
    read.method = "GET";
    read.path = kCorrectionsTestOrderPath;
    read.rawPath = kCorrectionsTestOrderPath.toUtf8();
    EXPECT_EQ(retail.dispatch(read).body["data"]["shipping_address"]["first_name"], "Aishath");
}

TEST_F(OrderCorrectionsTest, ARefusedSaveStaysOpenAndClosedOrdersOfferLess)
{
    retail.onJson("PUT", kCorrectionsTestOrderPath, {{"message", "The order changed."}}, 409);
    {
        OrderDetailsDialog dialog(
            order(),
            [this](Json changes, QString reason) -> QCoro::Task<> {
                auto saving = container.read(orderCorrectionActionsProvider)
                                  ->updateDetails(order(), std::move(changes), reason);
                co_await std::move(saving);
            },
            {}, &window);
        dialog.show();
        dialog.noteField()->clear();
        dialog.lineField(u"reason"_s)->setText(u"x"_s);
        dialog.saveButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !dialog.isSaving(); }));
        ASSERT_TRUE(waitUntil([&] { return dialog.errorLabel()->isVisibleTo(&dialog); }));
        EXPECT_TRUE(dialog.errorLabel()->text().contains(u"The order changed."_s))
            << dialog.errorLabel()->text().toStdString();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(sent("PUT", kCorrectionsTestOrderPath)[0].json()["note"], nullptr);
        EXPECT_TRUE(dialog.saveButton()->isEnabled());
    }

    const auto noSave = [](Json, QString) -> QCoro::Task<> { co_return; };
    OrderDetailsDialog cancelled(order({{"is_cancelled", true}}), noSave, {}, &window);
    EXPECT_FALSE(cancelled.saveButton()->isEnabled());
    EXPECT_FALSE(cancelled.lineField(u"shipping_address.first_name"_s)->isEnabled());
    EXPECT_TRUE(cancelled.lineField(u"email"_s)->isEnabled());

    Json billing = {{"first_name", "Aisha"}, {"company", "Reef Ltd"}};
    OrderDetailsDialog local(
        order({{"fulfillment_type", "local_delivery"}, {"billing_address", billing}}), noSave, {},
        &window);
    EXPECT_FALSE(local.lineField(u"shipping_address.first_name"_s)->isEnabled());
    EXPECT_TRUE(local.lineField(u"billing_address.company"_s)->isEnabled());

    // No shipping address yet: adding one closes the dialog with true, edits unsaved.
    int asked = 0;
    std::optional<bool> outcome;
    auto run = [&]() -> QCoro::Task<> {
        auto asking = showOrderDetailsDialog(&window, order({{"shipping_address", nullptr}}),
                                             noSave, [&asked]() -> QCoro::Task<bool> {
                                                 ++asked;
                                                 co_return true;
                                             });
        outcome = co_await std::move(asking);
    };
    auto running = run();
    auto *adding = shownDialog<OrderDetailsDialog>();
    ASSERT_NE(adding, nullptr);
    ASSERT_NE(adding->addDeliveryAddressButton(), nullptr);
    adding->lineField(u"phone"_s)->setText(u"123"_s);
    adding->addDeliveryAddressButton()->click();
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(*outcome);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(retail.count("PUT", kCorrectionsTestOrderPath), 1) << "only the refused save above";
}

TEST_F(OrderCorrectionsTest, AnUnknownSettlementOutcomeIsRetriedUnderTheSameKeyAndRecordedOnce)
{
    correctionDropFirstAnswer(retail, "POST", kCorrectionCreditPath);
    std::optional<bool> settled;
    auto run = [&]() -> QCoro::Task<> {
        auto settling = settleOrderRefundDue(&window, container, order({{"customer_id", nullptr}}));
        settled = co_await std::move(settling);
    };
    auto running = run();
    auto *dialog = shownDialog<ExcessPaymentSettlementDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(sent("POST", kCorrectionPreviewPath)[0].json(), Json::object());
    EXPECT_EQ(dialog->amountLabel()->text(), "MVR 0.01");
    EXPECT_EQ(dialog->allocationTexts(), QStringList({"card", "MVR 0.01"}));
    ASSERT_NE(dialog->manualStepNote(), nullptr) << "a card off the gateway is paid back by hand";
    EXPECT_FALSE(dialog->storeCreditOption()->isEnabled()) << "no customer on the order";
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    EXPECT_EQ(dialog->confirmButton()->text(), "Confirm settlement");

    dialog->originalPaymentOption()->click();
    ASSERT_TRUE(dialog->confirmButton()->isEnabled());
    dialog->confirmButton()->click();
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->errorLabel()->isVisibleTo(dialog); }));
    EXPECT_EQ(dialog->confirmButton()->text(), "Retry settlement");
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    EXPECT_FALSE(dialog->originalPaymentOption()->isEnabled());
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->reject();
    drainEvents();
    EXPECT_TRUE(dialog->isVisible()) << "an unknown outcome cannot be left";

    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return settled.has_value(); }));
    EXPECT_TRUE(*settled);
    const QList<RecordedRequest> commits = sent("POST", kCorrectionCreditPath);
    ASSERT_EQ(commits.size(), 2);
    EXPECT_EQ(commits[0].body, commits[1].body);
    EXPECT_EQ(commits[0].json()["method"], "original_payment");
    EXPECT_EQ(snackText(), "Refund recorded to original payment methods");
    // One refund recorded: nothing is due any more.
    RecordedRequest read;
    read.method = "GET";
    read.path = kCorrectionsTestOrderPath;
    read.rawPath = kCorrectionsTestOrderPath.toUtf8();
    const Json reloaded = retail.dispatch(read).body["data"];
    EXPECT_EQ(fieldOf(reloaded, "transactions").size(), 2u);
    EXPECT_EQ(fieldOf(fieldOf(reloaded, "transactions")[1], "kind"), "refund");
}

TEST_F(OrderCorrectionsTest, APendingSettlementOpensLockedAndKeysAreOnePerDialog)
{
    QList<QStringList> calls;
    const auto record = [&calls](QString method,
                                 QString key) -> QCoro::Task<ExcessSettlementRecord> {
        calls << QStringList{method, key};
        co_return ExcessSettlementRecord{u"pending"_s, method};
    };
    const Json preview = {
        {"amount", 20},
        {"original_payment", {{"available", false}, {"reason", "The card has expired."}}},
        {"store_credit", {{"available", true}}}};
    const Json pending = {{"idempotency_key", "pend-1"},
                          {"method", "original_payment"},
                          {"allocations", Json::array({{{"gateway", "stripe"}, {"amount", 20}}})}};
    Json withPending = preview;
    withPending["pending_settlement"] = pending;
    ExcessPaymentSettlementDialog locked(ExcessSettlementPreview::fromJson(withPending), u"MVR"_s,
                                         record, &window);
    locked.show();
    EXPECT_EQ(locked.idempotencyKey(), "pend-1");
    EXPECT_TRUE(locked.originalPaymentOption()->isChecked());
    EXPECT_FALSE(locked.originalPaymentOption()->isEnabled());
    EXPECT_FALSE(locked.storeCreditOption()->isEnabled());
    EXPECT_FALSE(locked.cancelButton()->isEnabled());
    EXPECT_EQ(locked.confirmButton()->text(), "Retry settlement");
    EXPECT_EQ(locked.allocationTexts(), QStringList({"stripe", "MVR 20.00"}));
    EXPECT_EQ(locked.manualStepNote(), nullptr);
    locked.confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return locked.record().has_value(); }));
    EXPECT_EQ(calls, QList<QStringList>({{"original_payment", "pend-1"}}));

    ExcessPaymentSettlementDialog first(ExcessSettlementPreview::fromJson(preview), u"MVR"_s,
                                        record, &window);
    ExcessPaymentSettlementDialog second(ExcessSettlementPreview::fromJson(preview), u"MVR"_s,
                                         record, &window);
    EXPECT_NE(first.idempotencyKey(), second.idempotencyKey());
    EXPECT_EQ(first.idempotencyKey().size(), 36);

    // A definite refusal keeps key and method but lets the user leave: nothing was recorded.
    const auto refuse = [](QString, QString) -> QCoro::Task<ExcessSettlementRecord> {
        throw AppException(u"No store credit for this customer."_s, u"422"_s);
        co_return ExcessSettlementRecord{};
    };
    ExcessPaymentSettlementDialog refused(ExcessSettlementPreview::fromJson(preview), u"MVR"_s,
                                          refuse, &window);
    refused.show();
    const QString key = refused.idempotencyKey();
    refused.selectMethod(u"original_payment"_s);
    EXPECT_FALSE(refused.selectedMethod().has_value()) << "not available";
    refused.storeCreditOption()->click();
    refused.confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return refused.errorLabel()->isVisibleTo(&refused); }));
    EXPECT_TRUE(refused.errorLabel()->text().contains(u"No store credit for this customer."_s));
    EXPECT_EQ(refused.idempotencyKey(), key);
    EXPECT_FALSE(refused.storeCreditOption()->isEnabled());
    EXPECT_EQ(refused.confirmButton()->text(), "Retry settlement");
    EXPECT_TRUE(refused.cancelButton()->isEnabled());
}

TEST_F(OrderCorrectionsTest, AnInsurerPaymentIsCheckedSentOnceAndTheCardFollows)
{
    OrderPerms writer;
    writer.canWrite = true;
    auto *sheet =
        new OrderDetailSheet(container, order(), writer, orderMoneyFormat(u"MVR"_s), {}, &window);
    sheet->setGeometry(0, 0, 1280, 800);
    sheet->show();
    auto card = [&] { return sheet->findChild<OrderInsuranceClaimCard *>(); };
    ASSERT_TRUE(waitUntil([&] { return card() && card()->recordButton(); }));
    const QStringList texts = card()->texts();
    for (const char *text : {"Allied Insurance", "Claim #AIC-7", "Submitted", "Expected coverage",
                             "MVR 500.00", "Received", "Outstanding"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;

    correctionDropFirstAnswer(retail, "POST", kCorrectionClaimPath);
    card()->recordButton()->click();
    auto *dialog = shownDialog<InsurerPaymentDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Record insurer payment · #1090");
    EXPECT_EQ(dialog->amountField()->text(), "500.00");
    EXPECT_FALSE(card()->recordButton()->isEnabled()) << "one recording at a time";
    card()->recordButton()->click();

    dialog->amountField()->setText(u"600"_s);
    dialog->recordButton()->click();
    EXPECT_EQ(dialog->amountError()->text(), "Amount exceeds the outstanding balance");
    dialog->amountField()->setText(u"0"_s);
    dialog->recordButton()->click();
    EXPECT_EQ(dialog->amountError()->text(), "Enter a valid amount");
    drainEvents();
    EXPECT_EQ(retail.count("POST", kCorrectionClaimPath), 0);

    dialog->amountField()->setText(u"300"_s);
    dialog->referenceField()->setText(u"  R "_s);
    dialog->recordButton()->click();
    dialog->recordButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->isLocked() && !dialog->isRecording(); }));
    EXPECT_EQ(dialog->recordButton()->text(), "Retry");
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    EXPECT_TRUE(dialog->amountField()->isReadOnly());
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    dialog->recordButton()->click();
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"Insurer payment recorded"_s; }));

    const QList<RecordedRequest> posts = sent("POST", kCorrectionClaimPath);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0].json(), (Json{{"amount", 300}, {"reference", "R"}}));
    EXPECT_EQ(posts[0].body, posts[1].body);
    EXPECT_FALSE(posts[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
    // The reloaded order holds one insurer payment: 200 still outstanding.
    ASSERT_TRUE(waitUntil([&] {
        return card() && card()->texts().contains(u"MVR 300.00"_s) &&
               card()->texts().contains(u"MVR 200.00"_s);
    }));
    ASSERT_TRUE(card()->recordButton());
    EXPECT_TRUE(card()->recordButton()->isEnabled());

    // A denied claim, or a reader, is offered nothing.
    OrderInsuranceClaimCard denied(*orderInsuranceFigures(order()), orderMoneyFormat(u"MVR"_s));
    EXPECT_EQ(denied.recordButton(), nullptr);
}

TEST_F(OrderCorrectionsTest, ScreenshotsInBothThemes)
{
    window.hide();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyTheme(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        const QString theme = dark ? u"dark"_s : u"light"_s;
        QWidget host;
        host.setGeometry(0, 0, 1280, 800);
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(24, 24, 24, 24);
        OrderPerms writer;
        writer.canWrite = true;
        auto *sheet =
            new OrderDetailSheet(container, order(), writer, orderMoneyFormat(u"MVR"_s), {}, &host);
        layout->addWidget(sheet);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        drainEvents();

        const auto noSave = [](Json, QString) -> QCoro::Task<> { co_return; };
        OrderDetailsDialog details(order(), noSave, {}, &host);
        details.lineField(u"reason"_s)->setText(u"Typo in the name"_s);
        EXPECT_FALSE(saveOverWindow(&host, &details, u"order_details_dialog_"_s + theme).isEmpty());

        const Json preview = {
            {"amount", 25.5},
            {"original_payment",
             {{"available", true},
              {"allocations", Json::array({{{"gateway", "stripe"}, {"amount", 20.5}},
                                           {{"gateway", "cash"}, {"amount", 5}}})}}},
            {"store_credit", {{"available", false}, {"reason", "No customer on the order."}}}};
        ExcessPaymentSettlementDialog settle(
            ExcessSettlementPreview::fromJson(preview), u"MVR"_s,
            [](QString, QString) -> QCoro::Task<ExcessSettlementRecord> {
                co_return ExcessSettlementRecord{};
            },
            &host);
        settle.selectMethod(u"original_payment"_s);
        EXPECT_FALSE(
            saveOverWindow(&host, &settle, u"order_excess_settlement_"_s + theme).isEmpty());

        InsurerPaymentDialog payment(
            {u"C1"_s, u"o-9"_s, u"#1090"_s, u"MVR"_s, Money::fromCents(50000, u"MVR"_s)},
            [](Money, QString, QString) -> QCoro::Task<Json> { co_return Json::object(); }, &host);
        payment.amountField()->setText(u"600"_s);
        payment.recordButton()->click();
        EXPECT_FALSE(
            saveOverWindow(&host, &payment, u"order_insurer_payment_"_s + theme).isEmpty());
    }
}
