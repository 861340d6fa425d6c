// The cart panel and the phone bar off screen, over the real cart holder: the lines model
// tells a view exactly which row changed, each line shows only the controls it can use, the
// header and buttons follow the cart and the rights, and the totals follow the summaries.

#include "features/register/ui/cart_panel.h"
#include "features/register/ui/inline_quantity_field.h"
#include "features/register/ui/mobile_retail_cart_bar.h"

#include "features/register/ui/cart_widget_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/snack_bar.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace kelvra;
using namespace kelvra::test;

namespace {

QStringList cartPanelToolTips(QWidget *root)
{
    QStringList tips;
    for (auto *button : root->findChildren<QToolButton *>())
        if (button->isVisibleTo(root) && !button->toolTip().isEmpty())
            tips << button->toolTip();
    return tips;
}

class CartPanelTest : public CartWidgetFixture {
protected:
    CartPanel *showPanel(int width = 380, bool compact = false)
    {
        panel =
            std::make_unique<CartPanel>(container, *router, CartPanelServices{.dialogs = dialogs});
        panel->setCompact(compact);
        panel->resize(width, 760);
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return panel.get();
    }
    std::unique_ptr<CartPanel> panel;
};

} // namespace

TEST(CartLinesModelTest, AOneLineChangeIsOneDataChangedForItsRowOnly)
{
    CartLinesModel model;
    model.setItems({cartFixtureLine("a", "Apple", 1, 1), cartFixtureLine("b", "Bread", 2, 1),
                    cartFixtureLine("c", "Milk", 3, 1)});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    QList<CartItem> next = model.items();
    next[1] = next[1].copyWith({.quantity = 4});
    model.setItems(next);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 1);
    EXPECT_EQ(inserted.count() + removed.count() + reset.count(), 0);

    // The same lines again: nothing at all.
    model.setItems(next);
    EXPECT_EQ(changed.count(), 1);

    // A removed middle line and an appended one: one removal, one insertion, no change.
    model.setItems({next[0], next[2], cartFixtureLine("d", "Eggs", 4, 1)});
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.rowOf(QStringLiteral("d")), 2);
    EXPECT_EQ(model.data(model.index(2), CartLinesModel::IdRole).toString(), "d");
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(CartPanelTest, AChangedLineRebuildsItsOwnTileOnly)
{
    cart->addItemDirectly(cartFixtureLine("a", "Apple", 1, 1));
    cart->addItemDirectly(cartFixtureLine("b", "Bread", 2, 1));
    showPanel();
    CartLineTile *apple = panel->linesView()->tileFor(QStringLiteral("a"));
    CartLineTile *bread = panel->linesView()->tileFor(QStringLiteral("b"));
    ASSERT_TRUE(apple && bread);
    bread->plusButton()->click();
    drainEvents();
    EXPECT_EQ(cart->state().items().at(1).quantity(), 2);
    EXPECT_EQ(panel->linesView()->tileFor(QStringLiteral("a")), apple);
    EXPECT_EQ(apple->rebuildCount(), 0);
    EXPECT_EQ(bread->rebuildCount(), 1);
    EXPECT_EQ(bread->quantityField()->text(), "2");
}

