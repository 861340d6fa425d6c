#include "features/restaurant/orders/ui/order_item_row.h"

#include "features/restaurant/orders/state/order_item_row_facts.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/fitted_text.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"
#include "ui_common/touch_gestures.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtGui/QFontInfo>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kOrderItemRowRadius = 12;
constexpr int kOrderItemRowTapTarget = 48;
constexpr int kOrderItemRowQuantityBox = 32;
constexpr int kOrderItemRowFooterGap = 8;

// Hands the watched objects' events to the row without the row itself filtering.
class OrderItemRowEventTap : public QObject {
public:
    using Handler = std::function<bool(QObject *, QEvent *)>;
    OrderItemRowEventTap(QObject *parent, Handler handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_handler(watched, event); }

private:
    Handler m_handler;
};

// One filter on a window for all its rows: a filter per row would hand each of the window's
// events to every row of a long check.
class OrderItemRowWindowWatch : public QObject {
public:
    static OrderItemRowWindowWatch *of(QWidget *window)
    {
        OrderItemRowWindowWatch *&watch = watches()[window];
        if (!watch)
            watch = new OrderItemRowWindowWatch(window);
        return watch;
    }
    ~OrderItemRowWindowWatch() override { watches().remove(m_window); }

    void add(const void *key, std::function<void()> resized)
    {
        m_rows.emplace_back(key, std::move(resized));
    }
    void remove(const void *key)
    {
        std::erase_if(m_rows, [key](const auto &row) { return row.first == key; });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize) {
            // A copy: a row may leave while the others follow.
            const auto rows = m_rows;
            for (const auto &row : rows)
                row.second();
        }
        return false;
    }

private:
    explicit OrderItemRowWindowWatch(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }
    static QHash<const QWidget *, OrderItemRowWindowWatch *> &watches()
    {
        static QHash<const QWidget *, OrderItemRowWindowWatch *> all;
        return all;
    }

    const QWidget *m_window;
    std::vector<std::pair<const void *, std::function<void()>>> m_rows;
};

// What a swipe uncovers: the error colour with a bin at the trailing edge, only as far as the
// card has moved (and a corner's worth under it, so its rounded edge shows no gap).
class OrderItemRowSwipeBackground : public QWidget {
public:
    explicit OrderItemRowSwipeBackground(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"orderItemSwipeBackground"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setOffset(double offset)
    {
        m_offset = offset;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_offset >= 0)
            return;
        const ColorScheme &colors = appliedTheme().colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double revealed = std::min(double(width()), -m_offset + kOrderItemRowRadius);
        QPainterPath strip;
        strip.addRoundedRect(QRectF(width() - revealed, 0, revealed, height()), kOrderItemRowRadius,
                             kOrderItemRowRadius);
        painter.fillPath(strip, colors.error);
        const int side = std::min(24, height() - 8);
        if (-m_offset > side + 20) {
            const QRectF icon(width() - 20 - side, (height() - side) / 2.0, side, side);
            paintLineIcon(painter, icon, LineIcon::bin, colors.onError);
        }
    }

private:
    double m_offset = 0;
};

// The status chip, drawn from its colour: a style sheet per chip restyles it on every change of
// status, which a send makes on every line it fires.
class OrderItemRowStatusChip : public QLabel {
public:
    explicit OrderItemRowStatusChip(QWidget *parent)
        : QLabel(parent)
    {
        setObjectName(u"orderItemStatusChip"_s);
        setTextFormat(Qt::PlainText);
        setContentsMargins(6, 2, 6, 2);
        setAlignment(Qt::AlignCenter);
    }
    void setTone(const QColor &tone, const QColor &text)
    {
        if (tone == m_tone && text == m_text)
            return;
        m_tone = tone;
        m_text = text;
        setProperty("chipColor", tone);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_tone;
        fill.setAlpha(int(std::lround(kOrderItemChipOpacity * 255)));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        painter.setPen(m_text);
        painter.setFont(font());
        painter.drawText(contentsRect(), int(alignment()), text());
    }

private:
    QColor m_tone;
    QColor m_text;
};

