// A card number typed as a card tender's reference, at the demo bistro's payment sheet
// offscreen: refused inside the sheet before anything is sent, so neither the loopback backend
// nor the request log ever sees it; a reference that only resembles one goes out as typed.

#include "features/restaurant/orders/ui/restaurant_payment_sheet.h"
#include "features/restaurant/ui/order_payment_fixture.h"
#include "support/json_fields.h"
#include "support/log_capture.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kCardReferenceOrder = u"ro-1003"_s;
const QString kCardReferenceRefusal =
    u"The reference looks like a card number. Enter the terminal's approval or transaction "
    "reference instead, never the card number."_s;

class PaymentCardReferenceTest : public OrderPaymentFixture {
protected:
    static void type(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
};

} // namespace

TEST_F(PaymentCardReferenceTest, ACardNumberAsTheReferenceIsRefusedBeforeAnythingIsSent)
{
    logEnabled = true;
    const LogCapture log("kelvra.HTTP");
    ASSERT_TRUE(open(kCardReferenceOrder));
    RestaurantPaymentSheet *sheet = pay();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->tenderChip(PaymentTender::creditCard), Qt::LeftButton);
    type(sheet->amountField(), u"10"_s);
    sheet->confirmationBox()->setChecked(true);
    ASSERT_TRUE(sheet->recordButton()->isEnabled());

    // Visa and Mastercard test numbers, bare, grouped by spaces or hyphens, 13 to 16 digits.
    for (const QString &typed : {u"4111111111111111"_s, u"4111 1111 1111 1111"_s,
                                 u" 5500-0000-0000-0004 "_s, u"4222222222222"_s}) {
        SCOPED_TRACE(typed.toStdString());
        type(sheet->referenceField(), typed);
        QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return sheet->errorLabel()->isVisible(); }));
        EXPECT_EQ(sheet->errorLabel()->text(), kCardReferenceRefusal);
        EXPECT_FALSE(sheet->form().locked()) << "nothing went out, so the fields stay open";
        QCoreApplication::processEvents();
        EXPECT_TRUE(payments(kCardReferenceOrder).isEmpty());
    }
    EXPECT_FALSE(log.all().contains(u"/payment"_s)) << "no payment request was ever logged";

    // Digits that fail the check are a terminal's reference like any other and go as typed.
    type(sheet->referenceField(), u"4111 1111 1111 1112"_s);
    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return payments(kCardReferenceOrder).size() == 1; }));
    const Json body = payments(kCardReferenceOrder).at(0).json();
    EXPECT_EQ(fieldOf(body, "method"), "credit_card");
    EXPECT_EQ(fieldOf(body, "reference"), "4111 1111 1111 1112");
}
