// What a pending order offers as its intended method and the note it carries.

#include "features/register/state/pending_order.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(PendingOrderTest, CreditIsOfferedOnlyWithACustomerAndARememberedCreditFallsBackToCash)
{
    const QList<SplitPaymentMethod> walkIn = pendingOrderMethods(false);
    EXPECT_EQ(walkIn, (QList<SplitPaymentMethod>{SplitPaymentMethod::cash, SplitPaymentMethod::card,
                                                 SplitPaymentMethod::bankTransfer}));
    EXPECT_EQ(pendingOrderMethods(true).last(), SplitPaymentMethod::credit);
    EXPECT_EQ(preselectedPendingMethod(SplitPaymentMethod::credit, walkIn),
              SplitPaymentMethod::cash);
    EXPECT_EQ(preselectedPendingMethod(SplitPaymentMethod::card, walkIn), SplitPaymentMethod::card);
}

TEST(PendingOrderTest, TheNoteKeepsTheCartNoteAboveThePendingLine)
{
    const struct {
        std::optional<QString> cartNote;
        SplitPaymentMethod method;
        std::optional<QString> pendingNote;
        QString expected;
    } cases[] = {
        {std::nullopt, SplitPaymentMethod::cash, std::nullopt, "Pending — collect via Cash"},
        {"  ", SplitPaymentMethod::bankTransfer, " ", "Pending — collect via Transfer"},
        {" Gift wrap ", SplitPaymentMethod::card, " pay on pickup ",
         "Gift wrap\nPending — collect via Card: pay on pickup"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pendingOrderNote(c.cartNote, c.method, c.pendingNote), c.expected);
}