// The footer's two parts side by side while they fit, else the controls on a line of their
// own; the controls keep to the trailing edge either way.
class OrderItemRowFooterLayout : public ItemListLayout {
public:
    using ItemListLayout::ItemListLayout;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override
    {
        int width = 0;
        int height = 0;
        for (const QLayoutItem *item : items()) {
            width += item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
        }
        return {width + kOrderItemRowFooterGap * std::max(0, count() - 1), height};
    }
    QSize minimumSize() const override
    {
        QSize size;
        for (const QLayoutItem *item : items())
            size = size.expandedTo(item->minimumSize());
        return size;
    }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        place(rect, true);
    }

private:
    int place(const QRect &rect, bool apply) const
    {
        if (items().isEmpty())
            return 0;
        QLayoutItem *lead = items().first();
        QLayoutItem *trail = items().size() > 1 ? items().at(1) : nullptr;
        const QSize leadHint = lead->sizeHint();
        const QSize trailHint = trail ? trail->sizeHint() : QSize();
        const bool oneLine =
            !trail || leadHint.width() + kOrderItemRowFooterGap + trailHint.width() <= rect.width();
        if (oneLine) {
            const int height = std::max(leadHint.height(), trailHint.height());
            if (apply) {
                const int leadWidth =
                    trail ? std::max(0, rect.width() - trailHint.width() - kOrderItemRowFooterGap)
                          : rect.width();
                lead->setGeometry(QRect(rect.x(), rect.y() + (height - leadHint.height()) / 2,
                                        leadWidth, leadHint.height()));
                if (trail)
                    trail->setGeometry(QRect(rect.right() + 1 - trailHint.width(),
                                             rect.y() + (height - trailHint.height()) / 2,
                                             trailHint.width(), trailHint.height()));
            }
            return height;
        }
        if (apply) {
            lead->setGeometry(QRect(rect.x(), rect.y(), rect.width(), leadHint.height()));
            const int trailWidth = std::min(rect.width(), trailHint.width());
            trail->setGeometry(QRect(rect.right() + 1 - trailWidth,
                                     rect.y() + leadHint.height() + kOrderItemRowFooterGap / 2,
                                     trailWidth, trailHint.height()));
        }
        return leadHint.height() + kOrderItemRowFooterGap / 2 + trailHint.height();
    }
};

QToolButton *orderItemRowButton(LineIcon icon, const QString &tip, const QString &name,
                                QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(lineIcon(icon, colors.onSurface, colors.outline));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setFixedSize(kOrderItemRowTapTarget, kOrderItemRowTapTarget);
    return button;
}

QLabel *orderItemRowIcon(LineIcon icon, QWidget *parent)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setPixmap(lineIconPixmap(icon, appliedTheme().colors().onSurfaceVariant, 14,
                                    parent->devicePixelRatioF()));
    label->setFixedSize(14, 14);
    return label;
}

QLabel *orderItemRowSmallText(const QString &text, QWidget *parent, bool italic = false)
{
    QLabel *label = plainLabel(text, parent);
    QFont font = appliedTheme().font(TextStyleRole::bodySmall);
    font.setItalic(italic);
    label->setFont(font);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

// The part of `widget` its ancestors leave in view, in its own coordinates; empty when none.
QRect orderItemRowShownPart(const QWidget *widget)
{
    QRect shown = widget->rect();
    QPoint offset;
    for (const QWidget *w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        shown.translate(w->pos());
        offset += w->pos();
        shown &= w->parentWidget()->rect();
        if (shown.isEmpty())
            return {};
    }
    return shown.translated(-offset);
}

// Some of the widget lies inside every ancestor up to its window.
bool orderItemRowInView(const QWidget *widget)
{
    return widget->isVisible() && !orderItemRowShownPart(widget).isEmpty();
}

// A button of a row scrolled out of view takes its new state as its flags alone: a save on a
// long check switches every row off and on, and the full switch tells each button what no one
// sees (a repaint request, and an accessibility note that makes an interface per button). The
// row is drawn from the flags when it scrolls back in. A focused or pressed button, one under
// a switched-off parent, and any while assistive technology listens take the full switch.
bool orderItemRowSwitchUnseen(QToolButton *button, bool enabled, const QWidget *focused)
{
    const QWidget *parent = button->parentWidget();
    if (QAccessible::isActive() || button == focused || button->isDown() || !parent ||
        !parent->isEnabled())
        return false;
    button->setAttribute(Qt::WA_ForceDisabled, !enabled);
    button->setAttribute(Qt::WA_Disabled, !enabled);
    return true;
}

// The status colour as the chip's text: darker on a light card, as it is on a dark one.
QColor orderItemChipTextColor(const QColor &status)
{
    const bool dark = appliedTheme().colors().surface.lightness() < 128;
    return dark ? status : status.darker(175);
}

} // namespace

