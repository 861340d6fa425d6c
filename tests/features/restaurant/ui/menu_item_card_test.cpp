// The order-entry item card offscreen: the sold-out overlay that swallows taps, the price with
// its code through the one money formatter, the first two dietary marks, the name cut at two
// lines, and the picture loaded from a loopback host with the placeholder for none or a
// failure.

#include "features/restaurant/menu/ui/menu_item_card.h"

#include "data/images/product_image_loader.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/shown_texts.h"
#include "support/solid_png.h"
#include "support/widget_snapshot.h"
#include "ui_common/fitted_text.h"
#include "ui_common/product_image.h"
#include "ui_common/themed_widget_test.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>

#include <memory>
#include <optional>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

MenuItemModel menuCardItem(double price, bool soldOut = false, QStringList tags = {},
                           std::optional<QString> imageUrl = std::nullopt, bool active = true)
{
    MenuItemModel::Fields fields;
    fields.id = u"I7"_s;
    fields.name = u"Grilled reef fish with lime"_s;
    fields.priceCents = toCents(price);
    fields.isSoldOut = soldOut;
    fields.isActive = active;
    fields.dietaryTags = std::move(tags);
    fields.imageUrl = std::move(imageUrl);
    return MenuItemModel(fields);
}

class MenuItemCardTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        images.on("GET", u"/img/fish.png"_s,
                  FakeResponse::raw(200, solidPng({300, 200}, Qt::darkCyan), "image/png"));
        images.on("GET", u"/img/missing.png"_s, FakeResponse::empty(404));
        ProductImageLoader::installShared(loader);
    }
    void TearDown() override
    {
        cards.clear();
        drainEvents();
        ProductImageLoader::installShared(nullptr);
        ThemedWidgetTest::TearDown();
    }

    MenuItemCard *show(MenuItemModel item, std::function<void()> onTap = {})
    {
        auto card = std::make_unique<MenuItemCard>(std::move(item), u"MVR"_s, std::move(onTap));
        card->resize(180, 210);
        card->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(card.get()));
        cards.push_back(std::move(card));
        return cards.back().get();
    }
    QString url(const char *path) const
    {
        return images.baseUrl().toString() + QString::fromUtf8(path);
    }

    FakeBackend images;
    QTemporaryDir cacheDir;
    std::shared_ptr<ProductImageLoader> loader = std::make_shared<ProductImageLoader>(
        ProductImageLoader::Options{.cacheDirectory = cacheDir.path()});
    std::vector<std::unique_ptr<MenuItemCard>> cards;
};

} // namespace

TEST_F(MenuItemCardTest, ASoldOutCardShowsTheOverlayAndIgnoresATap)
{
    int taps = 0;
    MenuItemCard *card = show(menuCardItem(12.5, true, {u"Vegan"_s}), [&taps] { ++taps; });
    ASSERT_NE(card->soldOutOverlay(), nullptr);
    EXPECT_TRUE(card->soldOutOverlay()->isVisible());
    EXPECT_EQ(card->soldOutOverlay()->geometry(), card->rect()) << "it covers the whole card";
    EXPECT_TRUE(shownTexts(card).contains(u"SOLD OUT"_s));
    EXPECT_FALSE(card->takesTaps());
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    QTest::keyClick(card, Qt::Key_Space);
    EXPECT_EQ(taps, 0);
    saveSnapshot(card, u"menu_item_card_sold_out"_s);

    MenuItemCard *inactive = show(menuCardItem(12.5, false, {}, {}, false), [&taps] { ++taps; });
    EXPECT_EQ(inactive->soldOutOverlay(), nullptr) << "only the sold-out flag counts";
    QTest::mouseClick(inactive, Qt::LeftButton, {}, inactive->rect().center());
    EXPECT_EQ(taps, 1);

    MenuItemCard *noAction = show(menuCardItem(12.5));
    QTest::mouseClick(noAction, Qt::LeftButton, {}, noAction->rect().center());
    EXPECT_FALSE(noAction->takesTaps());
}

TEST_F(MenuItemCardTest, ShowsThePriceTheFirstTwoMarksAndACutName)
{
    MenuItemCard *card = show(menuCardItem(12.5, false, {u"Vegan"_s, u"HOT"_s, u"gf"_s}));
    EXPECT_EQ(card->priceLabel()->text(), u"MVR 12.50"_s);
    EXPECT_EQ(card->priceLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(card->dietaryMarks(),
              (QList<MenuDietaryMark>{MenuDietaryMark::vegan, MenuDietaryMark::spicy}));
    EXPECT_TRUE(card->marksView()->isVisible());
    EXPECT_EQ(card->nameLabel()->textFormat(), Qt::PlainText);

    MenuItemCard *bare = show(menuCardItem(7));
    EXPECT_EQ(bare->priceLabel()->text(), u"MVR 7.00"_s);
    EXPECT_FALSE(bare->marksView()->isVisible()) << "the row holds the price alone";

    MenuItemModel::Fields longName = menuCardItem(0).fields();
    longName.name = u"Slow roasted shoulder of lamb with garden herbs, saffron rice and a "
                    "yoghurt dip on the side"_s;
    MenuItemCard *cut = show(MenuItemModel(longName));
    const QStringList lines = cut->nameLabel()->shownLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(1).endsWith(u"…"_s)) << lines.at(1).toStdString();
    EXPECT_EQ(cut->priceLabel()->text(), u"MVR 0.00"_s);
    saveSnapshot(cut, u"menu_item_card_long_name"_s);
}

TEST_F(MenuItemCardTest, LoadsThePictureAndFallsBackToThePlaceholder)
{
    MenuItemCard *photo = show(menuCardItem(12.5, false, {u"veg"_s}, url("/img/fish.png")));
    ASSERT_TRUE(
        waitUntil([&] { return photo->picture()->state() == CachedProductImage::State::loaded; }));
    EXPECT_FALSE(photo->showsPlaceholder());
    EXPECT_TRUE(images.requests("GET", u"/img/fish.png"_s).at(0).header("Authorization").isEmpty())
        << "no request headers";
    // Held in memory now: a card made again shows it at once, without the fade.
    MenuItemCard *again = show(menuCardItem(12.5, false, {u"veg"_s}, url("/img/fish.png")));
    EXPECT_EQ(again->picture()->state(), CachedProductImage::State::loaded);
    EXPECT_EQ(images.count("GET", u"/img/fish.png"_s), 1);
    saveSnapshot(again, u"menu_item_card"_s);

    MenuItemCard *failed = show(menuCardItem(3, false, {}, url("/img/missing.png")));
    ASSERT_TRUE(
        waitUntil([&] { return failed->picture()->state() == CachedProductImage::State::failed; }));
    EXPECT_TRUE(failed->showsPlaceholder());
    for (const std::optional<QString> &none :
         {std::optional<QString>(), std::optional<QString>(u""_s),
          std::optional<QString>(u"file:///etc/passwd"_s)}) {
        MenuItemCard *card = show(menuCardItem(3, false, {}, none));
        drainEvents();
        EXPECT_TRUE(card->showsPlaceholder()) << none.value_or(u"(none)"_s).toStdString();
    }
    saveSnapshot(failed, u"menu_item_card_placeholder"_s);
}
