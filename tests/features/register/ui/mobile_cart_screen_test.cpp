// The phone cart at "/cart" through the router view: clearing asks first and returns to the
// register, the last line swiped away leaves the empty view, a held cart returns with its
// message, and a weighed line offers its batch and removal only.

#include "features/register/ui/mobile_cart_screen.h"
#include "features/register/ui/mobile_cart_screens.h"

#include "features/register/ui/cart_lines.h"
#include "features/register/ui/cart_widget_fixture.h"
#include "features/register/ui/inline_quantity_field.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace kelvra;
using namespace kelvra::test;

namespace {

QStringList mobileCartToolTips(QWidget *root)
{
    QStringList tips;
    for (auto *button : root->findChildren<QToolButton *>())
        if (button->isVisibleTo(root) && !button->toolTip().isEmpty())
            tips << button->toolTip();
    return tips;
}

ConfirmDialog *mobileCartQuestion()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<ConfirmDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

class MobileCartScreenTest : public CartWidgetFixture {
protected:
    void TearDown() override
    {
        view.reset();
        CartWidgetFixture::TearDown();
    }
    MobileCartScreen *open(QStringList permissions = {QStringLiteral("quotations:write")})
    {
        auth->set(cartFixtureSession(std::move(permissions)));
        ScreenRegistry registry;
        registry.addScreen(
            QStringLiteral("MobileCartScreen"), [this](const RouterPage &, Router &r) -> QWidget * {
                return new MobileCartScreen(container, r, CartPanelServices{.dialogs = dialogs});
            });
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(420, 820);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        router->push(QStringLiteral("/cart"));
        drainEvents();
        return screen();
    }
    MobileCartScreen *screen() const
    {
        return qobject_cast<MobileCartScreen *>(view->currentPage());
    }

    std::unique_ptr<RouterView> view;
};

} // namespace

TEST(MobileCartScreensTest, TheRouteBuildsTheScreen)
{
    ScreenRegistry registry;
    ProviderContainer container;
    addMobileCartScreens(registry, container);
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(QStringLiteral("MobileCartScreen")));
    auto router = makeAppRouter({}, {}, QStringLiteral("/"));
    EXPECT_TRUE(BuiltScreens::ofThisBuild().offers(*router, QStringLiteral("/cart")));
}