struct OrderItemRow::Parts {
    OrderItemRow *row = nullptr;
    QString currency;
    Callbacks callbacks;
    bool disabled = false;
    // The line held is edited in the row; the parts show the stepper.
    bool editable = false;
    bool stepperShown = false;
    // The parts show an older line than the one held.
    bool behind = false;

    OrderItemRowSwipeBackground *background = nullptr;
    QFrame *card = nullptr;
    QLabel *chip = nullptr;
    QLabel *name = nullptr;
    QLabel *total = nullptr;
    QHBoxLayout *headline = nullptr;
    QHBoxLayout *narrowTotalLine = nullptr;
    QToolButton *decrease = nullptr;
    QToolButton *increase = nullptr;
    QLabel *quantity = nullptr;
    QToolButton *actions = nullptr;
    QLabel *unit = nullptr;
    QHBoxLayout *controlsRow = nullptr;

    OrderItemRowEventTap *tap = nullptr;
    QPointer<QWidget> watchedWindow;
    QPointer<OrderItemRowWindowWatch> windowWatch;
    bool narrow = false;

    SwipeToDeleteTracker tracker;
    VelocityTracker velocity;
    QPointF pressAt;
    double offset = 0;
    bool pressed = false;
    bool swiping = false;
    bool removing = false;
    TaskScope scope;

    void build(const RestaurantOrderItemModel &item);
    void buildHeadline(const RestaurantOrderItemModel &item, QVBoxLayout *column);
    void buildDetails(const RestaurantOrderItemModel &item, QVBoxLayout *column);
    void buildFooter(const RestaurantOrderItemModel &item, QVBoxLayout *column);
    void showStatus(const RestaurantOrderItemModel &item);
    // Every part that follows the line, as it reads now.
    void show(const RestaurantOrderItemModel &item);
    void buildQuantity(const RestaurantOrderItemModel &item);
    void dropQuantity();

    bool handle(QObject *watched, QEvent *event);
    void watchWindow();
    void updateLayout();
    bool handleSwipe(QEvent *event);
    void setOffset(double value);
    void finishSwipe(bool remove);
    static QCoro::Task<> awaitRemoval(QPointer<OrderItemRow> row,
                                      std::function<QCoro::Task<>()> remove);
};

OrderItemRow::OrderItemRow(RestaurantOrderItemModel item, QString currency, Callbacks callbacks,
                           bool disabled, QWidget *parent)
    : QFrame(parent)
    , m_item(std::move(item))
    , m_parts(std::make_unique<Parts>())
{
    setObjectName(u"orderItemRow"_s);
    m_parts->row = this;
    m_parts->currency = std::move(currency);
    m_parts->callbacks = std::move(callbacks);
    m_parts->disabled = disabled;
    m_parts->editable = orderItemEditableInRow(m_item);
    m_parts->build(m_item);
    m_parts->tap =
        new OrderItemRowEventTap(this, [parts = m_parts.get()](QObject *watched, QEvent *event) {
            return parts->handle(watched, event);
        });
    installEventFilter(m_parts->tap);
    m_parts->card->installEventFilter(m_parts->tap);
    m_parts->watchWindow();
    m_parts->updateLayout();
}

OrderItemRow::~OrderItemRow()
{
    // The tap goes first: the children's destruction must not reach a half-destroyed row.
    m_parts->scope.end();
    if (m_parts->windowWatch)
        m_parts->windowWatch->remove(m_parts.get());
    delete m_parts->tap;
    m_parts->tap = nullptr;
}

const QString &OrderItemRow::currency() const
{
    return m_parts->currency;
}

bool OrderItemRow::hasActions() const
{
    return bool(m_parts->callbacks.onActions);
}

bool OrderItemRow::follow(RestaurantOrderItemModel item, Callbacks callbacks)
{
    return take(std::move(item), std::move(callbacks), false);
}

bool OrderItemRow::follow(RestaurantOrderItemModel item, Callbacks callbacks, const Sight &sight)
{
    // Assistive technology reads rows out of view too.
    return take(std::move(item), std::move(callbacks),
                !QAccessible::isActive() && isVisible() && !geometry().intersects(sight.shown));
}

