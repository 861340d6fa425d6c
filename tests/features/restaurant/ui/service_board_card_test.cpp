// The service boards' card with a trailing text: drawn at the title's right in place of room
// the title had, a chip standing to its left, and a card without one drawn as before.

#include "features/restaurant/common/ui/service_board_list.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleOptionViewItem>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

constexpr QRect kServiceCardItem(0, 0, 420, 80);

ServiceBoardRow serviceCardRow(const QString &trailing, const QString &chip = QString())
{
    ServiceBoardRow row;
    row.id = u"501"_s;
    row.icon = LineIcon::longReceipt;
    // Wide letters without a space, so a stretch of the title is never blank by chance.
    row.title = u"PO #"_s + QString(60, u'W');
    row.trailing = trailing;
    row.chip = chip;
    row.lines = {u"Tomkins Farm · submitted"_s};
    return row;
}

// The card painted alone on white.
QImage paintServiceCard(const ServiceBoardRow &row, const QFont &font)
{
    ServiceBoardModel model;
    model.setRows({row});
    ServiceBoardDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = kServiceCardItem;
    option.font = font;
    QImage image(kServiceCardItem.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0));
    painter.end();
    return image;
}

bool serviceCardSame(const QImage &first, const QImage &second, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (first.pixel(x, y) != second.pixel(x, y))
                return false;
    return true;
}

// Every pixel of `area` one colour.
bool serviceCardBlank(const QImage &image, const QRect &area)
{
    const QRgb first = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

} // namespace

TEST(ServiceBoardCardTest, ATrailingTextTakesTheTitlesRightAndAChipStandsBeforeIt)
{
    const QString sheet = qApp->styleSheet();
    applyTheme(*qApp, AppTheme::light());
    const QFont font = QApplication::font();
    const ServiceBoardRow plain = serviceCardRow(QString());
    const ServiceBoardRow totalled = serviceCardRow(u"1480.00"_s);

    EXPECT_TRUE(ServiceBoardDelegate::trailingRect(kServiceCardItem, plain, font).isEmpty());
    const QRect wholeTitle = ServiceBoardDelegate::titleRect(kServiceCardItem, plain, font);
    const QRect trailing = ServiceBoardDelegate::trailingRect(kServiceCardItem, totalled, font);
    const QRect title = ServiceBoardDelegate::titleRect(kServiceCardItem, totalled, font);
    EXPECT_EQ(trailing.right(), wholeTitle.right()) << "it ends where the title did";
    EXPECT_LT(title.right(), trailing.left()) << "the long title gives way";
    EXPECT_GE(trailing.width(), QFontMetrics(font).horizontalAdvance(u"1480.00"_s));

    const QImage without = paintServiceCard(plain, font);
    const QImage with = paintServiceCard(totalled, font);
    EXPECT_FALSE(serviceCardSame(without, with, trailing)) << "the text is drawn";
    // The gap before the text stays clear: the title was cut short, not drawn under it.
    const QRect gap(title.right() + 2, title.top(), trailing.left() - title.right() - 3,
                    title.height());
    ASSERT_GT(gap.width(), 0);
    EXPECT_TRUE(serviceCardBlank(with, gap));
    EXPECT_FALSE(serviceCardBlank(without, gap)) << "where the whole title runs on";

    const ServiceBoardRow both = serviceCardRow(u"1480.00"_s, u"Late"_s);
    EXPECT_EQ(ServiceBoardDelegate::trailingRect(kServiceCardItem, both, font), trailing);
    EXPECT_LT(ServiceBoardDelegate::titleRect(kServiceCardItem, both, font).right(), title.right())
        << "the chip takes its room before the text";

    ServiceBoardModel model;
    model.setRows({totalled, plain});
    EXPECT_EQ(model.index(0).data(ServiceBoardModel::trailingRole).toString(), u"1480.00"_s);
    EXPECT_TRUE(model.index(0).data(Qt::AccessibleTextRole).toString().contains(u"1480.00"_s));
    EXPECT_EQ(model.index(1).data(Qt::AccessibleTextRole).toString(),
              plain.title + u", , "_s + plain.lines.join(u", "_s))
        << "a card without one reads as before";
    qApp->setStyleSheet(sheet);
}
