#include "features/restaurant/common/ui/menu_item_card_painter.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Material's green, green 700, amber, red, grey and red 700.
const QColor kMenuCardGreen(0x4C, 0xAF, 0x50);
const QColor kMenuCardDarkGreen(0x38, 0x8E, 0x3C);
const QColor kMenuCardAmber(0xFF, 0xC1, 0x07);
const QColor kMenuCardRed(0xF4, 0x43, 0x36);
const QColor kMenuCardGrey(0x9E, 0x9E, 0x9E);
const QColor kMenuCardDarkRed(0xD3, 0x2F, 0x2F);

constexpr int kMenuCardNamePriceGap = 4;
constexpr int kMenuCardMarksBeside = 6;
constexpr int kMenuCardMarksUnder = 2;

QColor menuDietaryColour(MenuDietaryMark mark)
{
    switch (mark) {
    case MenuDietaryMark::vegetarian:
        return kMenuCardGreen;
    case MenuDietaryMark::vegan:
        return kMenuCardDarkGreen;
    case MenuDietaryMark::glutenFree:
        return kMenuCardAmber;
    case MenuDietaryMark::spicy:
        return kMenuCardRed;
    case MenuDietaryMark::other:
        break;
    }
    return kMenuCardGrey;
}

// 24-unit glyphs: a leaf, a lotus, an ear of grain, a flame; anything else the outlined "i".
void paintMenuDietaryMark(QPainter &painter, const QRectF &target, MenuDietaryMark mark)
{
    const QColor colour = menuDietaryColour(mark);
    if (mark == MenuDietaryMark::other) {
        paintLineIcon(painter, target, LineIcon::info, colour);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / 24.0, target.height() / 24.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    QPainterPath path;
    switch (mark) {
    case MenuDietaryMark::vegetarian:
        path.moveTo(4, 20);
        path.cubicTo(3, 10, 9, 4, 20, 4);
        path.cubicTo(20, 15, 14, 21, 4, 20);
        painter.drawPath(path);
        painter.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(6, 18), QPointF(15, 9));
        break;
    case MenuDietaryMark::vegan:
        path.moveTo(12, 20);
        path.cubicTo(8, 16, 8, 9, 12, 4);
        path.cubicTo(16, 9, 16, 16, 12, 20);
        path.moveTo(11, 20);
        path.cubicTo(6, 20, 2, 16, 2, 10);
        path.cubicTo(6, 11, 9, 14, 11, 20);
        path.moveTo(13, 20);
        path.cubicTo(18, 20, 22, 16, 22, 10);
        path.cubicTo(18, 11, 15, 14, 13, 20);
        painter.drawPath(path);
        break;
    case MenuDietaryMark::glutenFree:
        for (const double y : {6.0, 10.5, 15.0}) {
            path.addEllipse(QPointF(9.2, y), 2.3, 1.6);
            path.addEllipse(QPointF(14.8, y), 2.3, 1.6);
        }
        path.addEllipse(QPointF(12, 3.5), 1.5, 2.2);
        painter.drawPath(path);
        painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(12, 5), QPointF(12, 22));
        break;
    case MenuDietaryMark::spicy:
        path.moveTo(12, 2);
        path.cubicTo(13, 7, 19, 9, 19, 15);
        path.cubicTo(19, 19, 16, 22, 12, 22);
        path.cubicTo(8, 22, 5, 19, 5, 15);
        path.cubicTo(5, 12, 7, 10, 8, 9);
        path.cubicTo(8, 11, 9, 12.5, 10.5, 13);
        path.cubicTo(10, 9, 11, 5, 12, 2);
        painter.drawPath(path);
        break;
    case MenuDietaryMark::other:
        break;
    }
    painter.restore();
}

QFont menuItemCardStyledFont(const QFont &base, TextStyleRole role, QFont::Weight weight)
{
    QFont font = base;
    const double size = appliedTheme().textStyle(role).pixelSize * menuItemCardTextScale(base);
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(weight);
    return font;
}

} // namespace

double menuItemCardTextScale(const QFont &font)
{
    const int body = appliedTheme().textStyle(TextStyleRole::bodyMedium).pixelSize;
    const double scale = body > 0 ? double(QFontInfo(font).pixelSize()) / body : 1.0;
    return std::clamp(scale, 1.0, 2.5);
}

