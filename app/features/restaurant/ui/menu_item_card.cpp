#include "features/restaurant/ui/menu_item_card.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRegion>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kMenuCardRadius = 12;
constexpr int kMenuCardPadding = 8;
constexpr int kMenuCardMarkSize = 16;
constexpr int kMenuCardMarkGap = 2;

// Material's green, green 700, amber, red, grey and red 700.
const QColor kMenuCardGreen(0x4C, 0xAF, 0x50);
const QColor kMenuCardDarkGreen(0x38, 0x8E, 0x3C);
const QColor kMenuCardAmber(0xFF, 0xC1, 0x07);
const QColor kMenuCardRed(0xF4, 0x43, 0x36);
const QColor kMenuCardGrey(0x9E, 0x9E, 0x9E);
const QColor kMenuCardDarkRed(0xD3, 0x2F, 0x2F);

QPainterPath menuCardShape(const QRectF &box)
{
    QPainterPath path;
    path.addRoundedRect(box, kMenuCardRadius, kMenuCardRadius);
    return path;
}

// The restaurant mark's side in a picture area of `area`.
int menuCardPlaceholderSide(QSize area)
{
    return std::max(1, std::min({40, area.width() / 2, area.height() / 2}));
}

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

// The marks in a row as narrow as they are.
class MenuItemCardMarks : public QWidget {
public:
    MenuItemCardMarks(QList<MenuDietaryMark> marks, QWidget *parent)
        : QWidget(parent)
        , m_marks(std::move(marks))
    {
        setObjectName(u"menuItemCardMarks"_s);
        const int count = int(m_marks.size());
        setFixedSize(count * kMenuCardMarkSize + std::max(0, count - 1) * kMenuCardMarkGap,
                     kMenuCardMarkSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (qsizetype i = 0; i < m_marks.size(); ++i) {
            const QRectF box(double(i) * (kMenuCardMarkSize + kMenuCardMarkGap), 0,
                             kMenuCardMarkSize, kMenuCardMarkSize);
            paintMenuDietaryMark(painter, box, m_marks.at(i));
        }
    }

private:
    QList<MenuDietaryMark> m_marks;
};

// Where no picture is: the strongest neutral surface with a restaurant mark in its middle.
class MenuItemCardPlaceholder : public QWidget {
public:
    explicit MenuItemCardPlaceholder(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"menuItemCardPlaceholder"_s);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorScheme &colors = appliedTheme().colors();
        QPainter painter(this);
        painter.fillRect(rect(), colors.surfaceContainerHighest.isValid()
                                     ? colors.surfaceContainerHighest
                                     : colors.surface);
        const double side = menuCardPlaceholderSide(size());
        const QRectF box(QPointF(width() / 2.0, height() / 2.0) - QPointF(side, side) / 2,
                         QSizeF(side, side));
        paintLineIcon(painter, box, LineIcon::restaurant, colors.outline);
    }
};

// Drawn over the card while it is pressed.
class MenuItemCardPress : public QWidget {
public:
    explicit MenuItemCardPress(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor highlight = appliedTheme().colors().onSurface;
        highlight.setAlphaF(0.12);
        painter.fillRect(rect(), highlight);
    }
};

// Black at 54% over the whole card.
class MenuItemCardSoldOut : public QWidget {
public:
    explicit MenuItemCardSoldOut(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"menuItemCardSoldOut"_s);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, int(0.54 * 255 + 0.5)));
    }
};

} // namespace

