// The checkout's tip, customer credit, gift card and store credit sections off screen over
// loopback: what each shows, the dialogs they open and what the answers do to the checkout.

#include "features/register/ui/checkout_credit_section.h"
#include "features/register/ui/checkout_credits_section.h"
#include "features/register/ui/checkout_tip_section.h"

#include "data/api/endpoints/customers_api.h"
#include "data/api/endpoints/pos_api.h"
#include "data/repositories/customer_repository.h"
#include "features/register/state/checkout_model.h"
#include "features/register/ui/checkout_sheet_fixture.h"
#include "features/register/ui/gift_card_dialogs.h"
#include "foundation/utils/format/formatting.h"
#include "session/entries/customer_repository_provider.h"
#include "support/json_fields.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kOptionSectionsRepayRoute =
    QStringLiteral("/api/v1/customers/1001/credit-repayments");
const QString kOptionSectionsCreditRoute = QStringLiteral("/api/v1/customers/1001/credit");

class CheckoutOptionSectionsTest : public CheckoutSheetFixture {
protected:
    void SetUp() override
    {
        CheckoutSheetFixture::SetUp();
        auto posApi = std::make_shared<PosApi>(client);
        container.overrideProvider(giftCardRepositoryProvider, [posApi](Ref &) {
            return std::make_shared<GiftCardRepository>(posApi);
        });
        container.overrideProvider(storeCreditRepositoryProvider, [posApi](Ref &) {
            return std::make_shared<StoreCreditRepository>(posApi);
        });
        auto customers = std::make_shared<CustomerRepository>(
            std::make_shared<CustomersApi>(client), container.read(databaseProvider),
            [] { return true; }, clock);
        container.overrideProvider(customerRepositoryProvider,
                                   [customers](Ref &) { return customers; });
        column = new QVBoxLayout(&window);
        column->setAlignment(Qt::AlignTop);
    }
    void TearDown() override
    {
        // The sections go before the model they draw, as on the screen.
        for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            delete child;
        CheckoutSheetFixture::TearDown();
    }

    void addLine(double price)
    {
        CartItem::Fields f;
        f.id = QStringLiteral("line-1");
        f.variantId = QStringLiteral("v1");
        f.productId = QStringLiteral("p1");
        f.title = QStringLiteral("Linen shirt");
        f.priceCents = toCents(price);
        f.quantity = 1;
        cart()->addItemDirectly(CartItem(std::move(f)));
    }
    template<typename Section, typename... Args> Section *place(Args &&...args)
    {
        auto *section = new Section(container, model, std::forward<Args>(args)..., &window);
        column->addWidget(section);
        model.setOnChanged([section] { section->refresh(); });
        drainEvents();
        return section;
    }
    template<typename Dialog> Dialog *opened()
    {
        Dialog *dialog = nullptr;
        waitUntil([&] {
            dialog = window.findChild<Dialog *>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }
    void waitClosed()
    {
        drainEvents();
        waitUntil([&] {
            for (QDialog *dialog : window.findChildren<QDialog *>())
                if (dialog->isVisible())
                    return false;
            return true;
        });
        drainEvents();
    }
    QString snackText()
    {
        QStringList texts;
        for (SnackBar *bar : window.findChildren<SnackBar *>())
            texts << bar->text();
        return texts.join(u'|');
    }
    void signIn(QStringList permissions, const char *role = "cashier")
    {
        auth->set(AuthState(AuthState::Fields{
            .selectedStore = StoreModel(
                StoreModel::Fields{.id = "3", .name = "Harbour Shop", .currency = "MVR"}),
            .staff = StaffModel(StaffModel::Fields{.id = "7", .name = "Sam", .role = role}),
            .permissions = std::move(permissions)}));
    }

    CheckoutModel model;
    QVBoxLayout *column = nullptr;
};

} // namespace

TEST_F(CheckoutOptionSectionsTest, TipPresetsCustomAndClear)
{
    addLine(80);
    model.setCheckoutTotalCents(8000);
    auto *section = place<CheckoutTipSection>();
    ASSERT_EQ(section->tiles().size(), 5);
    EXPECT_FALSE(section->summaryStrip()->isVisibleTo(section));
    EXPECT_FALSE(section->clearButton()->isVisibleTo(section));

    section->tiles()[1]->click();
    EXPECT_TRUE(section->tiles()[1]->isSelected());
    EXPECT_EQ(section->summaryLabel()->text(), "15% tip");
    EXPECT_EQ(section->summaryAmount()->text(), "+MVR 12.00");
    EXPECT_TRUE(section->clearButton()->isVisibleTo(section));
    EXPECT_EQ(model.amountText(), "80.00") << "a tip leaves the amount field alone";
    EXPECT_EQ(model.orderTotalWithTipCents(), 9200);
    ASSERT_TRUE(waitUntil([&] { return section->tiles()[1]->selectedShare() == 1.0; }));
    drainEvents();
    EXPECT_FALSE(saveSnapshot(&window, QStringLiteral("payment_tips")).isEmpty());

    // Not a number: the preset stays.
    section->tiles()[4]->click();
    auto *dialog = opened<CustomTipDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->amountField()->text(), "12.00");
    dialog->amountField()->setText(QStringLiteral("abc"));
    dialog->applyButton()->click();
    waitClosed();
    EXPECT_EQ(model.tipPercentage(), 15);

