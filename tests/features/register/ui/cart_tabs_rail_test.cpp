// The cart tabs rail off screen over real open carts: at 20 carts the plus button is off with
// its reason and the counter reads 20/20; a count of 150 reads 99+; the active tab shows the
// checkout total; closing the only cart with items asks "Clear cart?" first.

#include "features/register/ui/cart_tabs_rail.h"

#include "features/cart/state/open_carts_provider.h"
#include "support/register_dialog_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class CartTabsRailTest : public RegisterDialogFixture {
protected:
    CartTabsRailTest()
    {
        tabs = container.notifier(openCartsProvider);
        await(tabs->initialize());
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

    std::shared_ptr<OpenCartsNotifier> tabs;
};

} // namespace

TEST_F(CartTabsRailTest, TwentyCartsFillTheRailAndALargeCountReads99Plus)
{
    CartTabsRail rail(container);
    rail.resize(52, 900);
    rail.show();
    drainEvents();
    EXPECT_EQ(rail.counterText(), "1/20");
    ASSERT_EQ(rail.tiles().size(), 1);
    EXPECT_EQ(rail.tiles()[0]->closeButton(), nullptr) << "the only, empty cart";
    EXPECT_EQ(rail.tiles()[0]->tab().tooltip(QString()), "Cart 1\nEmpty");

    cart->addItemDirectly(dialogLine("a", "1", 2.0, 150));
    await(cart->flushPersist());
    for (int i = 0; i < 19; ++i)
        ASSERT_TRUE(await(tabs->newCart()));
    EXPECT_FALSE(await(tabs->newCart())) << "the 21st";
    drainEvents();

    EXPECT_EQ(rail.counterText(), "20/20");
    EXPECT_FALSE(rail.newCartButton()->isEnabled());
    EXPECT_EQ(rail.newCartButton()->toolTip(), "Maximum 20 carts open");
    ASSERT_EQ(rail.tabs().size(), 20);
    EXPECT_EQ(rail.tabs()[0].badgeText(), "99+");
    EXPECT_EQ(rail.tabs()[0].tooltip(QString()), "Cart 1\n150 items \u00b7 MVR 300.00");
    EXPECT_TRUE(rail.tabs()[19].isActive);
    EXPECT_EQ(rail.tabs()[19].label(), "Cart 20");

    // Back to the full cart: the active tab follows the checkout total.
    tabs->tasks().start(tabs->switchTo(rail.tabs()[0].id), QStringLiteral("test"));
    ASSERT_TRUE(waitUntil([&] { return rail.tabs()[0].isActive; }));
    EXPECT_DOUBLE_EQ(rail.tabs()[0].total, 300.0);
    EXPECT_FALSE(saveSnapshot(&rail, QStringLiteral("dialog_tabs_rail")).isEmpty());
}

TEST_F(CartTabsRailTest, ClosingTheOnlyCartWithItemsAsksThenClearsIt)
{
    cart->addItemDirectly(dialogLine("a", "1", 2.0, 1));
    cart->addItemDirectly(dialogLine("b", "2", 2.0, 2));
    CartTabsRail rail(container);
    rail.show();
    drainEvents();
    ASSERT_EQ(rail.tiles().size(), 1);
    QToolButton *close = rail.tiles()[0]->closeButton();
    ASSERT_NE(close, nullptr);

    close->click();
    ConfirmDialog *asked = question(&rail);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->windowTitle(), "Clear cart?");
    EXPECT_TRUE(shownTexts(asked).contains("\"Cart 1\" has 3 items. It will be cleared."));
    EXPECT_EQ(asked->confirmButton()->text(), "Clear");
    asked->cancelButton()->click();
    drainEvents();
    EXPECT_EQ(cart->state().items().size(), 2) << "Cancel leaves the cart";

    rail.tiles()[0]->closeButton()->click();
    asked = question(&rail);
    ASSERT_NE(asked, nullptr);
    asked->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return cart->state().isEmpty(); }));
    drainEvents();
    EXPECT_EQ(rail.counterText(), "1/20") << "the tab stays";
}
