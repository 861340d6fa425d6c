// The selling widgets on screen: keypad, stepper, product tiles in a grid view.

#include "support/async_test.h"
#include "support/widget_snapshot.h"
#include "ui_common/amount_input_filter.h"
#include "ui_common/decimal_keypad.h"
#include "ui_common/product_tile.h"
#include "ui_common/quantity_stepper.h"
#include "ui_common/themed_widget_test.h"

#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace kelvra;

namespace {

class SellingKitWidgetsTest : public test::ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
    }
    void TearDown() override
    {
        test::drainEvents();
        ThemedWidgetTest::TearDown();
    }
};

void pressKeys(DecimalKeypad &pad, const QString &keys)
{
    for (const QChar c : keys) {
        const QString name = c == u'<' ? QStringLiteral("backspace") : QString(c);
        QPushButton *button = pad.key(name);
        ASSERT_TRUE(button) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

QStandardItem *tileItem(const ProductTileFacts &facts)
{
    auto *item = new QStandardItem;
    item->setData(QVariant::fromValue(facts), kProductTileFactsRole);
    return item;
}

} // namespace

TEST_F(SellingKitWidgetsTest, KeypadTypesIntoAFieldThroughItsFilter)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(&window);
    applyAmountFilter(field);
    auto *pad = new DecimalKeypad({}, &window);
    pad->setTarget(field);
    layout->addWidget(field);
    layout->addWidget(pad);
    window.resize(320, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy changed(pad, &DecimalKeypad::textChanged);

    pressKeys(*pad, QStringLiteral("0012.505"));
    EXPECT_EQ(field->text(), QStringLiteral("12.50"));
    pressKeys(*pad, QStringLiteral("<<<"));
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    EXPECT_EQ(changed.count(), 9); // keys that changed nothing say nothing
    test::saveSnapshot(&window, QStringLiteral("decimal_keypad"));

    // Weights: three decimals, kept by the keypad itself.
    DecimalKeypad weights({.maxDecimals = 3});
    pressKeys(weights, QStringLiteral(".5005"));
    EXPECT_EQ(weights.text(), QStringLiteral("0.500"));
    DecimalKeypad whole({.maxDecimals = 0});
    EXPECT_FALSE(whole.key(QStringLiteral("."))->isEnabled());
}

TEST_F(SellingKitWidgetsTest, StepperStaysWithinItsBounds)
{
    QuantityStepper stepper;
    stepper.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stepper));
    QSignalSpy changed(&stepper, &QuantityStepper::valueChanged);
    EXPECT_EQ(stepper.value(), 1);
    EXPECT_FALSE(stepper.minusButton()->isEnabled());
    EXPECT_TRUE(stepper.plusButton()->isEnabled());

    QTest::mouseClick(stepper.plusButton(), Qt::LeftButton);
    QTest::mouseClick(stepper.plusButton(), Qt::LeftButton);
    EXPECT_EQ(stepper.value(), 3);
    EXPECT_EQ(stepper.valueLabel()->text(), QStringLiteral("3"));
    EXPECT_TRUE(stepper.minusButton()->isEnabled());
    test::saveSnapshot(&stepper, QStringLiteral("quantity_stepper"));

    stepper.setBounds({.minimum = 1, .maximum = 2});
    EXPECT_EQ(stepper.value(), 2);
    EXPECT_FALSE(stepper.plusButton()->isEnabled());
    QTest::mouseClick(stepper.minusButton(), Qt::LeftButton);
    EXPECT_EQ(stepper.value(), 1);
    EXPECT_FALSE(stepper.minusButton()->isEnabled());
    EXPECT_EQ(changed.count(), 4);
    stepper.setValue(1);
    EXPECT_EQ(changed.count(), 4);
}