    section->tiles()[4]->click();
    dialog = opened<CustomTipDialog>();
    ASSERT_TRUE(dialog);
    dialog->amountField()->setText(QStringLiteral("7.5"));
    QTest::keyClick(dialog->amountField(), Qt::Key_Return);
    waitClosed();
    EXPECT_TRUE(section->tiles()[4]->isSelected());
    EXPECT_FALSE(section->tiles()[1]->isSelected());
    EXPECT_EQ(section->summaryLabel()->text(), "Custom tip");
    EXPECT_EQ(section->summaryAmount()->text(), "+MVR 7.50");

    section->clearButton()->click();
    EXPECT_FALSE(section->summaryStrip()->isVisibleTo(section));
    for (TipButton *tile : section->tiles())
        EXPECT_FALSE(tile->isSelected());
}

TEST_F(CheckoutOptionSectionsTest, TipOfEighteenPercentOn33_33ShowsSixAndACardLegCompletes)
{
    addLine(33.33);
    model.setCheckoutTotalCents(3333);
    auto *section = place<CheckoutTipSection>();
    section->tiles()[2]->click();
    EXPECT_EQ(section->summaryAmount()->text(), "+MVR 6.00");
    model.setSplitMode(true);
    model.selectMethod(SplitPaymentMethod::card);
    model.setAmountText(formatAmount(model.remainingAmount()));
    model.addPayment();
    EXPECT_TRUE(model.canComplete());
}

TEST_F(CheckoutOptionSectionsTest, CreditRepaymentIsGatedAndRetriedOnceWithTheSameKey)
{
    backend.onJson(
        "GET", kOptionSectionsCreditRoute,
        Json{{"data", {{"credit_limit", 500}, {"credit_used", 120}, {"available_credit", 380}}}});
    backend.onSequence("POST", kOptionSectionsRepayRoute,
                       {FakeResponse::json(503, Json{{"message", "Try again"}}),
                        FakeResponse::json(201, Json{{"data", {{"id", "r1"}, {"amount", 20}}}})});
    signIn({"customers:read"});
    model.setCheckoutTotalCents(5000);
    auto *section = place<CheckoutCreditSection>();
    EXPECT_FALSE(section->isVisibleTo(&window)) << "no customer, no section";

    cart()->setCustomer(CustomerModel({.id = "1001", .firstName = "Ann"}));
    EXPECT_TRUE(section->isVisibleTo(&window));
    EXPECT_EQ(section->messageLabel()->text(), "Tap refresh to load credit details.");
    section->refreshSummary();
    ASSERT_TRUE(waitUntil([&] { return model.sections().creditSummary.has_value(); }));
    drainEvents();
    EXPECT_EQ(section->limitLabel()->text(), "Limit: MVR 500.00");
    EXPECT_EQ(section->usedLabel()->text(), "Used: MVR 120.00");
    EXPECT_EQ(section->availableLabel()->text(), "Available: MVR 380.00");
    EXPECT_FALSE(section->repaymentButton()->isEnabled()) << "no customers:write";

    signIn({"customers:write"});
    ASSERT_TRUE(section->repaymentButton()->isEnabled());
    EXPECT_FALSE(saveSnapshot(&window, QStringLiteral("payment_credit")).isEmpty());

    section->repaymentButton()->click();
    auto *dialog = opened<CreditRepaymentDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->width(), 420);
    EXPECT_EQ(dialog->methodField()->currentData().toString(), "cash");
    dialog->amountField()->setText(QStringLiteral("0"));
    dialog->saveButton()->click();
    EXPECT_TRUE(dialog->errorLabel()->isVisibleTo(dialog));
    EXPECT_TRUE(dialog->isVisible());
    dialog->amountField()->setText(QStringLiteral("20"));
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return snackText().contains("Credit repayment"); }));
    EXPECT_EQ(snackText(), "Credit repayment recorded successfully");
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", kOptionSectionsCreditRoute) == 2; }));

    const QList<RecordedRequest> sent = backend.requests("POST", kOptionSectionsRepayRoute);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].header("idempotency-key").startsWith("rpmt_"));
    EXPECT_EQ(sent[0].header("idempotency-key"), sent[1].header("idempotency-key"));
    const Json body = json::parse(sent[1].body);
    EXPECT_EQ(fieldOf(body, "payment_method"), "cash");
    EXPECT_FALSE(body.contains("reference"));
}

