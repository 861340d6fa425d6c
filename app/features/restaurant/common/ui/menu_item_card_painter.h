#pragma once
// The look of an order-entry menu card, defined once: the card widget paints its parts with
// these functions and the menu grid's delegate paints whole cards with them. A card is a
// rounded surface with the picture (or the restaurant mark where none is) on top, the name
// in two lines at most, the price in the primary colour, up to two dietary marks, and over a
// sold-out item a dark veil with "SOLD OUT".

#include "features/restaurant/common/state/menu_item_card_model.h"

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

class QPainter;

namespace kelvra {

inline constexpr int kMenuItemCardRadius = 12;
inline constexpr int kMenuItemCardPadding = 8;
inline constexpr int kMenuItemCardMarkSize = 16;
inline constexpr int kMenuItemCardMarkGap = 2;
inline constexpr int kMenuItemCardNameLines = 2;

// How much larger than the theme's body text `font` is, clamped to 1..2.5.
double menuItemCardTextScale(const QFont &font);

// The texts' fonts on `base` (its family, its text scale): the name in the theme's body size,
// semi-bold; the price in the small title size, bold; the sold-out badge in bold.
QFont menuItemCardNameFont(const QFont &base);
QFont menuItemCardPriceFont(const QFont &base);
QFont menuItemCardBadgeFont(const QFont &base);
QColor menuItemCardNameColour();
QColor menuItemCardPriceColour();

// Where each part of a card of `size` stands. The picture takes what the texts leave.
struct MenuItemCardLayout {
    QRect picture;
    QRect name;
    QStringList nameLines;
    QRect price;
    // Empty without marks. The marks follow the price on its line while they fit, else they
    // go under it.
    QRect marks;
};
MenuItemCardLayout menuItemCardLayout(QSize size, const QString &name, const QFont &nameFont,
                                      const QString &price, const QFont &priceFont, int markCount);

QSize menuItemCardMarksSize(int count);
// The restaurant mark's side in a picture area of `area`.
int menuItemCardPlaceholderSide(QSize area);
QPainterPath menuItemCardShape(const QRectF &box);

// The parts, each in the rectangle the layout gives it.
void paintMenuItemCardFrame(QPainter &painter, const QRect &card);
void paintMenuItemCardPlaceholder(QPainter &painter, const QRect &area);
// Covers the area, cropping the overflow (as the card widget's picture does).
void paintMenuItemCardPicture(QPainter &painter, const QRect &area, const QPixmap &picture);
void paintMenuItemCardName(QPainter &painter, const QRect &area, const QFont &font,
                           const QStringList &lines);
// Drawn smaller rather than cut when it does not fit.
void paintMenuItemCardPrice(QPainter &painter, const QRect &area, const QFont &font,
                            const QString &price);
void paintMenuItemCardMarks(QPainter &painter, const QPoint &topLeft,
                            const QList<MenuDietaryMark> &marks);
void paintMenuItemCardPress(QPainter &painter, const QRect &card);
void paintMenuItemCardSoldOut(QPainter &painter, const QRect &card, const QFont &badgeFont);

// Everything one card shows.
struct MenuItemCardFace {
    QString name;
    QString price;
    QList<MenuDietaryMark> marks;
    bool soldOut = false;
    bool pressed = false;
    // Null: the placeholder.
    QPixmap picture;
};
MenuItemCardFace menuItemCardFace(const MenuItemModel &item, const QString &currency);

// A whole card at `card`, stacked as the widget stacks its parts, clipped to the rounded shape.
void paintMenuItemCard(QPainter &painter, const QRect &card, const MenuItemCardFace &face,
                       const QFont &base);

} // namespace kelvra