TEST_F(MobileCartScreenTest, ShowsTheSaleAndClearsOnlyWhenConfirmed)
{
    cart->addItemDirectly(
        cartFixtureLine("a", "Basmati rice 5 kg family pack", 18.0, 2, Json{{"batch_id", "B-7"}}));
    cart->addItemDirectly(cartFixtureWeighedLine());
    cart->setShippingMethod(
        SelectedShippingMethod({.title = "Courier", .priceCents = 2500, .code = "CR"}));
    setTotal(67.0);
    MobileCartScreen *cartScreen = open();
    ASSERT_NE(cartScreen, nullptr);
    const QStringList texts = shownTexts(cartScreen);
    for (const char *text : {"Cart", "3", "Clear", "Walk-in Customer", "Tap to add customer",
                             "MVR 12.00/kg = MVR 6.00", "Batch B-7", "Subtotal", "MVR 42.00",
                             "Total", "MVR 67.00", "Hold", "Checkout", "View Held Orders"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    // The price of the chosen shipping stays in the total, with no row of its own.
    EXPECT_FALSE(texts.contains("Shipping"));
    EXPECT_TRUE(cartScreen->saveQuotationButton()->isVisible());
    EXPECT_FALSE(saveSnapshot(view.get(), QStringLiteral("mobile_cart")).isEmpty());

    cartScreen->clearButton()->click();
    drainEvents();
    ConfirmDialog *question = mobileCartQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle().isEmpty() ? shownTexts(question).first()
                                                : question->windowTitle(),
              "Clear Cart");
    EXPECT_TRUE(
        shownTexts(question).contains("Are you sure you want to remove all items from the cart?"));
    question->cancelButton()->click();
    drainEvents();
    EXPECT_EQ(cart->state().items().size(), 2);
    EXPECT_EQ(router->location(), "/cart");

    cartScreen->clearButton()->click();
    drainEvents();
    question = mobileCartQuestion();
    ASSERT_NE(question, nullptr);
    question->confirmButton()->click();
    drainEvents();
    EXPECT_TRUE(cart->state().isEmpty());
    EXPECT_EQ(router->location(), "/");
}

TEST_F(MobileCartScreenTest, ARightClickOrTheMenuKeyOnALineAsksForAnOverride)
{
    cart->addItemDirectly(cartFixtureLine("a", "Apple", 1, 1));
    MobileCartScreen *cartScreen = open();
    ASSERT_NE(cartScreen, nullptr);
    for (const CartLineTrigger trigger : {CartLineTrigger::rightClick, CartLineTrigger::menuKey}) {
        dialogs->opened.clear();
        CartLineTile *tile = cartScreen->linesView()->tileFor(QStringLiteral("a"));
        ASSERT_NE(tile, nullptr);
        triggerCartLineActions(
            trigger, trigger == CartLineTrigger::rightClick
                         ? static_cast<QWidget *>(tile->findChild<QLabel *>("cartLineTitle"))
                         : tile->plusButton());
        drainEvents();
        EXPECT_EQ(dialogs->opened, QStringList{"override:a"});
    }
}

TEST_F(MobileCartScreenTest, AWeighedLineOffersItsBatchAndRemovalOnly)
{
    cart->addItemDirectly(cartFixtureWeighedLine());
    cart->addItemDirectly(cartFixtureLine("p", "Soap", 3.0, 1));
    ScreenRegistry registry;
    QList<QString> picked;
    BatchPicker picker =
        [&picked](QWidget *, std::optional<QString>, std::optional<QString>,
                  QString variant) -> QCoro::Task<std::optional<BatchPickerResult>> {
        picked << variant;
        co_return BatchPickerResult{QStringLiteral("B-1"), QStringLiteral("Lot 1")};
    };
    MobileCartScreen screen(container, *router, CartPanelServices{dialogs, picker, {}});
    screen.resize(420, 820);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    CartLineTile *weighed = screen.linesView()->tileFor(QStringLiteral("w1"));
    EXPECT_EQ(mobileCartToolTips(weighed), (QStringList{"Choose batch", "Remove item"}));
    CartLineTile *soap = screen.linesView()->tileFor(QStringLiteral("p"));
    EXPECT_EQ(mobileCartToolTips(soap), (QStringList{"Choose batch", "Decrease", "Increase"}));
    weighed->batchButton()->click();
    drainEvents();
    EXPECT_EQ(picked, QList<QString>{"v-w1"});
    EXPECT_EQ(cart->state().items().at(0).batchLabel(), "Lot 1");
    EXPECT_TRUE(shownTexts(&screen).contains("Batch Lot 1"));
    // Minus on quantity 1 removes the line.
    screen.linesView()->tileFor(QStringLiteral("p"))->minusButton()->click();
    drainEvents();
    EXPECT_EQ(cart->state().items().size(), 1);
}

// The automatic choice answers no batch, and the line's batch goes.
TEST_F(MobileCartScreenTest, TheAutomaticBatchChoiceClearsTheLinesBatch)
{
    cart->addItemDirectly(cartFixtureLine("p", "Soap", 3.0, 1));
    cart->setItemBatch(QStringLiteral("p"), QStringLiteral("B-1"), QStringLiteral("Lot 1"));
    BatchPicker picker = [](QWidget *, std::optional<QString> current, std::optional<QString>,
                            QString) -> QCoro::Task<std::optional<BatchPickerResult>> {
        EXPECT_EQ(current, QStringLiteral("B-1"));
        co_return BatchPickerResult{std::nullopt, std::nullopt};
    };
    MobileCartScreen screen(container, *router, CartPanelServices{dialogs, picker, {}});
    screen.resize(420, 820);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    screen.linesView()->tileFor(QStringLiteral("p"))->batchButton()->click();
    drainEvents();
    EXPECT_FALSE(cart->state().items().at(0).batchId());
    EXPECT_FALSE(cart->state().items().at(0).batchLabel());
}

TEST_F(MobileCartScreenTest, TheLastLineGoneLeavesTheEmptyViewOpen)
{
    cart->addItemDirectly(cartFixtureLine("a", "Apple", 1, 1));
    MobileCartScreen *cartScreen = open({});
    ASSERT_NE(cartScreen, nullptr);
    EXPECT_FALSE(cartScreen->saveQuotationButton()->isVisible()) << "no right, no button";
    CartLineTile *tile = cartScreen->linesView()->tileFor(QStringLiteral("a"));
    QWidget *title = tile->findChild<QLabel *>("cartLineTitle");
    const QPoint start = title->mapTo(tile, title->rect().center());
    QTest::mousePress(tile, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(tile, start - QPoint(step * 20, 0));
    QTest::mouseRelease(tile, Qt::LeftButton, {}, start - QPoint(200, 0));
    drainEvents();
    EXPECT_TRUE(cart->state().isEmpty());
    EXPECT_EQ(router->location(), "/cart");
    EXPECT_TRUE(cartScreen->showsEmptyView());
    const QStringList texts = shownTexts(cartScreen);
    for (const char *text :
         {"Your cart is empty", "Add items from the POS screen", "Back to POS", "View Held Orders"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(cartScreen->bottomBar()->isVisible());
    EXPECT_FALSE(cartScreen->clearButton()->isVisible());
    EXPECT_FALSE(cartScreen->saveQuotationButton()->isVisible());
    auto *back = cartScreen->findChild<QPushButton *>("mobileCartBackToPos");
    back->click();
    drainEvents();
    EXPECT_EQ(router->location(), "/");
}

TEST_F(MobileCartScreenTest, AHeldCartReturnsToTheRegisterWithItsMessage)
{
    cart->addItemDirectly(cartFixtureLine("a", "Apple", 1, 1));
    MobileCartScreen *cartScreen = open();
    ASSERT_NE(cartScreen, nullptr);
    cartScreen->holdButton()->click();
    drainEvents();
    EXPECT_EQ(dialogs->opened, QStringList{"hold"});
    EXPECT_EQ(router->location(), "/");
    auto *snack = view->window()->findChild<SnackBar *>();
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->text(), "Order placed on hold");
}

TEST_F(MobileCartScreenTest, CheckoutPushesPaymentOverThePhoneCart)
{
    cart->addItemDirectly(cartFixtureLine("a", "Apple", 1, 1));
    MobileCartScreen *cartScreen = open();
    ASSERT_NE(cartScreen, nullptr);
    cartScreen->checkoutButton()->click();
    drainEvents();
    EXPECT_EQ(router->location(), "/payment");
    ASSERT_EQ(router->stack().size(), 3u);
    EXPECT_EQ(router->stack().at(1).state.location, "/cart");
}