TEST_F(CheckoutOptionSectionsTest, CreditFailuresShowInTheSectionAndAsARedNotice)
{
    backend.onJson("GET", kOptionSectionsCreditRoute,
                   Json{{"data", {{"credit_limit", 100}, {"credit_used", 0}}}});
    signIn({}, "admin");
    cart()->setCustomer(CustomerModel({.id = "1001", .firstName = "Ann"}));
    auto *section = place<CheckoutCreditSection>();
    section->refreshSummary();
    ASSERT_TRUE(waitUntil([&] { return model.sections().creditSummary.has_value(); }));
    drainEvents();
    EXPECT_FALSE(section->repaymentButton()->isEnabled()) << "nothing used";

    backend.onJson("GET", kOptionSectionsCreditRoute,
                   Json{{"data", {{"credit_limit", 100}, {"credit_used", 40}}}});
    section->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return section->repaymentButton()->isEnabled(); }))
        << "an administrator may record one";
    backend.onJson("POST", kOptionSectionsRepayRoute, Json{{"message", "<b>Closed</b>"}}, 422);
    section->repaymentButton()->click();
    auto *dialog = opened<CreditRepaymentDialog>();
    ASSERT_TRUE(dialog);
    dialog->amountField()->setText(QStringLiteral("15"));
    dialog->referenceField()->setText(QStringLiteral(" RC-9 "));
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), "Failed to record credit repayment: <b>Closed</b>");
    SnackBar *notice = window.findChild<SnackBar *>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->tone(), SnackBarTone::error);
    EXPECT_EQ(json::parse(backend.lastRequest().body)["reference"], "RC-9");
    EXPECT_EQ(backend.count("GET", kOptionSectionsCreditRoute), 2) << "no reload after a refusal";

    backend.onJson("GET", kOptionSectionsCreditRoute, Json{{"message", "<b>Down</b>"}}, 500);
    section->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return model.sections().creditSummaryError.has_value(); }));
    drainEvents();
    EXPECT_TRUE(
        section->messageLabel()->text().startsWith("Failed to fetch customer credit summary: "));
    EXPECT_EQ(section->messageLabel()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(section->repaymentButton()->isVisibleTo(section));
}