MenuItemCard::MenuItemCard(MenuItemModel item, QString currency, std::function<void()> onTap,
                           QWidget *parent)
    : QWidget(parent)
    , m_item(std::move(item))
    , m_currency(std::move(currency))
    , m_marks(menuItemCardMarks(m_item.dietaryTags()))
{
    setObjectName(u"menuItemCard"_s);
    if (menuItemCardTakesTaps(m_item, static_cast<bool>(onTap))) {
        m_onTap = std::move(onTap);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    setAccessibleName(m_item.name());

    buildPlaceholder();
    buildImage();

    m_name = new ElidedLabel(m_item.name(), 2, this);
    m_name->setObjectName(u"menuItemCardName"_s);
    m_name->setProperty("textStyle", u"bodyMedium"_s);
    m_name->setStyleSheet(u"font-weight: 600;"_s);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_price = plainLabel(menuItemCardPrice(m_item.price(), m_currency), this);
    m_price->setObjectName(u"menuItemCardPrice"_s);
    m_price->setProperty("textStyle", u"titleSmall"_s);
    m_price->setStyleSheet(
        u"font-weight: 700; color: %1;"_s.arg(appliedTheme().colors().primary.name()));
    m_price->setAttribute(Qt::WA_TransparentForMouseEvents);

    buildDietaryTags();
    m_press = new MenuItemCardPress(this);
    m_press->hide();
    buildSoldOutOverlay();
    place();
}

MenuItemCard::~MenuItemCard() = default;

void MenuItemCard::buildImage()
{
    m_picture = new CachedProductImage(this);
    m_picture->setObjectName(u"menuItemCardPicture"_s);
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picture->setPlaceholderIcon(LineIcon::restaurant);
    // Only a loaded picture covers the placeholder; a failed one leaves it showing.
    m_picture->hide();
    connect(m_picture, &CachedProductImage::stateChanged, this,
            [this](CachedProductImage::State state) {
                m_picture->setVisible(state == CachedProductImage::State::loaded);
            });
    // No request headers: the shared loader sends none, and fetches http and https only.
    m_picture->setImageUrl(menuItemCardImageUrl(m_item));
}

void MenuItemCard::buildPlaceholder()
{
    m_placeholder = new MenuItemCardPlaceholder(this);
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MenuItemCard::buildDietaryTags()
{
    m_marksView = new MenuItemCardMarks(m_marks, this);
    m_marksView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_marksView->setVisible(!m_marks.isEmpty());
}

void MenuItemCard::buildSoldOutOverlay()
{
    if (!m_item.isSoldOut())
        return;
    m_overlay = new MenuItemCardSoldOut(this);
    auto *column = new QVBoxLayout(m_overlay);
    QLabel *badge = plainLabel(u"SOLD OUT"_s, m_overlay);
    badge->setObjectName(u"menuItemCardSoldOutBadge"_s);
    badge->setStyleSheet(u"background-color: %1; color: white; font-weight: bold; "
                         "border-radius: 6px; padding: 4px 10px;"_s.arg(kMenuCardDarkRed.name()));
    column->addWidget(badge, 0, Qt::AlignCenter);
}

bool MenuItemCard::showsPlaceholder() const
{
    return !m_picture->isVisibleTo(this);
}

QSize MenuItemCard::sizeHint() const
{
    return {180, 200};
}

QSize MenuItemCard::minimumSizeHint() const
{
    return {96, 120};
}

void MenuItemCard::place()
{
    const int inner = std::max(0, width() - 2 * kMenuCardPadding);
    const int nameHeight = m_name->heightForWidth(inner);
    const int priceWidth = m_price->sizeHint().width();
    const int priceHeight = m_price->sizeHint().height();
    // The marks follow the price on its line while they fit, else they go under it.
    const bool marksWrap = !m_marks.isEmpty() && priceWidth + 6 + m_marksView->width() > inner;
    const int rowHeight = marksWrap ? priceHeight + 2 + kMenuCardMarkSize : priceHeight;
    const int textHeight = kMenuCardPadding + nameHeight + 4 + rowHeight + kMenuCardPadding;
    const int pictureHeight = std::max(0, height() - textHeight);

    m_placeholder->setGeometry(0, 0, width(), pictureHeight);
    m_picture->setGeometry(0, 0, width(), pictureHeight);
    // While a loaded picture fades in, its own mark stands where the placeholder's is.
    m_picture->setIconSize(menuCardPlaceholderSide(m_picture->size()));
    int y = pictureHeight + kMenuCardPadding;
    m_name->setGeometry(kMenuCardPadding, y, inner, nameHeight);
    y += nameHeight + 4;
    m_price->setGeometry(kMenuCardPadding, y, std::min(priceWidth, inner), priceHeight);
    if (marksWrap)
        m_marksView->move(kMenuCardPadding, y + priceHeight + 2);
    else
        m_marksView->move(kMenuCardPadding + priceWidth + 6,
                          y + (priceHeight - kMenuCardMarkSize) / 2);
    m_press->setGeometry(rect());
    if (m_overlay) {
        m_overlay->setGeometry(rect());
        m_overlay->raise();
    }
    // The content is clipped to the rounded card (a card on its own is a window, whose mask
    // the platform may not take).
    if (!isWindow())
        setMask(QRegion(menuCardShape(QRectF(rect())).toFillPolygon().toPolygon()));
}

void MenuItemCard::paintEvent(QPaintEvent *)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = menuCardShape(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.fillPath(shape, colors.surface);
    painter.setPen(QPen(colors.outlineVariant, 1));
    painter.drawPath(shape);
}

void MenuItemCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void MenuItemCard::setPressed(bool pressed)
{
    m_pressed = pressed;
    m_press->setVisible(pressed);
    if (pressed && m_overlay)
        m_overlay->raise();
}

void MenuItemCard::mousePressEvent(QMouseEvent *event)
{
    if (!m_onTap || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setPressed(true);
    event->accept();
}

void MenuItemCard::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressed && event->button() == Qt::LeftButton &&
                        rect().contains(event->position().toPoint());
    setPressed(false);
    if (!tapped || !m_onTap) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // The action may rebuild the grid and this card with it: nothing of it is touched after.
    const std::function<void()> action = m_onTap;
    action();
}

void MenuItemCard::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_onTap && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        const std::function<void()> action = m_onTap;
        action();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MenuItemCard::leaveEvent(QEvent *event)
{
    setPressed(false);
    QWidget::leaveEvent(event);
}

} // namespace kelvra

#include "moc_menu_item_card.cpp"