// A long sale holds tiles for the rows in view only; a row scrolled to gets its tile with its
// own line, and the tile being edited stays while it scrolls away.
TEST_F(CartPanelTest, ALongCartHoldsTilesForTheRowsInViewOnly)
{
    for (int i = 0; i < 200; ++i)
        cart->addItemDirectly(cartFixtureLine(QByteArray::number(i).constData(),
                                              QByteArray("Line ") + QByteArray::number(i), 1, 1));
    showPanel(380, 760);
    CartLinesView *view = panel->linesView();
    EXPECT_GT(view->tileCount(), 3);
    EXPECT_LT(view->tileCount(), 40);
    ASSERT_NE(view->tileAt(0), nullptr);
    EXPECT_EQ(view->tileAt(199), nullptr);
    const int rowHeight = view->tileAt(0)->height();
    EXPECT_GE(view->widget()->height(), 200 * rowHeight) << "the scroll range covers every row";

    // The editor of the first line keeps its tile at the far end of the list.
    InlineQuantityField *field = view->tileAt(0)->quantityField();
    field->setFocus();
    CartLineTile *last = view->scrollToRow(199);
    drainEvents();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->item().id(), "199");
    EXPECT_TRUE(shownTexts(last).contains("Line 199"));
    EXPECT_EQ(view->tileAt(0) ? view->tileAt(0)->quantityField() : nullptr, field);
    EXPECT_LT(view->tileCount(), 40);

    // A line added at the end while the list shows its end is built and drawn there.
    cart->addItemDirectly(cartFixtureLine("new", "Scanned", 2, 1));
    drainEvents();
    CartLineTile *added = view->scrollToRow(200);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->item().id(), "new");
    EXPECT_TRUE(
        view->viewport()->rect().contains(added->mapTo(view->viewport(), added->rect().center())));
    added->plusButton()->click();
    drainEvents();
    EXPECT_EQ(cart->state().items().constLast().quantity(), 2);

    // Removing lines above keeps the rows in order under their tiles.
    cart->removeItem(QStringLiteral("0"));
    drainEvents();
    CartLineTile *first = view->scrollToRow(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->item().id(), "1");
}

TEST_F(CartPanelTest, AnEmptyCartOffersOnlyTheHeldOrders)
{
    showPanel();
    const QStringList texts = shownTexts(panel.get());
    EXPECT_TRUE(texts.contains("Cart is empty"));
    EXPECT_TRUE(texts.contains("Current Order"));
    EXPECT_FALSE(texts.contains("Subtotal"));
    EXPECT_FALSE(panel->findChild<QLabel *>("cartPanelBadge")->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->clearButton()->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->saveQuotationButton()->isVisibleTo(panel.get()));
    ASSERT_TRUE(panel->holdButton() && panel->checkoutButton() && panel->heldOrdersButton());
    EXPECT_FALSE(panel->holdButton()->isEnabled());
    EXPECT_FALSE(panel->checkoutButton()->isEnabled());
    EXPECT_TRUE(panel->heldOrdersButton()->isEnabled());
    panel->heldOrdersButton()->click();
    drainEvents();
    EXPECT_EQ(dialogs->opened, QStringList{"held"});
}

TEST_F(CartPanelTest, AWeighedOrUnitLineGetsOnlyRemoveItem)
{
    cart->addItemDirectly(cartFixtureWeighedLine());
    cart->addItemDirectly(cartFixtureLine("u1", "Rope", 10.0, 1,
                                          Json{{"sold_by_unit", true},
                                               {"entered_quantity", 2.5},
                                               {"entered_unit_code", "m"},
                                               {"unit_price", 4.0}}));
    cart->addItemDirectly(cartFixtureLine("p1", "Soap", 3.0, 2));
    setTotal(29.0);
    showPanel();
    CartLineTile *weighed = panel->linesView()->tileFor(QStringLiteral("w1"));
    ASSERT_NE(weighed, nullptr);
    EXPECT_EQ(weighed->priceLabel()->text(), "MVR 12.00/kg = MVR 6.00");
    EXPECT_TRUE(shownTexts(weighed).contains("0.500 kg"));
    EXPECT_EQ(cartPanelToolTips(weighed), QStringList{"Remove item"});
    EXPECT_EQ(weighed->quantityField(), nullptr);
    // Sold by the metre: its amount is the measure, so it has no quantity to step either.
    CartLineTile *rope = panel->linesView()->tileFor(QStringLiteral("u1"));
    EXPECT_EQ(cartPanelToolTips(rope), QStringList{"Remove item"});
    CartLineTile *soap = panel->linesView()->tileFor(QStringLiteral("p1"));
    EXPECT_EQ(cartPanelToolTips(soap), (QStringList{"Decrease", "Increase"}));
    EXPECT_EQ(soap->quantityField()->text(), "2");

    weighed->removeButton()->click();
    drainEvents();
    EXPECT_EQ(cart->state().items().size(), 2);
    EXPECT_EQ(panel->linesView()->tileCount(), 2);
}