QFont menuItemCardNameFont(const QFont &base)
{
    return menuItemCardStyledFont(base, TextStyleRole::bodyMedium, QFont::DemiBold);
}

QFont menuItemCardPriceFont(const QFont &base)
{
    return menuItemCardStyledFont(base, TextStyleRole::titleSmall, QFont::Bold);
}

QFont menuItemCardBadgeFont(const QFont &base)
{
    QFont font = base;
    font.setBold(true);
    return font;
}

QColor menuItemCardNameColour()
{
    const AppTheme &theme = appliedTheme();
    return theme.textStyle(TextStyleRole::bodyMedium).color.value_or(theme.colors().onSurface);
}

QColor menuItemCardPriceColour()
{
    return appliedTheme().colors().primary;
}

QSize menuItemCardMarksSize(int count)
{
    if (count <= 0)
        return {};
    return {count * kMenuItemCardMarkSize + (count - 1) * kMenuItemCardMarkGap,
            kMenuItemCardMarkSize};
}

int menuItemCardPlaceholderSide(QSize area)
{
    return std::max(1, std::min({40, area.width() / 2, area.height() / 2}));
}

QPainterPath menuItemCardShape(const QRectF &box)
{
    QPainterPath path;
    path.addRoundedRect(box, kMenuItemCardRadius, kMenuItemCardRadius);
    return path;
}

MenuItemCardLayout menuItemCardLayout(QSize size, const QString &name, const QFont &nameFont,
                                      const QString &price, const QFont &priceFont, int markCount)
{
    MenuItemCardLayout layout;
    const int inner = std::max(0, size.width() - 2 * kMenuItemCardPadding);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics priceMetrics(priceFont);
    layout.nameLines = elidedLines(name, nameFont, inner, kMenuItemCardNameLines);
    const int nameHeight =
        nameMetrics.lineSpacing() * int(std::max<qsizetype>(1, layout.nameLines.size()));
    const int priceWidth = priceMetrics.horizontalAdvance(price);
    const int priceHeight = priceMetrics.height();
    const QSize marks = menuItemCardMarksSize(markCount);
    const bool marksWrap =
        markCount > 0 && priceWidth + kMenuCardMarksBeside + marks.width() > inner;
    const int rowHeight =
        marksWrap ? priceHeight + kMenuCardMarksUnder + kMenuItemCardMarkSize : priceHeight;
    const int textHeight = kMenuItemCardPadding + nameHeight + kMenuCardNamePriceGap + rowHeight +
                           kMenuItemCardPadding;
    const int pictureHeight = std::max(0, size.height() - textHeight);

    layout.picture = QRect(0, 0, size.width(), pictureHeight);
    int y = pictureHeight + kMenuItemCardPadding;
    layout.name = QRect(kMenuItemCardPadding, y, inner, nameHeight);
    y += nameHeight + kMenuCardNamePriceGap;
    layout.price = QRect(kMenuItemCardPadding, y, std::min(priceWidth, inner), priceHeight);
    if (markCount > 0) {
        const QPoint at = marksWrap
                              ? QPoint(kMenuItemCardPadding, y + priceHeight + 2)
                              : QPoint(kMenuItemCardPadding + priceWidth + kMenuCardMarksBeside,
                                       y + (priceHeight - kMenuItemCardMarkSize) / 2);
        layout.marks = QRect(at, marks);
    }
    return layout;
}

