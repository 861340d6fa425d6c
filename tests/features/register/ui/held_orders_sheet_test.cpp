// The hold dialog and the held orders sheet off screen on a loopback backend: holding empties
// the cart and answers true; the sheet lists held carts with their ages, recalling into a
// cart with lines asks "Replace Current Cart?" and Cancel leaves everything; a recall closes
// the sheet with its message.

#include "features/register/ui/held_orders_sheet.h"

#include "support/register_dialog_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/snack_bar.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class HeldOrdersSheetTest : public RegisterDialogFixture {
protected:
    HeldOrdersSheetTest()
    {
        window.resize(1100, 800);
        window.show();
        online = false;
    }

    ConfirmDialog *question(QWidget *root)
    {
        ConfirmDialog *found = nullptr;
        waitUntil([&] {
            found = root->findChild<ConfirmDialog *>();
            return found && found->isVisible();
        });
        return found;
    }

    void holdLines(QList<CartItem> lines, const QString &name)
    {
        for (const CartItem &line : lines)
            cart->addItemDirectly(line);
        HoldCartController hold(container);
        ASSERT_TRUE(await(hold.hold(name)));
    }

    QWidget window;
};

} // namespace

TEST_F(HeldOrdersSheetTest, HoldingEmptiesTheCartAndAnswersTrue)
{
    cart->addItemDirectly(dialogLine("a", "1", 2.0, 2));
    cart->addItemDirectly(dialogLine("b", "2", 1.0, 3));
    auto answer = showHoldCartDialog(&window, container);
    HoldCartDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = window.findChild<HoldCartDialog *>()); }));
    drainEvents();
    EXPECT_TRUE(
        shownTexts(dialog).contains("Save this order to recall later. The cart has 5 item(s)."));
    dialog->nameField()->setText(QStringLiteral("Table 5"));
    dialog->holdButton()->click();
    EXPECT_TRUE(await(std::move(answer)));
    EXPECT_TRUE(cart->state().isEmpty());
    const QList<HeldOrderData> held = await(heldOrders->getHeldOrders());
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held[0].name(), QStringLiteral("Table 5"));
}

TEST_F(HeldOrdersSheetTest, RecallIntoALineFilledCartAsksFirst)
{
    holdLines({dialogLine("a", "1", 12.5, 1)}, QStringLiteral("Table 5"));
    clock.advance(std::chrono::minutes(61));
    holdLines(
        {dialogLine("b", "2", 2.0, 1), dialogLine("c", "3", 1.0, 2), dialogLine("d", "4", 4.0, 1)},
        QString());
    cart->addItemDirectly(dialogLine("mine", "9", 5.0, 1));

    HeldOrdersSheet sheet(container, clock, &window);
    sheet.setAnimated(false);
    auto shown = sheet.execAsync();
    ASSERT_TRUE(waitUntil([&] { return sheet.bodyState() == "list"; }));
    ASSERT_EQ(sheet.model()->rowCount(), 2);
    const QModelIndex first = sheet.model()->index(0);
    EXPECT_EQ(first.data(HeldOrdersListModel::TitleRole).toString(), "Table 5");
    EXPECT_EQ(first.data(HeldOrdersListModel::SummaryRole).toString(), "1 item \u2022 MVR 12.50");
    EXPECT_EQ(first.data(HeldOrdersListModel::AgeRole).toString(), "1h ago");
    const QModelIndex second = sheet.model()->index(1);
    EXPECT_TRUE(second.data(HeldOrdersListModel::TitleRole).toString().startsWith("Held Order"));
    EXPECT_EQ(second.data(HeldOrdersListModel::SummaryRole).toString(), "3 items \u2022 MVR 8.00");
    EXPECT_EQ(second.data(HeldOrdersListModel::AgeRole).toString(), "Just now");
    EXPECT_FALSE(saveSnapshot(&sheet, QStringLiteral("dialog_held_orders")).isEmpty());

    const HeldOrderData order = sheet.model()->orders()[0];
    sheet.tasks().start(sheet.recall(order), QStringLiteral("test"));
    ConfirmDialog *asked = question(&sheet);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->windowTitle(), "Replace Current Cart?");
    asked->cancelButton()->click();
    drainEvents();
    EXPECT_EQ(cart->state().items()[0].id(), "mine");
    EXPECT_EQ(await(heldOrders->getHeldOrders()).size(), 2) << "Cancel keeps the held order";

    sheet.tasks().start(sheet.recall(order), QStringLiteral("test"));
    asked = question(&sheet);
    ASSERT_NE(asked, nullptr);
    asked->confirmButton()->click();
    EXPECT_EQ(await(std::move(shown)), QDialog::Accepted) << "a recall closes the sheet";
    ASSERT_EQ(cart->state().items().size(), 1);
    EXPECT_EQ(cart->state().items()[0].priceCents(), 1250);
    EXPECT_EQ(await(heldOrders->getHeldOrders()).size(), 1);
    SnackBar *message = window.window()->findChild<SnackBar *>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "Order \"Table 5\" recalled");
    EXPECT_EQ(message->tone(), SnackBarTone::success);
}

TEST_F(HeldOrdersSheetTest, NoHeldOrdersShowsTheEmptyState)
{
    HeldOrdersSheet sheet(container, clock, &window);
    sheet.setAnimated(false);
    auto shown = sheet.execAsync();
    ASSERT_TRUE(waitUntil([&] { return sheet.bodyState() == "empty"; }));
    EXPECT_TRUE(shownTexts(&sheet).contains("No held orders"));
    sheet.reject();
    EXPECT_EQ(await(std::move(shown)), QDialog::Rejected);
}

TEST_F(HeldOrdersSheetTest, DeletingAsksAndAServerOrderOfflineFailsWithItsReason)
{
    holdLines({dialogLine("a", "1", 1.0, 1)}, QStringLiteral("Kept"));
    HeldOrdersSheet sheet(container, clock, &window);
    sheet.setAnimated(false);
    auto shown = sheet.execAsync();
    ASSERT_TRUE(waitUntil([&] { return sheet.bodyState() == "list"; }));

    const HeldOrderData local = sheet.model()->orders()[0];
    sheet.tasks().start(sheet.requestDelete(local), QStringLiteral("test"));
    ConfirmDialog *asked = question(&sheet);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->windowTitle(), "Delete Held Order?");
    asked->cancelButton()->click();
    drainEvents();
    EXPECT_EQ(await(heldOrders->getHeldOrders()).size(), 1) << "Cancel keeps it";

    sheet.tasks().start(sheet.requestDelete(local), QStringLiteral("test"));
    question(&sheet)->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return sheet.bodyState() == "empty"; }));
    SnackBar *message = sheet.findChild<SnackBar *>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "Order deleted");

    const HeldOrderData server = HeldOrderData::fromJson(Json{{"id", 42}, {"name", "S"}});
    sheet.tasks().start(sheet.requestDelete(server), QStringLiteral("test"));
    question(&sheet)->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        const auto bars = sheet.findChildren<SnackBar *>();
        return !bars.isEmpty() && bars.last()->tone() == SnackBarTone::error;
    }));
    EXPECT_EQ(sheet.findChildren<SnackBar *>().last()->text(),
              "Failed to delete: Exception: Cannot delete server held order while offline");
    sheet.reject();
    await(std::move(shown));
}