TEST_F(CheckoutOptionSectionsTest, GiftCardLimitIsTheTotalAndCancelKeepsTheCard)
{
    backend.onJson("POST", QStringLiteral("/api/v1/pos/validate-gift-card"),
                   Json{{"data", {{"valid", true}, {"code", "GC-7788"}, {"balance", 80}}}});
    model.setCheckoutTotalCents(5000);
    model.setTip(5, std::nullopt);
    auto *section = place<CheckoutGiftCardSection>();
    EXPECT_TRUE(section->addButton()->isVisibleTo(section));
    EXPECT_FALSE(section->appliedBox()->isVisibleTo(section));

    section->addButton()->click();
    auto *dialog = opened<GiftCardDialog>();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(dialog->codeField(), QStringLiteral("gc-7788"));
    dialog->validateButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->controller().codeLocked(); }));
    EXPECT_EQ(dialog->amountField()->text(), "50.00") << "at most the total, tip left out";
    dialog->applyButton()->click();
    waitClosed();
    ASSERT_TRUE(model.appliedGiftCard());
    EXPECT_EQ(model.appliedGiftCard()->amount.cents(), 5000);
    EXPECT_EQ(model.amountText(), "5.00");
    EXPECT_EQ(section->appliedBox()->nameLabel()->text(), "GC-7788");
    EXPECT_EQ(section->appliedBox()->amountLabel()->text(), "-MVR 50.00");
    EXPECT_FALSE(saveSnapshot(&window, QStringLiteral("payment_gift_card")).isEmpty());

    model.setAmountText(QStringLiteral("3"));
    section->appliedBox()->editButton()->click();
    dialog = opened<GiftCardDialog>();
    ASSERT_TRUE(dialog);
    dialog->cancelButton()->click();
    waitClosed();
    EXPECT_TRUE(model.appliedGiftCard()) << "Cancel keeps the card";
    EXPECT_EQ(model.amountText(), "3");

    section->appliedBox()->editButton()->click();
    dialog = opened<GiftCardDialog>();
    ASSERT_TRUE(dialog);
    dialog->removeButton()->click();
    waitClosed();
    EXPECT_FALSE(model.appliedGiftCard());
    EXPECT_EQ(model.amountText(), "55.00");
    EXPECT_TRUE(section->addButton()->isVisibleTo(section));
    EXPECT_EQ(backend.count("POST", QStringLiteral("/api/v1/pos/validate-gift-card")), 1);
}

TEST_F(CheckoutOptionSectionsTest, StoreCreditEditOffersWhatIsDueAndNeedsACustomer)
{
    model.setCheckoutTotalCents(10000);
    int searches = 0;
    CheckoutStoreCreditHooks hooks;
    hooks.selectCustomer = [&searches]() -> QCoro::Task<std::optional<CustomerModel>> {
        ++searches;
        co_return std::nullopt;
    };
    auto *section = place<CheckoutStoreCreditSection>(std::move(hooks));
    EXPECT_TRUE(section->addCustomerButton()->isVisibleTo(section));
    EXPECT_TRUE(section->hintLabel()->isVisibleTo(section));
    EXPECT_FALSE(section->applyButton()->isVisibleTo(section));
    section->addCustomerButton()->click();
    drainEvents();
    EXPECT_EQ(searches, 1);
    EXPECT_FALSE(window.findChild<StoreCreditDialog *>()) << "no pick, nothing else opens";
    await(section->showStoreCreditDialog());
    EXPECT_EQ(snackText(), "Please select a customer to use store credit");

    cart()->setCustomer(CustomerModel({.id = "1001", .firstName = "Ann", .lastName = "Lee"}));
    EXPECT_TRUE(section->applyButton()->isVisibleTo(section));
    model.setAppliedStoreCredit(AppliedStoreCredit{.customerId = "1001",
                                                   .customerLabel = "Ann Lee",
                                                   .balance = Money::fromReal(60),
                                                   .amount = Money::fromReal(30)});
    EXPECT_EQ(section->appliedBox()->nameLabel()->text(), "Ann Lee");
    EXPECT_EQ(section->appliedBox()->amountLabel()->text(), "-MVR 30.00");

    section->appliedBox()->editButton()->click();
    auto *dialog = opened<StoreCreditDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->controller().amount().amountToCover(), 70.0);
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(-20, -20));
    waitClosed();
    EXPECT_TRUE(model.appliedStoreCredit()) << "a dismissal keeps the store credit";

    section->appliedBox()->removeButton()->click();
    EXPECT_FALSE(model.appliedStoreCredit());
    EXPECT_EQ(model.amountText(), "100.00");
    EXPECT_EQ(backend.count("POST", QStringLiteral("/api/v1/pos/store-credit")), 0);
}