bool OrderItemRow::take(RestaurantOrderItemModel item, Callbacks callbacks, bool later)
{
    const QString &currency = m_parts->currency;
    if (bool(callbacks.onActions) != hasActions() || item.notes() != m_item.notes() ||
        item.courseType() != m_item.courseType() || item.seatNumber() != m_item.seatNumber() ||
        orderItemModifierLines(item, currency) != orderItemModifierLines(m_item, currency))
        return false;
    Parts &parts = *m_parts;
    parts.callbacks = std::move(callbacks);
    // What the row allows follows at once, shown or not.
    parts.editable = orderItemEditableInRow(item);
    m_item = std::move(item);
    if (later)
        parts.behind = true;
    else
        parts.show(m_item);
    return true;
}

bool OrderItemRow::isBehind() const
{
    return m_parts->behind;
}

void OrderItemRow::catchUp()
{
    if (m_parts->behind)
        m_parts->show(m_item);
}

const OrderItemRow::Parts &OrderItemRow::shown() const
{
    if (m_parts->behind)
        m_parts->show(m_item);
    return *m_parts;
}

void OrderItemRow::setEditingDisabled(bool disabled)
{
    if (m_parts->disabled == disabled)
        return;
    const bool seen = orderItemRowInView(this);
    switchEditing(disabled, seen, window());
}

OrderItemRow::Sight OrderItemRow::sightOf(const QWidget *parent)
{
    return {parent->isVisible() ? orderItemRowShownPart(parent) : QRect(), parent->window()};
}

void OrderItemRow::setEditingDisabled(bool disabled, const Sight &sight)
{
    if (m_parts->disabled == disabled)
        return;
    switchEditing(disabled, isVisible() && geometry().intersects(sight.shown), sight.window);
}

void OrderItemRow::switchEditing(bool disabled, bool seen, const QWidget *window)
{
    m_parts->disabled = disabled;
    for (QToolButton *button : {m_parts->decrease, m_parts->increase, m_parts->actions}) {
        if (!button)
            continue;
        // As Qt moves focus off a switched-off widget: the window's focus, active or not, read
        // for each button, since switching one off may have handed the focus to the next.
        if (seen || !orderItemRowSwitchUnseen(button, !disabled, window->focusWidget()))
            button->setEnabled(!disabled);
    }
}

bool OrderItemRow::swipeAllowed() const
{
    return m_parts->editable && !m_parts->disabled;
}

QLabel *OrderItemRow::statusChip() const
{
    return shown().chip;
}

QLabel *OrderItemRow::nameLabel() const
{
    return shown().name;
}

QLabel *OrderItemRow::totalLabel() const
{
    return shown().total;
}

QToolButton *OrderItemRow::decreaseButton() const
{
    return shown().decrease;
}

QToolButton *OrderItemRow::increaseButton() const
{
    return shown().increase;
}

QLabel *OrderItemRow::quantityLabel() const
{
    return shown().quantity;
}

QToolButton *OrderItemRow::actionsButton() const
{
    return m_parts->actions;
}

QWidget *OrderItemRow::swipeArea() const
{
    return m_parts->card;
}

double OrderItemRow::swipeOffset() const
{
    return m_parts->offset;
}

bool OrderItemRow::isRemoving() const
{
    return m_parts->removing;
}

bool OrderItemRow::isNarrow() const
{
    return m_parts->narrow;
}

// ---- content -------------------------------------------------------------------------------

void OrderItemRow::Parts::build(const RestaurantOrderItemModel &item)
{
    // The card lies over what a swipe uncovers; both fill the row.
    auto *stack = new QStackedLayout(row);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(0, 0, 0, 0);
    background = new OrderItemRowSwipeBackground(row);
    stack->addWidget(background);

    card = new QFrame(row);
    card->setObjectName(u"orderItemCard"_s);
    card->setProperty("card", true);
    stack->addWidget(card);
    stack->setCurrentWidget(card);

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 8, 6);
    column->setSpacing(4);
    buildHeadline(item, column);
    buildDetails(item, column);
    buildFooter(item, column);
}