TEST_F(CartPanelTest, QuantityControlsFollowTheStockLimitAndTheField)
{
    cart->addItemDirectly(cartFixtureLine(
        "s1", "Cola", 1.5, 2, Json{{"available_quantity", 2}, {"inventory_policy", "deny"}}));
    showPanel();
    CartLineTile *tile = panel->linesView()->tileFor(QStringLiteral("s1"));
    EXPECT_FALSE(tile->plusButton()->isEnabled());
    EXPECT_TRUE(tile->minusButton()->isEnabled());
    // A typed quantity the line cannot hold is refused and the old one shows again.
    InlineQuantityField *field = tile->quantityField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "5");
    QTest::keyClick(field, Qt::Key_Return);
    drainEvents();
    EXPECT_EQ(cart->state().items().at(0).quantity(), 2);
    EXPECT_EQ(panel->linesView()->tileFor(QStringLiteral("s1"))->quantityField()->text(), "2");
    // Minus at 2, then at 1 removes the line.
    panel->linesView()->tileFor(QStringLiteral("s1"))->minusButton()->click();
    drainEvents();
    EXPECT_EQ(cart->state().items().at(0).quantity(), 1);
    EXPECT_TRUE(panel->linesView()->tileFor(QStringLiteral("s1"))->plusButton()->isEnabled());
    panel->linesView()->tileFor(QStringLiteral("s1"))->minusButton()->click();
    drainEvents();
    EXPECT_TRUE(cart->state().isEmpty());
    EXPECT_TRUE(shownTexts(panel.get()).contains("Cart is empty"));
}

