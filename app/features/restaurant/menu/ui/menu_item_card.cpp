#include "features/restaurant/menu/ui/menu_item_card.h"

#include "features/restaurant/common/ui/menu_item_card_painter.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/product_image.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRegion>
#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Each part is a child widget (so the card can be read and tapped as widgets are) that paints
// itself with the one look of a menu card, as the menu grid's delegate paints whole cards.

class MenuItemCardName : public ElidedLabel {
public:
    MenuItemCardName(const QString &text, QWidget *parent)
        : ElidedLabel(text, kMenuItemCardNameLines, parent)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintMenuItemCardName(painter, contentsRect(), font(), shownLines());
    }
};

class MenuItemCardPriceLabel : public QLabel {
public:
    MenuItemCardPriceLabel(const QString &text, QWidget *parent)
        : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintMenuItemCardPrice(painter, contentsRect(), font(), text());
    }
};

// The marks in a row as narrow as they are.
class MenuItemCardMarks : public QWidget {
public:
    MenuItemCardMarks(QList<MenuDietaryMark> marks, QWidget *parent)
        : QWidget(parent)
        , m_marks(std::move(marks))
    {
        setObjectName(u"menuItemCardMarks"_s);
        const QSize size = menuItemCardMarksSize(int(m_marks.size()));
        setFixedSize(size.isEmpty() ? QSize(0, kMenuItemCardMarkSize) : size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintMenuItemCardMarks(painter, QPoint(0, 0), m_marks);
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
        QPainter painter(this);
        paintMenuItemCardPlaceholder(painter, rect());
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
        paintMenuItemCardPress(painter, rect());
    }
};

// The veil over the whole card with its badge; a label, so its text is what it says.
class MenuItemCardSoldOut : public QLabel {
public:
    explicit MenuItemCardSoldOut(QWidget *parent)
        : QLabel(u"SOLD OUT"_s, parent)
    {
        setObjectName(u"menuItemCardSoldOut"_s);
        setTextFormat(Qt::PlainText);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintMenuItemCardSoldOut(painter, rect(), menuItemCardBadgeFont(font()));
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

    m_name = new MenuItemCardName(m_item.name(), this);
    m_name->setObjectName(u"menuItemCardName"_s);
    m_name->setFont(menuItemCardNameFont(font()));
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_price = new MenuItemCardPriceLabel(menuItemCardPrice(m_item.price(), m_currency), this);
    m_price->setObjectName(u"menuItemCardPrice"_s);
    m_price->setFont(menuItemCardPriceFont(font()));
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
    const MenuItemCardLayout layout =
        menuItemCardLayout(size(), m_name->text(), m_name->font(), m_price->text(), m_price->font(),
                           int(m_marks.size()));
    m_placeholder->setGeometry(layout.picture);
    m_picture->setGeometry(layout.picture);
    // While a loaded picture fades in, its own mark stands where the placeholder's is.
    m_picture->setIconSize(menuItemCardPlaceholderSide(layout.picture.size()));
    m_name->setGeometry(layout.name);
    m_price->setGeometry(layout.price);
    if (!layout.marks.isEmpty())
        m_marksView->move(layout.marks.topLeft());
    m_press->setGeometry(rect());
    if (m_overlay) {
        m_overlay->setGeometry(rect());
        m_overlay->raise();
    }
    // The content is clipped to the rounded card (a card on its own is a window, whose mask
    // the platform may not take).
    if (!isWindow())
        setMask(QRegion(menuItemCardShape(QRectF(rect())).toFillPolygon().toPolygon()));
}

void MenuItemCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintMenuItemCardFrame(painter, rect());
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
