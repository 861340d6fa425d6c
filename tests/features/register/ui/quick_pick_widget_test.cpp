// The quick pick panel off screen over the loopback best sellers: its tiles, a weighed product
// going to the register's weight dialog without an "added" message, a counted one into the
// cart, and the empty view.

#include "features/register/ui/quick_pick_widget.h"

#include "foundation/theme/app_theme.h"

#include "features/auth/state/auth_provider.h"
#include "features/cart/state/cart_provider.h"
#include "features/register/ui/register_dialogs.h"
#include "foundation/state/provider_container.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <coroutine>
#include <vector>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kQuickPickRoute = QStringLiteral("/api/v1/products/frequent");

// Records what the panel asks of the register's dialogs.
class QuickPickTestDialogs final : public RegisterDialogs {
public:
    bool offers(Dialog) const override { return true; }
    QCoro::Task<void> openCustomerSearch(QWidget *) override { co_return; }
    QCoro::Task<std::optional<VariantSelectionResult>>
    chooseVariant(QWidget *, ProductModel product, VariantStockLevels) override
    {
        chosenFor.push_back(product.id());
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<WeightEntryResult>>
    enterWeight(QWidget *parent, WeightEntryProductInfo info, VariantModel variant) override
    {
        weighed.push_back(variant.id());
        EXPECT_TRUE(parent);
        EXPECT_EQ(info.name, "Loose rice");
        if (holdWeight) {
            struct Held {
                QuickPickTestDialogs &dialogs;
                bool await_ready() const { return false; }
                void await_suspend(std::coroutine_handle<> handle) { dialogs.heldWeight = handle; }
                void await_resume() const {}
            };
            co_await Held{*this};
        }
        co_return std::nullopt;
    }
    QCoro::Task<void> openCustomItem(QWidget *) override { co_return; }
    QCoro::Task<void> openDiscountEntry(QWidget *) override { co_return; }
    QCoro::Task<bool> overridePrice(QWidget *, CartItem) override { co_return false; }
    QCoro::Task<void> holdCart(QWidget *) override { co_return; }
    QCoro::Task<void> openHeldOrders(QWidget *) override { co_return; }
    QCoro::Task<void> saveAsQuotation(QWidget *) override { co_return; }

    void releaseWeight()
    {
        if (auto handle = std::exchange(heldWeight, {}))
            handle.resume();
    }

    std::vector<QString> chosenFor;
    std::vector<QString> weighed;
    bool holdWeight = false;
    std::coroutine_handle<> heldWeight;
};

Json quickPickItem(Json product, int sold)
{
    return Json{{"product", std::move(product)}, {"stats", {{"total_quantity_sold", sold}}}};
}

class QuickPickWidgetTest : public SessionRestoreFixture {
protected:
    QuickPickWidgetTest()
    {
        overrideAuth(
            container,
            AuthState({.status = AuthStatus::staffLoggedIn,
                       .selectedStore = StoreModel({.id = "s1", .name = "Mart", .currency = "USD"}),
                       .selectedStoreBackend = StoreBackend::retail}));
    }
    void SetUp() override
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        m_font = QApplication::font();
        applyTheme(*qApp, AppTheme::light());
        window.setGeometry(0, 0, 760, 560);
    }
    void TearDown() override
    {
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
    }

    QuickPickWidget *showPanel()
    {
        auto *panel = new QuickPickWidget(container, dialogs, &window);
        panel->setGeometry(window.rect());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(waitUntil([&] {
            return !container.read(frequentProductsProvider).isLoading &&
                   container.notifier(frequentProductsProvider)->tasks().isIdle();
        }));
        drainEvents();
        return panel;
    }
    std::string colaPicture() const
    {
        return retail.baseUrl().toString().toStdString() + "/images/cola.png";
    }
    QString shownSnack()
    {
        auto *snack = window.findChild<SnackBar *>();
        return snack ? snack->text() : QString();
    }
    void tapTile(QuickPickWidget *panel, int index)
    {
        QWidget *tile = panel->tiles().at(index);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        EXPECT_TRUE(waitUntil([&] { return panel->tasks().isIdle(); }));
        drainEvents();
    }

    std::shared_ptr<QuickPickTestDialogs> dialogs = std::make_shared<QuickPickTestDialogs>();
    QWidget window;

private:
    QString m_sheet;
    QPalette m_palette;
    QFont m_font;
};

} // namespace