// Tile bodies are kept between frames; a photo that arrives or a theme change must still show.
TEST_F(SellingKitWidgetsTest, TileBodiesFollowThePhotoAndTheTheme)
{
    ProductTileFacts facts;
    facts.title = QStringLiteral("Rice 5 kg");
    facts.priceText = QStringLiteral("MVR 80.00");
    facts.imageUrl = QStringLiteral("http://img/rice.png");
    QStandardItemModel model;
    model.appendRow(tileItem(facts));
    ProductTileDelegate delegate;
    const ProductGridMetrics metrics = productGridMetrics(640);
    delegate.setMetrics(metrics);
    const auto imagePixel = [&] {
        QImage frame(metrics.tileWidth, metrics.tileHeight, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        QStyleOptionViewItem option;
        option.rect = frame.rect();
        option.font = QApplication::font();
        delegate.paint(&painter, option, model.index(0, 0));
        painter.end();
        return frame.pixelColor(12, 20).rgb(); // inside the image area, clear of the marks
    };

    useTheme(AppTheme::light());
    EXPECT_EQ(imagePixel(), AppTheme::light().colors().surfaceContainerHighest.rgb());
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    model.setData(model.index(0, 0), red, kProductTileImageRole);
    EXPECT_EQ(imagePixel(), QColor(Qt::red).rgb());
    model.setData(model.index(0, 0), QVariant(), kProductTileImageRole);
    useTheme(AppTheme::dark());
    EXPECT_EQ(imagePixel(), AppTheme::dark().colors().surfaceContainerHighest.rgb());
}

TEST_F(SellingKitWidgetsTest, TilesReactToTapsOnlyWhenSellable)
{
    ProductTileFacts milk;
    milk.title = QStringLiteral("Fresh milk 1 litre full cream");
    milk.priceText = QStringLiteral("MVR 12.50");
    milk.showsStock = true;
    milk.stockText = QStringLiteral("3");
    milk.stockTone = TileStockTone::low;
    ProductTileFacts gone;
    gone.title = QStringLiteral("Bread");
    gone.priceText = QStringLiteral("MVR 4.00");
    gone.outOfStock = true;
    ProductTileFacts photo;
    photo.title = QStringLiteral("Rice 5 kg");
    photo.priceText = QStringLiteral("MVR 80.00");
    photo.imageUrl = QStringLiteral("http://img/rice.png");
    photo.showsStock = true;
    photo.stockText = QStringLiteral("Oversell");
    photo.stockTone = TileStockTone::oversell;
    QStandardItemModel model;
    model.appendRow(tileItem(milk));
    model.appendRow(tileItem(gone));
    QStandardItem *rice = tileItem(photo);
    QImage riceImage(120, 80, QImage::Format_RGB32);
    riceImage.fill(QColor(0xC8, 0xA2, 0x6B));
    rice->setData(riceImage, kProductTileImageRole);
    model.appendRow(rice);

    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setResizeMode(QListView::Adjust);
    view.setMovement(QListView::Static);
    const ProductGridMetrics metrics = productGridMetrics(640);
    auto *delegate = new ProductTileDelegate(&view);
    delegate->setMetrics(metrics);
    view.setSpacing(metrics.gap / 2);
    view.setItemDelegate(delegate);
    view.setModel(&model);
    view.resize(660, 320);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy activated(delegate, &ProductTileDelegate::tileActivated);
    QSignalSpy zoom(delegate, &ProductTileDelegate::zoomRequested);

    const auto tap = [&](int row, QPoint offset = {}) {
        const QRect r = view.visualRect(model.index(row, 0));
        EXPECT_EQ(r.size(), QSize(metrics.tileWidth, metrics.tileHeight));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          offset.isNull() ? r.center() : r.topLeft() + offset);
    };
    tap(1);
    EXPECT_EQ(activated.count(), 0); // out of stock
    tap(0);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).value<QModelIndex>().row(), 0);
    const QRect riceRect = view.visualRect(model.index(2, 0));
    tap(2, ProductTileDelegate::zoomButtonRect(riceRect).center() - riceRect.topLeft());
    EXPECT_EQ(zoom.count(), 1);
    EXPECT_EQ(activated.count(), 1);
    tap(2);
    EXPECT_EQ(activated.count(), 2);

    // A press on one tile released on another is no tap.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(model.index(0, 0)).center());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, riceRect.center());
    EXPECT_EQ(activated.count(), 2);

    test::saveSnapshot(&view, QStringLiteral("product_tiles"));
}
