// Quick pick without widgets: what a tile says, which view shows, and the one-tap sale down
// each road (no variants, one, several, weighed), one product at a time, silent once closed.

#include "features/register/state/quick_pick_controller.h"

#include "support/async_test.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <stdexcept>
#include <vector>

using namespace kelvra;
using namespace kelvra::test;

namespace {

Json quickPickVariant(const char *id, double price, Json extra = Json::object())
{
    Json variant{{"id", id}, {"title", id}, {"price", price}};
    variant.update(extra);
    return variant;
}

FrequentProduct quickPickProduct(Json variants, std::int64_t sold = 3, Json extra = Json::object())
{
    Json product{{"id", "p1"},
                 {"title", "Mango"},
                 {"status", "active"},
                 {"variants", std::move(variants)},
                 {"images", Json::array({Json{{"id", 1}, {"src", "https://img/a.png"}},
                                         Json{{"id", 2}, {"src", "https://img/b.png"}}})}};
    product.update(extra);
    return FrequentProduct{ProductModel::fromJson(product), sold};
}

// Holds a dialog's answer until the test releases it.
struct QuickPickGate {
    std::coroutine_handle<> waiter;
    bool open = false;

    auto wait()
    {
        struct Awaiter {
            QuickPickGate &gate;
            bool await_ready() const { return gate.open; }
            void await_suspend(std::coroutine_handle<> handle) { gate.waiter = handle; }
            void await_resume() const {}
        };
        return Awaiter{*this};
    }
    void release()
    {
        open = true;
        if (auto handle = std::exchange(waiter, {}))
            handle.resume();
    }
};

struct QuickPickAdded {
    QString variantId;
    std::int64_t quantity = 0;
    std::optional<QString> image;
};

class QuickPickControllerTest : public ::testing::Test {
protected:
    QuickPickController::Actions actions()
    {
        QuickPickController::Actions a;
        // The sheet is a member coroutine: its frame keeps the fixture, while this closure
        // dies with the controller (a test closes it while the sheet is open).
        a.chooseVariant = [this](ProductModel) { return sheet(); };
        a.enterWeight =
            [this](WeightEntryProductInfo info,
                   VariantModel variant) -> QCoro::Task<std::optional<WeightEntryResult>> {
            weighed.push_back(variant.id());
            EXPECT_EQ(info.name, "Mango");
            co_return WeightEntryResult{};
        };
        a.addVariant = [this](const std::optional<QString> &image, const QString &title,
                              const VariantModel &variant, std::int64_t quantity) {
            if (failAdd)
                throw std::runtime_error("disk full");
            EXPECT_EQ(title, "Mango");
            added.push_back({variant.id(), quantity, image});
            return acceptAdd;
        };
        a.message = [this](const QString &text, QuickPickMessage kind) {
            messages.push_back(
                (kind == QuickPickMessage::warning ? QStringLiteral("warn: ") : QString()) + text);
        };
        return a;
    }

    QCoro::Task<std::optional<VariantSelectionResult>> sheet()
    {
        ++sheets;
        if (gate)
            co_await gate->wait();
        co_return chosen;
    }

    std::optional<VariantSelectionResult> chosen;
    QuickPickGate *gate = nullptr;
    bool acceptAdd = true;
    bool failAdd = false;
    int sheets = 0;
    std::vector<QString> weighed;
    std::vector<QuickPickAdded> added;
    std::vector<QString> messages;
};

} // namespace

TEST(QuickPickTileTest, PriceLineBadgeAndPictures)
{
    struct Case {
        Json variants;
        Json extra;
        const char *price;
        bool perUnit;
    };
    const Case cases[] = {
        {Json::array({quickPickVariant("v", 9,
                                       {{"sell_by_weight", true},
                                        {"unit_price", 45.5},
                                        {"weight_unit_price", 40},
                                        {"price_unit_code", "kg"}})}),
         Json::object(), "USD 45.50/kg", true},
        {Json::array(
             {quickPickVariant("v", 9, {{"sell_by_unit", true}, {"weight_unit_price", 40}})}),
         Json::object(), "USD 40.00/each", true},
        {Json::array({quickPickVariant("v", 9, {{"sell_by_unit", true}, {"selling_unit", "m"}})}),
         Json::object(), "USD 9.00/m", true},
        {Json::array({quickPickVariant("v", 12.5), quickPickVariant("w", 99)}), Json::object(),
         "USD 12.50", false},
        {Json::array(), Json{{"price_min", 7.25}}, "USD 7.25", false},
        {Json::array(), Json::object(), "USD 0.00", false},
    };
    for (const Case &c : cases) {
        const QuickPickTileView view =
            quickPickTileFor(quickPickProduct(c.variants, 3, c.extra), QStringLiteral("USD"));
        EXPECT_EQ(view.priceText, c.price);
        EXPECT_EQ(view.pricedPerUnit, c.perUnit) << c.price;
    }
    const QuickPickTileView view = quickPickTileFor(quickPickProduct(Json::array(), 0), "MVR");
    EXPECT_TRUE(view.badge.isEmpty()) << "nothing sold: no badge";
    EXPECT_EQ(view.imageUrl, "https://img/a.png");
    EXPECT_EQ(view.imageUrls.size(), 2);
    EXPECT_EQ(quickPickTileFor(quickPickProduct(Json::array(), 64), "MVR").badge, "64");
}