void paintMenuItemCardFrame(QPainter &painter, const QRect &card)
{
    const ColorScheme &colors = appliedTheme().colors();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = menuItemCardShape(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.fillPath(shape, colors.surface);
    painter.setPen(QPen(colors.outlineVariant, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

void paintMenuItemCardPlaceholder(QPainter &painter, const QRect &area)
{
    if (area.isEmpty())
        return;
    const ColorScheme &colors = appliedTheme().colors();
    painter.fillRect(area, colors.surfaceContainerHighest.isValid() ? colors.surfaceContainerHighest
                                                                    : colors.surface);
    const double side = menuItemCardPlaceholderSide(area.size());
    const QRectF box(QRectF(area).center() - QPointF(side, side) / 2, QSizeF(side, side));
    paintLineIcon(painter, box, LineIcon::restaurant, colors.outline);
}

void paintMenuItemCardPicture(QPainter &painter, const QRect &area, const QPixmap &picture)
{
    if (area.isEmpty() || picture.isNull())
        return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF shown =
        picture.deviceIndependentSize().scaled(QSizeF(area.size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target(QRectF(area).center() - QPointF(shown.width(), shown.height()) / 2, shown);
    painter.drawPixmap(target, picture, QRectF(picture.rect()));
    painter.restore();
}

void paintMenuItemCardName(QPainter &painter, const QRect &area, const QFont &font,
                           const QStringList &lines)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(menuItemCardNameColour());
    const int spacing = QFontMetrics(font).lineSpacing();
    int y = area.top();
    for (const QString &line : lines) {
        painter.drawText(QRect(area.left(), y, area.width(), spacing),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += spacing;
    }
    painter.restore();
}

void paintMenuItemCardPrice(QPainter &painter, const QRect &area, const QFont &font,
                            const QString &price)
{
    QFont shown = font;
    // "MVR 145.…" would hide what the item costs.
    if (QFontMetrics(font).horizontalAdvance(price) > area.width())
        shown.setPixelSize(shrunkPixelSize(font, price, area.width(), 0.6));
    painter.save();
    painter.setFont(shown);
    painter.setPen(menuItemCardPriceColour());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, price);
    painter.restore();
}

void paintMenuItemCardMarks(QPainter &painter, const QPoint &topLeft,
                            const QList<MenuDietaryMark> &marks)
{
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const QRectF box(topLeft.x() + double(i) * (kMenuItemCardMarkSize + kMenuItemCardMarkGap),
                         topLeft.y(), kMenuItemCardMarkSize, kMenuItemCardMarkSize);
        paintMenuDietaryMark(painter, box, marks.at(i));
    }
}

void paintMenuItemCardPress(QPainter &painter, const QRect &card)
{
    QColor highlight = appliedTheme().colors().onSurface;
    highlight.setAlphaF(0.12);
    painter.fillRect(card, highlight);
}

void paintMenuItemCardSoldOut(QPainter &painter, const QRect &card, const QFont &badgeFont)
{
    // Black at 54% over the whole card, the badge in its middle.
    painter.fillRect(card, QColor(0, 0, 0, int(0.54 * 255 + 0.5)));
    const QString text = u"SOLD OUT"_s;
    const QFontMetrics metrics(badgeFont);
    const QSize badge(metrics.horizontalAdvance(text) + 20, metrics.height() + 8);
    const QRectF box(QRectF(card).center() - QPointF(badge.width(), badge.height()) / 2,
                     QSizeF(badge));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kMenuCardDarkRed);
    painter.drawRoundedRect(box, 6, 6);
    painter.setFont(badgeFont);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

MenuItemCardFace menuItemCardFace(const MenuItemModel &item, const QString &currency)
{
    MenuItemCardFace face;
    face.name = item.name();
    face.price = menuItemCardPrice(item.price(), currency);
    face.marks = menuItemCardMarks(item.dietaryTags());
    face.soldOut = item.isSoldOut();
    return face;
}

void paintMenuItemCard(QPainter &painter, const QRect &card, const MenuItemCardFace &face,
                       const QFont &base)
{
    const QFont nameFont = menuItemCardNameFont(base);
    const QFont priceFont = menuItemCardPriceFont(base);
    const MenuItemCardLayout layout = menuItemCardLayout(
        card.size(), face.name, nameFont, face.price, priceFont, int(face.marks.size()));
    const QPoint origin = card.topLeft();
    paintMenuItemCardFrame(painter, card);
    painter.save();
    painter.setClipPath(menuItemCardShape(QRectF(card)), Qt::IntersectClip);
    if (face.picture.isNull())
        paintMenuItemCardPlaceholder(painter, layout.picture.translated(origin));
    else
        paintMenuItemCardPicture(painter, layout.picture.translated(origin), face.picture);
    paintMenuItemCardName(painter, layout.name.translated(origin), nameFont, layout.nameLines);
    paintMenuItemCardPrice(painter, layout.price.translated(origin), priceFont, face.price);
    if (!face.marks.isEmpty())
        paintMenuItemCardMarks(painter, layout.marks.topLeft() + origin, face.marks);
    if (face.pressed)
        paintMenuItemCardPress(painter, card);
    if (face.soldOut)
        paintMenuItemCardSoldOut(painter, card, menuItemCardBadgeFont(base));
    painter.restore();
}

} // namespace kelvra