void OrderItemRow::Parts::buildHeadline(const RestaurantOrderItemModel &item, QVBoxLayout *column)
{
    headline = new QHBoxLayout;
    headline->setSpacing(8);
    headline->setContentsMargins(0, 0, 4, 0);

    chip = new OrderItemRowStatusChip(card);
    QFont chipFont = appliedTheme().font(TextStyleRole::labelSmall);
    chipFont.setPixelSize(10);
    chipFont.setWeight(QFont::Bold);
    chip->setFont(chipFont);
    showStatus(item);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    headline->addWidget(chip, 0, Qt::AlignTop);

    auto *title = new ElidedLabel(item.menuItemName(), 2, card);
    title->setObjectName(u"orderItemName"_s);
    title->setFont(appliedTheme().font(TextStyleRole::titleSmall));
    name = title;
    headline->addWidget(name, 1, Qt::AlignTop);

    // An amount is drawn smaller, never cut.
    auto *amount = new FittedLabel(orderItemMoney(item.totalPrice(currency), currency), card);
    amount->setObjectName(u"orderItemTotal"_s);
    amount->setFont(appliedTheme().font(TextStyleRole::titleSmall));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total = amount;
    headline->addWidget(total, 0, Qt::AlignTop);
    column->addLayout(headline);

    narrowTotalLine = new QHBoxLayout;
    narrowTotalLine->setContentsMargins(0, 0, 4, 0);
    narrowTotalLine->addStretch(1);
    column->addLayout(narrowTotalLine);
}

void OrderItemRow::Parts::showStatus(const RestaurantOrderItemModel &item)
{
    const QString word = orderItemStatusWord(item);
    if (chip->text() != word)
        chip->setText(word);
    const QColor tone = QColor::fromRgba(orderItemChipRgb(orderItemChipTone(item.status())));
    static_cast<OrderItemRowStatusChip *>(chip)->setTone(tone, orderItemChipTextColor(tone));
}

void OrderItemRow::Parts::show(const RestaurantOrderItemModel &item)
{
    behind = false;
    showStatus(item);
    if (name->text() != item.menuItemName())
        name->setText(item.menuItemName());
    const QString amount = orderItemMoney(item.totalPrice(currency), currency);
    if (total->text() != amount)
        total->setText(amount);
    const QString each = orderItemUnitPriceText(item.unitPrice(currency), currency);
    if (unit->text() != each)
        unit->setText(each);
    if (editable != stepperShown) {
        dropQuantity();
        buildQuantity(item);
        return;
    }
    const QString count =
        editable ? QString::number(item.quantity()) : orderItemQuantityText(item.quantity());
    if (quantity->text() != count)
        quantity->setText(count);
}

void OrderItemRow::Parts::buildDetails(const RestaurantOrderItemModel &item, QVBoxLayout *column)
{
    const QStringList modifiers = orderItemModifierLines(item, currency);
    if (!modifiers.isEmpty()) {
        auto *list = new QVBoxLayout;
        list->setContentsMargins(16, 0, 4, 0);
        list->setSpacing(0);
        for (const QString &line : modifiers) {
            QLabel *label = orderItemRowSmallText(line, card);
            label->setObjectName(u"orderItemModifier"_s);
            list->addWidget(label);
        }
        column->addLayout(list);
    }

    if (item.notes() && !item.notes()->isEmpty()) {
        auto *notes = new QHBoxLayout;
        notes->setContentsMargins(0, 0, 4, 0);
        notes->setSpacing(6);
        notes->addWidget(orderItemRowIcon(LineIcon::note, card), 0, Qt::AlignTop);
        QLabel *text = orderItemRowSmallText(*item.notes(), card, true);
        text->setObjectName(u"orderItemNotes"_s);
        notes->addWidget(text, 1);
        column->addLayout(notes);
    }

    if (item.courseType() || item.seatNumber()) {
        const ColorScheme &colors = appliedTheme().colors();
        auto *marks = new QHBoxLayout;
        marks->setSpacing(6);
        if (item.courseType()) {
            QLabel *course = plainLabel(orderItemCourseWord(*item.courseType()), card);
            course->setObjectName(u"orderItemCourse"_s);
            course->setFont(appliedTheme().font(TextStyleRole::labelSmall));
            course->setStyleSheet(
                u"QLabel#orderItemCourse { background-color: %1; color: %2;"
                " border-radius: 4px; padding: 1px 6px; }"_s.arg(
                    colors.secondaryContainer.name(), colors.onSecondaryContainer.name()));
            marks->addWidget(course);
        }
        if (item.seatNumber()) {
            if (item.courseType())
                marks->addSpacing(6);
            marks->addWidget(orderItemRowIcon(LineIcon::person, card));
            QLabel *seat = orderItemRowSmallText(orderItemSeatText(*item.seatNumber()), card);
            seat->setObjectName(u"orderItemSeat"_s);
            seat->setWordWrap(false);
            marks->addWidget(seat);
        }
        marks->addStretch(1);
        column->addLayout(marks);
    }
}