TEST_F(CartPanelTest, SwipeRemovesALineAndALongPressAsksForAnOverride)
{
    cart->addItemDirectly(cartFixtureLine("a", "Apple", 1, 1));
    cart->addItemDirectly(cartFixtureLine("b", "Bread", 2, 1));
    showPanel();
    CartLineTile *bread = panel->linesView()->tileFor(QStringLiteral("b"));
    QWidget *title = bread->findChild<QLabel *>("cartLineTitle");
    const QPoint start = title->mapTo(bread, title->rect().center());
    QTest::mousePress(bread, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(bread, start - QPoint(step * 25, 0));
    QTest::mouseRelease(bread, Qt::LeftButton, {}, start - QPoint(250, 0));
    drainEvents();
    ASSERT_EQ(cart->state().items().size(), 1);
    EXPECT_EQ(cart->state().items().at(0).id(), "a");

    CartLineTile *apple = panel->linesView()->tileFor(QStringLiteral("a"));
    QWidget *appleTitle = apple->findChild<QLabel *>("cartLineTitle");
    QTest::mousePress(appleTitle, Qt::LeftButton);
    clock.advance(std::chrono::milliseconds(600));
    drainEvents();
    QTest::mouseRelease(appleTitle, Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(dialogs->opened, QStringList{"override:a"});
}

TEST_F(CartPanelTest, ARightClickOrTheMenuKeyOnALineAsksForTheOverrideALongPressDoes)
{
    cart->addItemDirectly(cartFixtureLine("a", "Apple", 1, 2));
    cart->addItemDirectly(cartFixtureWeighedLine());
    showPanel();
    struct TriggerCase {
        CartLineTrigger trigger;
        const char *line;
        bool onTitle; // else on the line's first button
    };
    for (const TriggerCase &c : {TriggerCase{CartLineTrigger::rightClick, "a", true},
                                 TriggerCase{CartLineTrigger::rightClick, "w1", true},
                                 TriggerCase{CartLineTrigger::menuKey, "a", false},
                                 TriggerCase{CartLineTrigger::menuKey, "w1", false}}) {
        SCOPED_TRACE(std::string(c.line) +
                     (c.trigger == CartLineTrigger::rightClick ? " right click" : " menu key"));
        dialogs->opened.clear();
        CartLineTile *tile = panel->linesView()->tileFor(QString::fromLatin1(c.line));
        ASSERT_NE(tile, nullptr);
        QWidget *target = c.onTitle
                              ? static_cast<QWidget *>(tile->findChild<QLabel *>("cartLineTitle"))
                          : tile->minusButton() ? static_cast<QWidget *>(tile->minusButton())
                                                : tile->removeButton();
        ASSERT_NE(target, nullptr);
        triggerCartLineActions(c.trigger, target);
        drainEvents();
        EXPECT_EQ(dialogs->opened, QStringList{QStringLiteral("override:") + c.line});
        EXPECT_EQ(cart->state().items().size(), 2) << "nothing removed or changed";
        EXPECT_EQ(cart->state().items().at(0).quantity(), 2);
    }

    // Without the override dialog the line has no actions to open.
    dialogs->offered.remove(RegisterDialogs::Dialog::PriceOverride);
    showPanel();
    dialogs->opened.clear();
    triggerCartLineActions(
        CartLineTrigger::rightClick,
        panel->linesView()->tileFor(QStringLiteral("a"))->findChild<QLabel *>("cartLineTitle"));
    drainEvents();
    EXPECT_TRUE(dialogs->opened.isEmpty());
}

TEST_F(CartPanelTest, HeaderTotalsAndButtonsFollowTheCart)
{
    cart->addItemDirectly(cartFixtureLine("a", "Basmati rice", 18.0, 2,
                                          Json{{"original_price", 20.0},
                                               {"price_override_reason", "Price match"},
                                               {"batch_id", "B-7"},
                                               {"batch_label", "Lot 7"}}));
    cart->addItemDirectly(cartFixtureWeighedLine());
    cart->setShippingMethod(
        SelectedShippingMethod({.title = "Courier", .priceCents = 2500, .code = "CR"}));
    setTotal(67.0);
    container.notifier(cartFixtureDiscountProvider)
        ->set({.manualDiscountCents = 0, .automaticDiscountCents = 0, .isLoading = true});
    showPanel();
    QStringList texts = shownTexts(panel.get());
    for (const char *text :
         {"MVR 20.00", "MVR 18.00", "Price match", "Batch Lot 7", "Subtotal", "MVR 42.00",
          "Checking promotions", "Shipping", "MVR 25.00", "Total", "MVR 67.00", "3"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    // No discount row while both amounts are 0, even while promotions are checked.
    EXPECT_FALSE(texts.contains("Discount"));
    EXPECT_TRUE(panel->saveQuotationButton()->isVisible());
    EXPECT_TRUE(panel->holdButton()->isEnabled());
    EXPECT_TRUE(panel->checkoutButton()->isEnabled());
    // Without a shipping picker there is nothing to choose, but the stored method can go.
    EXPECT_TRUE(texts.contains("Courier"));
    EXPECT_FALSE(panel->findChild<QToolButton *>("cartChooseBatch"));

    container.notifier(cartFixtureDiscountProvider)
        ->set({.manualDiscountCents = 200, .automaticDiscountCents = 150});
    setTotal(63.5);
    texts = shownTexts(panel.get());
    EXPECT_TRUE(texts.contains("-MVR 3.50"));
    EXPECT_FALSE(texts.contains("Checking promotions"));
    EXPECT_TRUE(texts.contains("MVR 63.50"));
    drainEvents();
    EXPECT_FALSE(saveSnapshot(panel.get(), QStringLiteral("cart_panel_380")).isEmpty());

    // Compact: 40 px photos, no hint under the customer.
    panel->setCompact(true);
    drainEvents();
    EXPECT_EQ(panel->linesView()->tileAt(0)->findChild<QWidget *>("cartLineThumb")->width(), 40);
    EXPECT_FALSE(shownTexts(panel.get()).contains("Tap to add customer"));
    panel->setCompact(false);
    drainEvents();
    EXPECT_TRUE(shownTexts(panel.get()).contains("Tap to add customer"));

    // Neither administrator nor "quotations:write": no save button.
    auth->set(cartFixtureSession());
    EXPECT_FALSE(panel->saveQuotationButton()->isVisibleTo(panel.get()));
    auth->set(cartFixtureSession({}, QStringLiteral("admin")));
    EXPECT_TRUE(panel->saveQuotationButton()->isVisibleTo(panel.get()));

    panel->clearButton()->click();
    drainEvents();
    EXPECT_TRUE(cart->state().isEmpty());
}

TEST_F(CartPanelTest, UnbuiltDialogsAndPaymentLeaveNoButtons)
{
    dialogs->offered.clear();
    container.overrideProvider(builtScreensProvider,
                               [](Ref &) { return BuiltScreens(QSet<QString>{}); });
    cart->addItemDirectly(cartFixtureLine("a", "Apple", 1, 1));
    showPanel();
    EXPECT_EQ(panel->holdButton(), nullptr);
    EXPECT_EQ(panel->checkoutButton(), nullptr);
    EXPECT_EQ(panel->heldOrdersButton(), nullptr);
    EXPECT_EQ(panel->saveQuotationButton(), nullptr);
    EXPECT_FALSE(shownTexts(panel.get()).contains("Tap to add customer"));
}

TEST_F(CartPanelTest, HoldTellsOnlyWhenTheCartWasHeldAndCheckoutWaitsForPayment)
{
    cart->addItemDirectly(cartFixtureLine("a", "Apple", 1, 1));
    showPanel();
    dialogs->holdSucceeds = false;
    panel->holdButton()->click();
    drainEvents();
    EXPECT_EQ(panel->findChild<SnackBar *>(), nullptr);
    EXPECT_FALSE(cart->state().isEmpty());

    dialogs->holdSucceeds = true;
    panel->holdButton()->click();
    drainEvents();
    auto *snack = panel->window()->findChild<SnackBar *>();
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->text(), "Order placed on hold");
    EXPECT_EQ(snack->tone(), SnackBarTone::success);

    cart->addItemDirectly(cartFixtureLine("b", "Bread", 2, 1));
    QSignalSpy closed(panel.get(), &CartPanel::paymentClosed);
    panel->checkoutButton()->click();
    drainEvents();
    EXPECT_EQ(router->location(), "/payment");
    EXPECT_EQ(closed.count(), 0);
    router->pop();
    drainEvents();
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(CartPanelTest, TheTaxRowShowsExemptAndIncludedTaxes)
{
    CartTaxRow row(container, QStringLiteral("MVR"));
    TaxSummary summary;
    summary.taxLabel = QStringLiteral("GST (8%)");
    summary.taxCents = 240;
    summary.taxesIncluded = true;
    container.notifier(cartFixtureTaxProvider)->set(summary);
    EXPECT_EQ(row.labelText()->text(), "GST (8%)");
    EXPECT_EQ(row.amountText()->text(), "MVR 2.40");
    EXPECT_EQ(row.mark()->toolTip(), "Tax included in prices");
    EXPECT_FALSE(row.mark()->isHidden());
    EXPECT_TRUE(row.spinner()->isHidden());
    summary.isTaxExempt = true;
    summary.isLoading = true;
    container.notifier(cartFixtureTaxProvider)->set(summary);
    EXPECT_TRUE(row.amountText()->font().italic());
    EXPECT_EQ(row.mark()->toolTip(), "");
    EXPECT_FALSE(row.spinner()->isHidden());
}

TEST_F(CartPanelTest, ThePhoneBarCountsItemsAndOpensTheCartOnlyWithLines)
{
    EXPECT_EQ(MobileRetailCartBar::itemsText(0), "Cart is empty");
    EXPECT_EQ(MobileRetailCartBar::itemsText(1), "1 item");
    EXPECT_EQ(MobileRetailCartBar::itemsText(2), "2 items");
    MobileRetailCartBar bar(container, *router);
    bar.resize(420, 72);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_EQ(bar.countText()->text(), "Cart is empty");
    EXPECT_FALSE(bar.checkoutButton()->isEnabled());
    QTest::mouseClick(bar.cartArea(), Qt::LeftButton);
    EXPECT_EQ(router->location(), "/");

    cart->addItemDirectly(cartFixtureLine("a", "Apple", 1, 1));
    setTotal(1.0);
    EXPECT_EQ(bar.countText()->text(), "1 item");
    cart->addItemDirectly(cartFixtureLine("a2", "Apple", 1, 1).copyWith({.variantId = "v-a"}));
    EXPECT_EQ(bar.countText()->text(), "2 items");
    EXPECT_EQ(bar.badge()->text(), "2");
    EXPECT_EQ(bar.totalText()->text(), "MVR 1.00");
    EXPECT_TRUE(bar.checkoutButton()->isEnabled());
    QTest::mouseClick(bar.cartArea(), Qt::LeftButton);
    EXPECT_EQ(router->location(), "/cart");
}
