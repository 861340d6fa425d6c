// The gift card and store credit dialogs off screen over loopback: typed codes become upper
// case with only letters, digits and hyphens; the proposal and quick amounts; a refused
// amount; and the three answers payment tells apart.

#include "features/register/ui/gift_card_dialogs.h"

#include "foundation/state/provider_container.h"
#include "support/retail_client_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/show_modal.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kGiftCardDialogRoute = QStringLiteral("/api/v1/pos/validate-gift-card");

class TenderDialogsTest : public RetailClientFixture {
protected:
    TenderDialogsTest()
    {
        container.overrideProvider(giftCardRepositoryProvider, [this](Ref &) {
            return std::make_shared<GiftCardRepository>(posApi);
        });
        container.overrideProvider(storeCreditRepositoryProvider, [this](Ref &) {
            return std::make_shared<StoreCreditRepository>(posApi);
        });
        window.resize(1024, 768);
        window.show();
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

    ProviderContainer container;
    QWidget window;
};

} // namespace

TEST_F(TenderDialogsTest, ATypedCodeIsValidatedAndTheOrderTotalProposed)
{
    backend.onJson("POST", kGiftCardDialogRoute,
                   Json{{"data", {{"valid", true}, {"code", "AB-12CD"}, {"balance", 50}}}});
    auto shown = showGiftCardDialog(&window, container, QStringLiteral("MVR"), std::nullopt, 20);
    auto *dialog = opened<GiftCardDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->width(), 480);
    QTest::keyClicks(dialog->codeField(), QStringLiteral("ab-12 cd"));
    EXPECT_EQ(dialog->codeField()->text(), "AB-12CD");
    dialog->validateButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->controller().codeLocked(); }));
    EXPECT_EQ(backend.lastRequest().body, R"({"code":"AB-12CD"})");
    EXPECT_EQ(dialog->amountField()->text(), "20.00");
    EXPECT_FALSE(dialog->codeField()->isEnabled());

    dialog->amountField()->setText(QStringLiteral("25"));
    dialog->applyButton()->click();
    drainEvents();
    const QStringList texts = shownTexts(dialog);
    for (const char *text : {"Gift Card", "Order Total", "MVR 20.00", "Valid Gift Card",
                             "Available Balance: MVR 50.00", "Full Amount", "Cancel", "Apply",
                             "Amount exceeds order total (MVR 20.00)"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(dialog->findChild<QPushButton *>("tenderOrderTotalButton")->isVisibleTo(dialog));
    EXPECT_FALSE(texts.contains("Remove"));
    EXPECT_FALSE(saveSnapshot(dialog, QStringLiteral("dialog_gift_card")).isEmpty());

    dialog->findChild<QPushButton *>("tenderFullAmount")->click();
    QTest::keyClick(dialog->amountField(), Qt::Key_Return);
    const GiftCardDialogResult result = await(std::move(shown));
    EXPECT_EQ(result.answer, TenderDialogAnswer::applied);
    ASSERT_TRUE(result.record);
    EXPECT_EQ(result.record->amount.cents(), 2000);
    EXPECT_EQ(result.record->code, "AB-12CD");
}

TEST_F(TenderDialogsTest, RemoveCancelAndATapOutsideAnswerApart)
{
    const AppliedGiftCard card{
        .code = "AB-12CD", .balance = Money::fromReal(50), .amount = Money::fromReal(15)};
    {
        auto shown = showGiftCardDialog(&window, container, QStringLiteral("MVR"), card, 20);
        auto *dialog = opened<GiftCardDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->amountField()->text(), "15.00");
        dialog->removeButton()->click();
        EXPECT_EQ(await(std::move(shown)).answer, TenderDialogAnswer::removed);
    }
    drainEvents();
    {
        auto shown = showGiftCardDialog(&window, container, QStringLiteral("MVR"), card, 20);
        auto *dialog = opened<GiftCardDialog>();
        ASSERT_TRUE(dialog);
        dialog->changeCodeButton()->click();
        EXPECT_TRUE(dialog->codeField()->isEnabled());
        EXPECT_TRUE(dialog->validateButton()->isVisibleTo(dialog));
        EXPECT_FALSE(dialog->applyButton()->isVisibleTo(dialog));
        dialog->cancelButton()->click();
        EXPECT_EQ(await(std::move(shown)).answer, TenderDialogAnswer::cancelled);
    }
    drainEvents();
    {
        auto shown = showGiftCardDialog(&window, container, QStringLiteral("MVR"), card, 20);
        auto *dialog = opened<GiftCardDialog>();
        ASSERT_TRUE(dialog);
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(-20, -20));
        EXPECT_EQ(await(std::move(shown)).answer, TenderDialogAnswer::cancelled);
    }
    EXPECT_EQ(backend.count("POST", kGiftCardDialogRoute), 0);
}

TEST_F(TenderDialogsTest, StoreCreditLooksUpTheCustomerOnceShown)
{
    backend.onJson("POST", QStringLiteral("/api/v1/pos/store-credit"),
                   Json{{"data", {{"available", true}, {"balance", 12.5}, {"currency", "MVR"}}}});
    window.resize(420, 800);
    const CustomerModel customer(
        {.id = "c-9", .email = "mia@example.test", .firstName = "Mia", .lastName = "Rasheed"});
    auto shown = showStoreCreditDialog(&window, container, QStringLiteral("MVR"), customer,
                                       std::nullopt, 20);
    auto *dialog = opened<StoreCreditDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->width(), 420);
    ASSERT_TRUE(waitUntil([&] { return dialog->controller().creditAvailable(); }));
    EXPECT_EQ(backend.lastRequest().body, R"({"customer_id":"c-9"})");
    EXPECT_EQ(dialog->amountField()->text(), "12.50");
    const QStringList texts = shownTexts(dialog);
    for (const char *text :
         {"Store Credit", "Mia Rasheed", "mia@example.test", "Store Credit Available",
          "Balance: MVR 12.50", "Use Balance", "Remaining to pay: MVR 7.50"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(texts.contains("Order Total") && texts.contains("Remove"));
    EXPECT_FALSE(saveSnapshot(dialog, QStringLiteral("dialog_store_credit")).isEmpty());

    dialog->applyButton()->click();
    const StoreCreditDialogResult result = await(std::move(shown));
    EXPECT_EQ(result.answer, TenderDialogAnswer::applied);
    EXPECT_EQ(result.record, (AppliedStoreCredit{.customerId = "c-9",
                                                 .customerLabel = "Mia Rasheed",
                                                 .balance = Money::fromReal(12.5),
                                                 .amount = Money::fromReal(12.5)}));
}