void OrderItemRow::Parts::buildFooter(const RestaurantOrderItemModel &item, QVBoxLayout *column)
{
    auto *footer = new OrderItemRowFooterLayout;
    unit = orderItemRowSmallText(orderItemUnitPriceText(item.unitPrice(currency), currency), card);
    unit->setObjectName(u"orderItemUnitPrice"_s);
    unit->setWordWrap(false);
    footer->addWidget(unit);

    auto *controls = new QWidget(card);
    controls->setObjectName(u"orderItemControls"_s);
    controlsRow = new QHBoxLayout(controls);
    controlsRow->setContentsMargins(0, 0, 0, 0);
    controlsRow->setSpacing(0);
    buildQuantity(item);
    if (callbacks.onActions) {
        actions = orderItemRowButton(LineIcon::moreVertical, u"Item actions"_s,
                                     u"orderItemActions"_s, controls);
        actions->setEnabled(!disabled);
        QObject::connect(actions, &QToolButton::clicked, controls, [this] {
            auto open = callbacks.onActions;
            if (open)
                open();
        });
        controlsRow->addWidget(actions);
    }
    footer->addWidget(controls);
    column->addLayout(footer);
}

// The stepper for a line edited in the row, else "Qty: N"; ahead of the actions button. The
// quantity's label is kept across a switch (a send switches every line it fires).
void OrderItemRow::Parts::buildQuantity(const RestaurantOrderItemModel &item)
{
    QWidget *controls = controlsRow->parentWidget();
    const bool made = !quantity;
    stepperShown = editable;
    if (made) {
        quantity = plainLabel(QString(), controls);
        quantity->setObjectName(u"orderItemQuantity"_s);
    }
    if (editable) {
        quantity->setText(QString::number(item.quantity()));
        quantity->setFixedWidth(kOrderItemRowQuantityBox);
        quantity->setMinimumHeight(0);
        quantity->setContentsMargins(0, 0, 0, 0);
        quantity->setAlignment(Qt::AlignCenter);
        quantity->setFont(appliedTheme().font(TextStyleRole::titleSmall));
        if (made)
            controlsRow->insertWidget(0, quantity);
        decrease = orderItemRowButton(LineIcon::minus, u"Decrease quantity"_s,
                                      u"orderItemDecrease"_s, controls);
        decrease->setEnabled(!disabled);
        controlsRow->insertWidget(0, decrease);
        increase = orderItemRowButton(LineIcon::plus, u"Increase quantity"_s,
                                      u"orderItemIncrease"_s, controls);
        increase->setEnabled(!disabled);
        controlsRow->insertWidget(2, increase);

        // The quantity shown when tapped (the row follows its line); the callback a copy, in
        // case the owner rebuilds the rows inside it.
        // A row behind may still show the stepper of a line since sent: it steps nothing.
        auto step = [this](std::int64_t by) {
            auto changed = callbacks.onQuantityChanged;
            if (changed && editable)
                changed(row->item().quantity() + by);
        };
        QObject::connect(decrease, &QToolButton::clicked, controls, [step] { step(-1); });
        QObject::connect(increase, &QToolButton::clicked, controls, [step] { step(1); });
    } else {
        quantity->setText(orderItemQuantityText(item.quantity()));
        if (!made) {
            quantity->setMinimumWidth(0);
            quantity->setMaximumWidth(QWIDGETSIZE_MAX);
            quantity->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        quantity->setFont(appliedTheme().font(TextStyleRole::bodyMedium));
        quantity->setMinimumHeight(kOrderItemRowTapTarget);
        quantity->setContentsMargins(0, 0, 8, 0);
        if (made)
            controlsRow->insertWidget(0, quantity);
    }
}

// The stepper's buttons go after the event that led here: it may be their own tap.
void OrderItemRow::Parts::dropQuantity()
{
    for (QToolButton *button : {decrease, increase}) {
        if (!button)
            continue;
        controlsRow->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    decrease = nullptr;
    increase = nullptr;
}

// ---- layout choice -------------------------------------------------------------------------

bool OrderItemRow::Parts::handle(QObject *watched, QEvent *event)
{
    if (watched == card)
        return handleSwipe(event);
    if (watched == row) {
        switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::Show:
            watchWindow();
            updateLayout();
            break;
        case QEvent::FontChange:
            updateLayout();
            break;
        default:
            break;
        }
    }
    // The row as its own window: a resize of it decides too.
    if (watched == row && watchedWindow == row && event->type() == QEvent::Resize)
        updateLayout();
    return false;
}

void OrderItemRow::Parts::watchWindow()
{
    QWidget *window = row->window();
    if (window == watchedWindow)
        return;
    if (windowWatch)
        windowWatch->remove(this);
    windowWatch = nullptr;
    watchedWindow = window;
    if (window != row) {
        windowWatch = OrderItemRowWindowWatch::of(window);
        windowWatch->add(this, [this] { updateLayout(); });
    }
}

void OrderItemRow::Parts::updateLayout()
{
    const double textScale = QFontInfo(row->font()).pixelSize() / 14.0;
    const bool wantNarrow = orderItemRowIsNarrow(row->window()->width(), textScale);
    if (wantNarrow == narrow && (narrow ? narrowTotalLine : headline)->indexOf(total) >= 0)
        return;
    narrow = wantNarrow;
    headline->removeWidget(total);
    narrowTotalLine->removeWidget(total);
    if (narrow)
        narrowTotalLine->addWidget(total);
    else
        headline->addWidget(total, 0, Qt::AlignTop);
}

// ---- swipe ---------------------------------------------------------------------------------

bool OrderItemRow::Parts::handleSwipe(QEvent *event)
{
    // Presses on the buttons never get here: they take them.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !row->swipeAllowed() || removing)
            return false;
        pressed = true;
        swiping = false;
        pressAt = mouse->globalPosition();
        tracker.setRowWidth(card->width());
        tracker.moveTo(0);
        velocity.reset();
        velocity.add(pressAt, std::int64_t(mouse->timestamp()) * 1000);
        event->accept();
        return true;
    }
    case QEvent::MouseMove: {
        if (!pressed)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPointF moved = mouse->globalPosition() - pressAt;
        velocity.add(mouse->globalPosition(), std::int64_t(mouse->timestamp()) * 1000);
        if (!swiping) {
            if (moved.x() < -gesture::kTouchSlop && std::abs(moved.x()) > std::abs(moved.y()))
                swiping = true;
            else if (std::abs(moved.y()) > gesture::kTouchSlop)
                pressed = false; // a scroll, not a swipe
            if (!swiping)
                return true;
        }
        tracker.moveTo(moved.x());
        setOffset(tracker.offset());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!pressed)
            return false;
        pressed = false;
        const bool remove = swiping && tracker.shouldDelete(velocity.velocity().x());
        swiping = false;
        finishSwipe(remove);
        return true;
    }
    default:
        return false;
    }
}

void OrderItemRow::Parts::setOffset(double value)
{
    offset = value;
    card->move(int(std::lround(offset)), card->y());
    background->setOffset(offset);
}

void OrderItemRow::Parts::finishSwipe(bool remove)
{
    tracker.moveTo(0);
    if (!remove || !callbacks.onRemove) {
        setOffset(0);
        return;
    }
    // Out of the way while the owner decides; back in place whatever it decided, since the
    // row goes only when the owner's list drops the line.
    removing = true;
    setOffset(-card->width());
    scope.start(awaitRemoval(QPointer<OrderItemRow>(row), callbacks.onRemove),
                u"OrderItemRow.remove"_s);
}

QCoro::Task<> OrderItemRow::Parts::awaitRemoval(QPointer<OrderItemRow> row,
                                                std::function<QCoro::Task<>()> remove)
{
    std::exception_ptr failure;
    try {
        auto task = remove();
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (row) {
        row->m_parts->removing = false;
        row->m_parts->setOffset(0);
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace kelvra

#include "moc_order_item_row.cpp"
