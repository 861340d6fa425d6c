// The pay-later flow: the sheet's offer, the three prompts in order, and the pending mode set
// only while the submission runs.

#include "features/register/ui/pay_later_sheet.h"

#include "data/api/endpoints/shipping_api.h"
#include "features/register/state/checkout_model.h"
#include "features/register/ui/checkout_sheet_fixture.h"
#include "features/register/ui/shipping_method_picker.h"
#include "support/widget_snapshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Waits for a visible button with this text in any window and clicks it.
bool clickVisibleButton(const QString &text)
{
    QPushButton *found = nullptr;
    const bool shown = waitUntil([&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            for (QPushButton *button : window->findChildren<QPushButton *>())
                if (button->isVisible() && button->text() == text)
                    found = button;
        return found != nullptr;
    });
    if (shown)
        found->click();
    drainEvents();
    return shown;
}

template<typename T> T *visibleDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<T *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

class PayLaterTest : public CheckoutSheetFixture {
protected:
    void SetUp() override
    {
        CheckoutSheetFixture::SetUp();
        container.overrideProvider(shippingApiProvider,
                                   [this](Ref &) { return std::make_shared<ShippingApi>(client); });
        backend.onJson("GET", QStringLiteral("/api/v1/shipping/zones"),
                       Json{{"data", Json::array()}});
    }
    PayLaterHooks hooks()
    {
        return PayLaterHooks{
            .selectCustomer = [this]() -> QCoro::Task<void> {
                ++customerSearches;
                co_return;
            },
            .processPayment = [this]() -> QCoro::Task<void> {
                seenDuringSubmission = model.sections();
                co_return;
            },
        };
    }
    QCoro::Task<void> run(bool &done)
    {
        co_await openSaveAsPendingSheet(&window, container, model, hooks());
        done = true;
    }
    void addLine()
    {
        cart()->addCustomItem(std::nullopt, 1, false, std::nullopt, true, Money::fromReal(20.0),
                              QStringLiteral("Alteration"));
    }

    CheckoutModel model;
    int customerSearches = 0;
    std::optional<CheckoutModel::Sections> seenDuringSubmission;
};

} // namespace

TEST_F(PayLaterTest, AnEmptyCartOnlySetsTheBannerAndCancelChangesNothing)
{
    bool done = false;
    run(done);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(model.errorMessage(), "Cart is empty.");
    EXPECT_EQ(visibleDialog<PayLaterSheet>(), nullptr);

    addLine();
    model.updateSections(
        [](CheckoutModel::Sections &s) { s.pendingMethod = SplitPaymentMethod::credit; });
    done = false;
    run(done);
    PayLaterSheet *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = visibleDialog<PayLaterSheet>()) != nullptr; }));
    // No customer: three methods, and the remembered credit falls back to cash.
    ASSERT_EQ(sheet->methodChips().size(), 3);
    EXPECT_EQ(sheet->selectedMethod(), SplitPaymentMethod::cash);
    sheet->methodChips()[2]->click();
    sheet->noteField()->setPlainText("typed then dropped");
    sheet->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(seenDuringSubmission.has_value());
    EXPECT_EQ(model.sections().pendingMethod, SplitPaymentMethod::credit);
    EXPECT_FALSE(model.sections().pendingNote.has_value());
}

TEST_F(PayLaterTest, SaveAsksInOrderThenSubmitsInPendingModeAndResetsAfterwards)
{
    addLine();
    bool done = false;
    run(done);
    PayLaterSheet *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = visibleDialog<PayLaterSheet>()) != nullptr; }));
    sheet->methodChips()[2]->click();
    sheet->noteField()->setPlainText("  WhatsApp order  ");
    QTest::qWait(400); // the slide-in runs on real time
    saveSnapshot(sheet, "sale_pay_later");
    sheet->saveButton()->click();

    ASSERT_TRUE(clickVisibleButton("Add Customer"));
    EXPECT_EQ(customerSearches, 1);
    ASSERT_TRUE(clickVisibleButton("Choose"));
    // The fulfilment sheet opens; closing it without a choice leaves no fulfilment.
    ShippingPickerSheet *picker = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (picker = visibleDialog<ShippingPickerSheet>()) != nullptr; }));
    picker->closeButton()->click();
    drainEvents();
    ASSERT_TRUE(clickVisibleButton("Yes, notify"));
    ASSERT_TRUE(waitUntil([&] { return done; }));

    ASSERT_TRUE(seenDuringSubmission.has_value());
    EXPECT_TRUE(seenDuringSubmission->saveAsPending);
    EXPECT_TRUE(seenDuringSubmission->notifyCustomerOfPending);
    EXPECT_EQ(seenDuringSubmission->pendingMethod, SplitPaymentMethod::bankTransfer);
    EXPECT_EQ(seenDuringSubmission->pendingNote, "WhatsApp order");
    EXPECT_FALSE(model.sections().saveAsPending);
    EXPECT_FALSE(model.sections().notifyCustomerOfPending);
    EXPECT_EQ(model.sections().pendingMethod, SplitPaymentMethod::bankTransfer);
    EXPECT_FALSE(cartState().shippingMethod().has_value());
}
