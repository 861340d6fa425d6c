#include "ui_common/app_bar.h"

#include "ui_common/themed_widget_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace kelvra;

namespace {

class AppBarTest : public test::ThemedWidgetTest {};

QColor pixelAt(QWidget *widget, QPoint at)
{
    return widget->grab().toImage().pixelColor(at);
}

} // namespace

// A themed bar paints the theme's app bar colour under both themes and its title takes the
// app bar title font; a plain bar sets no app bar look at all and shows the page behind it.
TEST_F(AppBarTest, ThemedBarPaintsTheThemesBarAndTitlePlainBarStaysOnThePage)
{
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        SCOPED_TRACE(theme->name().toStdString());
        useTheme(*theme);
        QWidget page;
        page.resize(400, 120);
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        auto *themed = new AppBar(&page);
        QLabel *title = themed->addTitle(QStringLiteral("Sessions"));
        column->addWidget(themed);
        auto *plain = new AppBar(&page, {.themed = false});
        QLabel *plainTitle = plain->addTitle(QStringLiteral("Cart"), {.themed = false});
        column->addWidget(plain);
        column->addStretch(1);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

        EXPECT_TRUE(themed->property("appBar").toBool());
        EXPECT_TRUE(title->property("appBarTitle").toBool());
        EXPECT_EQ(pixelAt(themed, {2, 2}).rgb(), theme->appBar().background.rgb());
        EXPECT_EQ(title->font().pixelSize(),
                  theme->textStyle(theme->appBar().titleStyle).pixelSize);

        EXPECT_FALSE(plain->property("appBar").isValid());
        EXPECT_FALSE(plain->testAttribute(Qt::WA_StyledBackground));
        EXPECT_FALSE(plainTitle->property("appBarTitle").isValid());
        EXPECT_EQ(pixelAt(&page, plain->geometry().topLeft() + QPoint(2, 2)).rgb(),
                  pixelAt(&page, {2, page.height() - 2}).rgb());
    }
}

// The row keeps what the screen adds, in order, with the screen's margins and spacing; the
// title is plain text and the only part that stretches unless told otherwise.
TEST_F(AppBarTest, LaysOutLeadingTitleAndActionsInTheOrderAdded)
{
    AppBar bar(nullptr, {.margins = {8, 8, 16, 8}, .spacing = 8});
    QToolButton *back = bar.addButton({.objectName = QStringLiteral("back")});
    QLabel *title = bar.addTitle(QStringLiteral("<b>Checkout</b>"),
                                 {.textStyle = QStringLiteral("titleLarge")});
    auto *action = new QPushButton(QStringLiteral("Save"), &bar);
    bar.addWidget(action);

    QHBoxLayout *row = bar.row();
    EXPECT_EQ(row->contentsMargins(), QMargins(8, 8, 16, 8));
    EXPECT_EQ(row->spacing(), 8);
    ASSERT_EQ(row->count(), 3);
    EXPECT_EQ(row->itemAt(0)->widget(), back);
    EXPECT_EQ(row->itemAt(1)->widget(), title);
    EXPECT_EQ(row->itemAt(2)->widget(), action);
    EXPECT_EQ(row->stretch(0), 0);
    EXPECT_EQ(row->stretch(1), 1);
    EXPECT_EQ(row->stretch(2), 0);

    EXPECT_EQ(title->parent(), &bar);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), QStringLiteral("<b>Checkout</b>"));
    EXPECT_EQ(title->property("textStyle").toString(), QStringLiteral("titleLarge"));
    EXPECT_EQ(title->alignment(), QLabel().alignment());

    QLabel *centred =
        bar.addTitle(QStringLiteral("Sessions"), {.alignment = Qt::AlignCenter, .stretch = 0});
    EXPECT_EQ(centred->alignment(), Qt::AlignCenter);
    EXPECT_EQ(row->stretch(3), 0);

    AppBar defaults(nullptr);
    QWidget host;
    auto *hostRow = new QHBoxLayout(&host);
    EXPECT_EQ(defaults.row()->contentsMargins(), QMargins(8, 8, 8, 8));
    EXPECT_EQ(defaults.row()->spacing(), hostRow->spacing());
}

// Each button option the screens rely on: the flat 22 px button by default, the style's own
// size, a greyed icon while disabled, and a button that never takes the keyboard focus.
TEST_F(AppBarTest, ButtonsFollowTheirOptions)
{
    useTheme(AppTheme::light());
    const QColor outline = AppTheme::light().colors().outline;
    AppBar bar(nullptr);
    QToolButton *plain = bar.addButton({.objectName = QStringLiteral("plain")});
    QToolButton *styleSized = bar.addButton({.objectName = QStringLiteral("styleSized"),
                                             .icon = LineIcon::refresh,
                                             .toolTip = QStringLiteral("Refresh"),
                                             .iconSize = 0,
                                             .mutedWhenDisabled = true,
                                             .takesFocus = false});
    const QToolButton reference;

    EXPECT_EQ(plain->objectName(), QStringLiteral("plain"));
    EXPECT_TRUE(plain->autoRaise());
    EXPECT_TRUE(plain->toolTip().isEmpty());
    EXPECT_EQ(plain->iconSize(), QSize(22, 22));
    EXPECT_EQ(plain->focusPolicy(), reference.focusPolicy());
    EXPECT_FALSE(plain->icon().isNull());

    EXPECT_EQ(styleSized->toolTip(), QStringLiteral("Refresh"));
    EXPECT_EQ(styleSized->iconSize(), reference.iconSize());
    EXPECT_EQ(styleSized->focusPolicy(), Qt::NoFocus);

    // The muted icon is drawn in the outline colour; without it Qt greys the normal one.
    auto inked = [](const QIcon &icon, QIcon::Mode mode) {
        const QImage image = icon.pixmap(QSize(24, 24), 1.0, mode).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() == 255)
                    return image.pixelColor(x, y).rgb();
        return QRgb(0);
    };
    EXPECT_EQ(inked(styleSized->icon(), QIcon::Disabled), outline.rgb());
    EXPECT_NE(inked(plain->icon(), QIcon::Disabled), outline.rgb());
    EXPECT_EQ(inked(plain->icon(), QIcon::Normal), AppTheme::light().colors().onSurface.rgb());
}