TEST(QuickPickTileTest, HeldTilesOutlastAReloadAndAFailure)
{
    FrequentProductsState state;
    EXPECT_EQ(quickPickContent(state), QuickPickContent::empty);
    state.isLoading = true;
    EXPECT_EQ(quickPickContent(state), QuickPickContent::loading);
    state.isLoading = false;
    state.error = QStringLiteral("offline");
    EXPECT_EQ(quickPickContent(state), QuickPickContent::failed);
    state.products = {quickPickProduct(Json::array())};
    EXPECT_EQ(quickPickContent(state), QuickPickContent::tiles);
    state.isLoading = true;
    EXPECT_EQ(quickPickContent(state), QuickPickContent::tiles);
}

TEST_F(QuickPickControllerTest, EachRoadOfATap)
{
    const Json weighedVariant = quickPickVariant("kg", 30, {{"sell_by_weight", true}});
    const Json countVariant = quickPickVariant("box", 12);
    const Json three = Json::array({countVariant, weighedVariant, quickPickVariant("bag", 5)});
    struct Case {
        const char *name;
        Json variants;
        std::optional<std::pair<Json, std::int64_t>> sheetAnswer;
        bool accept;
        std::vector<QString> weighed;
        int addedQuantity; // 0: nothing added
        std::vector<QString> messages;
    };
    const std::vector<Case> cases = {
        {"no variants", Json::array(), std::nullopt, true, {}, 0, {"warn: Mango has no variants"}},
        {"one weighed", Json::array({weighedVariant}), std::nullopt, true, {"kg"}, 0, {}},
        {"one counted",
         Json::array({countVariant}),
         std::nullopt,
         true,
         {},
         1,
         {"Mango added to cart"}},
        {"refused", Json::array({countVariant}), std::nullopt, false, {}, 1, {}},
        {"sheet weighed, 4 dropped",
         three,
         std::pair{weighedVariant, std::int64_t(4)},
         true,
         {"kg"},
         0,
         {}},
        {"sheet counted",
         three,
         std::pair{countVariant, std::int64_t(3)},
         true,
         {},
         3,
         {"Mango added to cart"}},
        {"sheet dismissed", three, std::nullopt, true, {}, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        weighed.clear();
        added.clear();
        messages.clear();
        acceptAdd = c.accept;
        chosen.reset();
        if (c.sheetAnswer)
            chosen = VariantSelectionResult{VariantModel::fromJson(c.sheetAnswer->first),
                                            c.sheetAnswer->second};
        QuickPickController controller(QStringLiteral("MVR"), actions());
        await(controller.tap(quickPickProduct(c.variants)));
        EXPECT_EQ(weighed, c.weighed);
        if (c.addedQuantity == 0) {
            EXPECT_TRUE(added.empty());
        } else {
            ASSERT_EQ(added.size(), 1u);
            EXPECT_EQ(added[0].quantity, c.addedQuantity);
            EXPECT_EQ(added[0].image, QStringLiteral("https://img/a.png"));
        }
        EXPECT_EQ(messages, c.messages);
        EXPECT_FALSE(controller.processing());
    }
}

TEST_F(QuickPickControllerTest, AFailureIsShownAndEndsTheProcessing)
{
    failAdd = true;
    QuickPickController controller(QStringLiteral("MVR"), actions());
    await(controller.tap(quickPickProduct(Json::array({quickPickVariant("box", 12)}))));
    EXPECT_EQ(messages, (std::vector<QString>{"warn: Error: disk full"}));
    EXPECT_FALSE(controller.processing());
}

TEST_F(QuickPickControllerTest, OneProductAtATime)
{
    QuickPickGate open;
    gate = &open;
    chosen = VariantSelectionResult{VariantModel::fromJson(quickPickVariant("box", 12)), 2};
    const FrequentProduct product =
        quickPickProduct(Json::array({quickPickVariant("box", 12), quickPickVariant("bag", 5)}));
    QuickPickController controller(QStringLiteral("MVR"), actions());
    int changes = 0;
    controller.setOnChanged([&] { ++changes; });

    auto first = controller.tap(product);
    EXPECT_EQ(controller.processing(), QStringLiteral("p1"));
    FrequentProductsState held;
    held.products = {product};
    EXPECT_TRUE(controller.tiles(held).at(0).processing);
    await(controller.tap(product));
    EXPECT_EQ(sheets, 1) << "a second tap while the first runs does nothing";

    open.release();
    await(std::move(first));
    EXPECT_FALSE(controller.processing());
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(added.size(), 1u);

    gate = nullptr;
    await(controller.tap(product));
    EXPECT_EQ(sheets, 2) << "taps work again once it has ended";
}

TEST_F(QuickPickControllerTest, AnAnswerAfterTheCloseChangesAndShowsNothing)
{
    QuickPickGate open;
    gate = &open;
    chosen = VariantSelectionResult{VariantModel::fromJson(quickPickVariant("box", 12)), 1};
    auto controller = std::make_unique<QuickPickController>(QStringLiteral("MVR"), actions());
    auto tapping = controller->tap(
        quickPickProduct(Json::array({quickPickVariant("box", 12), quickPickVariant("bag", 5)})));
    controller.reset();
    open.release();
    await(std::move(tapping));
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(messages.empty());
}