TEST_F(QuickPickWidgetTest, TilesSellByOneTapAndWeighedGoodsGoToTheScale)
{
    retail.onJson(
        "GET", kQuickPickRoute,
        Json{
            {"data",
             {{"products",
               Json::array(
                   {quickPickItem({{"id", "rice"},
                                   {"title", "Loose rice"},
                                   {"variants", Json::array({Json{{"id", "rice-kg"},
                                                                  {"title", "Per kg"},
                                                                  {"price", 2.5},
                                                                  {"sell_by_weight", true},
                                                                  {"weight_unit", "kg"}}})}},
                                  64),
                    quickPickItem(
                        {{"id", "cola"},
                         {"title", "Cola can"},
                         {"images", Json::array({Json{{"id", 1}, {"src", colaPicture()}}})},
                         {"variants", Json::array({Json{{"id", "cola-1"},
                                                        {"title", "Can"},
                                                        {"price", 1.25},
                                                        {"inventory_quantity", 50}}})}},
                        0),
                    quickPickItem({{"id", "gift"}, {"title", "Gift wrap"}, {"price_min", 3}}, 5),
                    quickPickItem({{"id", "tea"},
                                   {"title", "Green tea"},
                                   {"variants", Json::array({Json{{"id", "tea-1"},
                                                                  {"title", "Box"},
                                                                  {"price", 4},
                                                                  {"inventory_quantity", 0},
                                                                  {"inventory_policy", "deny"}}})}},
                                  2)})}}}});
    QuickPickWidget *panel = showPanel();
    ASSERT_EQ(panel->shownContent(), QuickPickContent::tiles);
    ASSERT_EQ(panel->tiles().size(), 4);
    EXPECT_TRUE(panel->refreshButton()->isVisible());
    EXPECT_FALSE(panel->allProductsButton()->isVisible()) << "nothing to go back to yet";
    const QStringList texts = shownTexts(panel);
    for (const char *text : {"Quick Pick - Popular Items", "Loose rice", "USD 2.50/kg", "64",
                             "USD 1.25", "USD 3.00", "5"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(texts.contains("0")) << "nothing sold: no badge";
    EXPECT_FALSE(panel->tiles().at(0)->findChild<QToolButton *>("quickPickZoom"))
        << "no photo: nothing to zoom";
    ASSERT_TRUE(panel->tiles().at(1)->findChild<QToolButton *>("quickPickZoom"));
    EXPECT_FALSE(saveSnapshot(&window, QStringLiteral("dialog_quick_pick")).isEmpty());

    tapTile(panel, 0);
    EXPECT_EQ(dialogs->weighed, (std::vector<QString>{"rice-kg"}));
    EXPECT_TRUE(container.read(cartProvider).items().isEmpty());
    EXPECT_TRUE(shownSnack().isEmpty()) << "the weight dialog adds; quick pick says nothing";

    tapTile(panel, 1);
    ASSERT_EQ(container.read(cartProvider).items().size(), 1);
    EXPECT_EQ(container.read(cartProvider).items().at(0).variantId(), "cola-1");
    EXPECT_EQ(shownSnack(), "Cola can added to cart");

    tapTile(panel, 2);
    EXPECT_EQ(shownSnack(), "Gift wrap has no variants");
    EXPECT_EQ(container.read(cartProvider).items().size(), 1);
    EXPECT_TRUE(dialogs->chosenFor.empty());

    // Sold out: the cart refuses, and nobody hears "added".
    if (auto *snack = window.findChild<SnackBar *>())
        snack->dismiss();
    drainEvents();
    tapTile(panel, 3);
    EXPECT_EQ(container.read(cartProvider).items().size(), 1);
    EXPECT_TRUE(shownSnack().isEmpty());

    bool backToGrid = false;
    panel->setShowAllProducts([&] { backToGrid = true; });
    ASSERT_TRUE(panel->allProductsButton()->isVisible());
    panel->allProductsButton()->click();
    EXPECT_TRUE(backToGrid);
}

TEST_F(QuickPickWidgetTest, WhileOneProductIsSoldItsTileIsCoveredAndOtherTapsWait)
{
    retail.onJson(
        "GET", kQuickPickRoute,
        Json{{"data",
              {{"products",
                Json::array(
                    {quickPickItem({{"id", "rice"},
                                    {"title", "Loose rice"},
                                    {"variants", Json::array({Json{{"id", "rice-kg"},
                                                                   {"title", "Per kg"},
                                                                   {"price", 2.5},
                                                                   {"sell_by_weight", true}}})}},
                                   3),
                     quickPickItem({{"id", "cola"},
                                    {"title", "Cola can"},
                                    {"variants", Json::array({Json{{"id", "cola-1"},
                                                                   {"title", "Can"},
                                                                   {"price", 1.25},
                                                                   {"inventory_quantity", 9}}})}},
                                   2)})}}}});
    dialogs->holdWeight = true;
    QuickPickWidget *panel = showPanel();
    QWidget *rice = panel->tiles().at(0);
    QTest::mouseClick(rice, Qt::LeftButton, {}, rice->rect().center());
    drainEvents();
    ASSERT_TRUE(dialogs->heldWeight);
    EXPECT_TRUE(rice->findChild<QWidget *>("quickPickCover")->isVisible());
    EXPECT_FALSE(panel->tiles().at(1)->findChild<QWidget *>("quickPickCover")->isVisible());
    QWidget *cola = panel->tiles().at(1);
    QTest::mouseClick(cola, Qt::LeftButton, {}, cola->rect().center());
    drainEvents();
    EXPECT_TRUE(container.read(cartProvider).items().isEmpty()) << "one product at a time";

    dialogs->releaseWeight();
    ASSERT_TRUE(waitUntil([&] { return panel->tasks().isIdle(); }));
    drainEvents();
    EXPECT_FALSE(rice->findChild<QWidget *>("quickPickCover")->isVisible());
    QTest::mouseClick(cola, Qt::LeftButton, {}, cola->rect().center());
    ASSERT_TRUE(waitUntil([&] { return panel->tasks().isIdle(); }));
    EXPECT_EQ(container.read(cartProvider).items().size(), 1);
}

TEST_F(QuickPickWidgetTest, NoSalesYetShowsTheEmptyView)
{
    retail.onJson("GET", kQuickPickRoute, Json{{"data", Json::object()}});
    QuickPickWidget *panel = showPanel();
    EXPECT_EQ(panel->shownContent(), QuickPickContent::empty);
    const QStringList texts = shownTexts(panel);
    EXPECT_TRUE(texts.contains("No sales data yet"));
    EXPECT_TRUE(texts.contains("Popular items will appear here\nafter you start selling"));
    EXPECT_TRUE(panel->tiles().isEmpty());
}
