// The variant sheet on a 1280 × 720 window: the side pane layout, the out-of-stock first
// variant, choosing another, and the answer the caller gets (or not).

#include "features/register/ui/variant_selection_sheet.h"
#include "ui_common/product_image.h"
#include "ui_common/quantity_stepper.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/solid_png.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/themed_widget_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace kelvra;
using namespace kelvra::test;

namespace {

ProductModel variantSheetShirt()
{
    return ProductModel({.id = "shirt",
                         .title = "Linen shirt",
                         .vendor = "Atoll Wear",
                         .variants = {VariantModel({.id = "s",
                                                    .title = "Small",
                                                    .sku = "SH-S",
                                                    .priceCents = 1000,
                                                    .inStock = false}),
                                      VariantModel({.id = "m",
                                                    .title = "Medium",
                                                    .sku = "SH-M",
                                                    .priceCents = 1250,
                                                    .compareAtPriceCents = 1500,
                                                    .inventoryQuantity = 2}),
                                      VariantModel({.id = "l",
                                                    .title = "Large",
                                                    .priceCents = 1250,
                                                    .inventoryQuantity = 0,
                                                    .inventoryPolicy = "continue"})}});
}

class VariantSelectionSheetTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        window.setGeometry(0, 0, 1280, 720);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        drainEvents();
        ThemedWidgetTest::TearDown();
    }

    QWidget window;
};

} // namespace

TEST_F(VariantSelectionSheetTest, LandscapeChoosesAnotherVariantAndAnswersIt)
{
    const VariantSheetShape shape = variantSheetShape(window.size());
    ASSERT_TRUE(shape.landscape);
    VariantSelectionSheet sheet(VariantSelectionForm(variantSheetShirt(), QString()), shape,
                                &window);
    sheet.setAnimated(false);
    sheet.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));

    ASSERT_EQ(sheet.tiles().size(), 3);
    EXPECT_FALSE(sheet.tiles()[0]->isEnabled());
    EXPECT_TRUE(sheet.tiles()[0]->property("selected").toBool());
    EXPECT_FALSE(sheet.addButton()->isEnabled());
    EXPECT_EQ(sheet.addButton()->text(), "Out of Stock");
    EXPECT_EQ(sheet.findChild<QLabel *>("variantSheetCount")->text(), "3 variants");

    sheet.tiles()[1]->click();
    drainEvents();
    ASSERT_EQ(sheet.tiles().size(), 3);
    EXPECT_TRUE(sheet.tiles()[1]->property("selected").toBool());
    EXPECT_TRUE(sheet.addButton()->isEnabled());
    EXPECT_EQ(sheet.addButton()->text(), "Add");
    QTest::mouseClick(sheet.stepper()->plusButton(), Qt::LeftButton);
    QTest::mouseClick(sheet.stepper()->plusButton(), Qt::LeftButton);
    EXPECT_EQ(sheet.totalLabel()->text(), "MVR 37.50");
    EXPECT_FALSE(saveSnapshot(&sheet, QStringLiteral("dialog_variant_landscape")).isEmpty());

    sheet.addButton()->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    ASSERT_TRUE(sheet.answer());
    EXPECT_EQ(sheet.answer()->variant.id(), "m");
    EXPECT_EQ(sheet.answer()->quantity, 3);
}

TEST_F(VariantSelectionSheetTest, TheOpenerAnswersTheChoiceOrNothingWhenClosed)
{
    ProviderContainer container;
    overrideAuth(container);
    for (bool choose : {true, false}) {
        std::optional<std::optional<VariantSelectionResult>> answer;
        [](QWidget *parent, ProviderContainer &c,
           std::optional<std::optional<VariantSelectionResult>> &out) -> QCoro::Task<void> {
            out = co_await showVariantSelectionDialog(parent, c, variantSheetShirt());
        }(&window, container, answer);
        VariantSelectionSheet *sheet = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            sheet = window.findChild<VariantSelectionSheet *>();
            return sheet && sheet->isVisible();
        }));
        sheet->tiles()[2]->click();
        drainEvents();
        if (choose)
            sheet->addButton()->click();
        else
            sheet->closeButton()->click();
        ASSERT_TRUE(waitUntil([&] { return answer.has_value(); })) << choose;
        if (choose) {
            ASSERT_TRUE(*answer);
            EXPECT_EQ((*answer)->variant.id(), "l");
            EXPECT_EQ((*answer)->quantity, 1);
        } else {
            EXPECT_FALSE(*answer);
        }
        drainEvents();
    }
}

TEST_F(VariantSelectionSheetTest, ACompactPortraitPhoneKeepsTheFullLabelWithSmallerSizes)
{
    const VariantSheetShape shape = variantSheetShape({390, 844});
    ASSERT_FALSE(shape.landscape);
    ASSERT_TRUE(shape.compact);
    VariantSelectionSheet sheet(VariantSelectionForm(variantSheetShirt(), QStringLiteral("USD")),
                                shape, &window);
    sheet.tiles()[2]->click();
    drainEvents();
    EXPECT_EQ(sheet.addButton()->text(), "Add to Cart");
    EXPECT_EQ(sheet.addButton()->height(), 48);
    EXPECT_EQ(sheet.totalLabel()->text(), "USD 12.50");
    EXPECT_EQ(sheet.findChild<QWidget *>("variantSheetPicture")->width(), 56);
}

TEST_F(VariantSelectionSheetTest, TheHeaderShowsTheProductPhotoAndThePackageOnlyWithout)
{
    FakeBackend photos;
    photos.on("GET", QStringLiteral("/img/shirt.png"),
              FakeResponse::raw(200, solidPng(QSize(120, 120), Qt::darkCyan), "image/png"));
    const QString url = photos.baseUrl().toString() + QStringLiteral("/img/shirt.png");
    struct PhotoCase {
        const char *name;
        QList<ProductImage> images;
        CachedProductImage::State shown;
    };
    for (const PhotoCase &c :
         {PhotoCase{"with a photo",
                    {ProductImage::fromJson({{"id", "i1"}, {"src", url.toStdString()}})},
                    CachedProductImage::State::loaded},
          PhotoCase{"without", {}, CachedProductImage::State::placeholder}}) {
        SCOPED_TRACE(c.name);
        VariantSelectionSheet sheet(
            VariantSelectionForm(variantSheetShirt().copyWith({.images = c.images}), QString()),
            variantSheetShape(window.size()), &window);
        sheet.setAnimated(false);
        sheet.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        auto *picture = sheet.findChild<CachedProductImage *>("variantSheetPicture");
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(waitUntil([&] { return picture->state() == c.shown; }));
        if (c.shown == CachedProductImage::State::loaded) {
            EXPECT_EQ(picture->imageUrl(), url);
            EXPECT_FALSE(picture->image().isNull());
        }
        sheet.reject();
    }
    EXPECT_EQ(photos.count("GET", QStringLiteral("/img/shirt.png")), 1);
}
