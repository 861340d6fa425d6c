#include "ui_common/orders/order_list_tile.h"

#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/text_utils.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>
#include <QtWidgets/QBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kOrderTileBadgeGap = 6;
constexpr int kOrderChannelIconSize = 36;

QColor neutralPillColor()
{
    return appliedTheme().colors().outline;
}

std::optional<QString> orderAddressPerson(const std::optional<CustomerAddress> &address)
{
    if (!address)
        return std::nullopt;
    QStringList parts;
    for (const auto &part : {address->firstName(), address->lastName()}) {
        if (const auto text = trimmedText(part))
            parts << *text;
    }
    if (!parts.isEmpty())
        return parts.join(u' ');
    return trimmedText(address->company());
}

// A label that cuts its text with an ellipsis instead of growing past its width.
class OrderTileElidedLabel : public QLabel {
public:
    OrderTileElidedLabel(const QString &text, QWidget *parent)
        : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setFullText(text);
    }

    const QString &fullText() const { return m_full; }
    void setFullText(const QString &text)
    {
        m_full = text;
        setToolTip(text);
        // A label never laid out yet shows all of it; its first resize cuts it.
        setText(width() > 0 && testAttribute(Qt::WA_Resized)
                    ? fontMetrics().elidedText(text, Qt::ElideRight, width())
                    : text);
    }
    QSize naturalSize() const
    {
        return QSize(fontMetrics().horizontalAdvance(m_full) + 2, sizeHint().height());
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

private:
    QString m_full;
};

// The order number and its badges on one line, wrapping onto more lines when narrow; the
// number is cut when it alone is wider than the row.
class OrderTileHeadline : public QWidget {
public:
    explicit OrderTileHeadline(QWidget *parent)
        : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    void add(QWidget *child)
    {
        child->setParent(this);
        m_children.append(child);
        updateGeometry();
    }

    // After a child's text or visibility changed: measured and placed again.
    void changed()
    {
        updateGeometry();
        place(width(), true);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override
    {
        int width = 0;
        for (const QWidget *child : m_children) {
            if (!child->isHidden())
                width += naturalWidth(child) + kOrderTileBadgeGap;
        }
        return {width, place(width, false)};
    }
    QSize minimumSizeHint() const override { return {0, place(0, false)}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place(width(), true);
    }

private:
    static int naturalWidth(const QWidget *child)
    {
        if (const auto *label = dynamic_cast<const OrderTileElidedLabel *>(child))
            return label->naturalSize().width();
        return child->sizeHint().width();
    }

    int place(int width, bool apply) const
    {
        int x = 0;
        int y = 0;
        int lineHeight = 0;
        for (QWidget *child : m_children) {
            if (child->isHidden())
                continue;
            const int natural = naturalWidth(child);
            const int childWidth = width > 0 ? std::min(natural, width) : natural;
            const int height = child->sizeHint().height();
            if (x > 0 && x + childWidth > width) {
                x = 0;
                y += lineHeight + 4;
                lineHeight = 0;
            }
            if (apply)
                child->setGeometry(x, y, childWidth, height);
            x += childWidth + kOrderTileBadgeGap;
            lineHeight = std::max(lineHeight, height);
        }
        return y + lineHeight;
    }

    QList<QWidget *> m_children;
};

} // namespace

QString humanizeOrderStatus(const QString &status)
{
    QStringList words;
    for (QString piece : status.split(QRegularExpression(u"[_-]"_s), Qt::SkipEmptyParts)) {
        piece[0] = piece.at(0).toUpper();
        words << piece;
    }
    return words.join(u' ');
}

QString resolveOrderCustomerName(const OrderModel &order)
{
    if (const auto name = trimmedText(order.customerName()))
        return *name;
    if (order.customer()) {
        if (const auto name = trimmedText(order.customer()->name()))
            return *name;
    }
    if (const auto person = orderAddressPerson(order.billingAddress()))
        return *person;
    if (const auto person = orderAddressPerson(order.shippingAddress()))
        return *person;
    if (const auto email = trimmedText(order.email()))
        return *email;
    if (const auto phone = trimmedText(order.phone()))
        return *phone;
    return u"Walk-in customer"_s;
}

QString formatOrderRelative(const std::optional<QDateTime> &time, const Clock &clock)
{
    return formatRelativeDay(time, clock.now());
}

bool isOnlineOrder(const OrderModel &order)
{
    if (order.isPosOrder())
        return false;
    return order.sourceName() != u"pos"_s;
}

namespace {

QFont orderPillFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

OrderPill::OrderPill(const QString &text, const QColor &color, bool bordered, QWidget *parent)
    : QLabel(parent)
    , m_color(color)
    , m_bordered(bordered)
{
    setObjectName(u"orderPill"_s);
    // Status texts come from the server.
    setTextFormat(Qt::PlainText);
    setText(text);
    setAlignment(Qt::AlignCenter);
}

void OrderPill::setLook(const QString &text, const QColor &color, bool bordered)
{
    m_color = color;
    m_bordered = bordered;
    setText(text);
    update();
}

QSize OrderPill::sizeHint() const
{
    const QFontMetrics metrics(orderPillFont(font()));
    return {metrics.horizontalAdvance(text()) + 16, metrics.height() + 4};
}

void OrderPill::paintEvent(QPaintEvent *)
{
    // Drawn once per look and kept: many small antialiased fills in a scrolling list would
    // each wake Qt's painting threads.
    const qreal ratio = devicePixelRatioF();
    const QString key = u"orderPill|%1|%2|%3|%4x%5|%6"_s.arg(text())
                            .arg(m_color.rgba())
                            .arg(m_bordered)
                            .arg(width())
                            .arg(height())
                            .arg(ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_color;
        fill.setAlphaF(0.12);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_bordered) {
            QColor edge = m_color;
            edge.setAlphaF(0.6);
            painter.setPen(QPen(edge, 1));
        } else {
            painter.setPen(Qt::NoPen);
        }
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 9, 9);
        painter.setFont(orderPillFont(font()));
        painter.setPen(m_color);
        painter.drawText(rect(), Qt::AlignCenter, text());
        painter.end();
        QPixmapCache::insert(key, pixmap);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap);
}

namespace {

std::pair<QString, QColor> paymentPill(const QString &status)
{
    const QString key = status.toLower();
    if (key == u"paid"_s)
        return {u"Paid"_s, material::green700()};
    if (key == u"partially_paid"_s)
        return {u"Partial"_s, material::orange700()};
    if (key == u"partially_refunded"_s)
        return {u"Part. refund"_s, material::deepOrange400()};
    if (key == u"refunded"_s)
        return {u"Refunded"_s, material::red400()};
    if (key == u"pending"_s)
        return {u"Pending"_s, material::blue600()};
    if (key == u"voided"_s)
        return {u"Voided"_s, neutralPillColor()};
    return {humanizeOrderStatus(status), neutralPillColor()};
}

std::pair<QString, QColor> fulfillmentPill(const QString &status)
{
    const QString key = status.toLower();
    if (key == u"fulfilled"_s)
        return {u"Fulfilled"_s, material::green700()};
    if (key == u"partial"_s)
        return {u"Partial"_s, material::amber700()};
    if (key == u"restocked"_s)
        return {u"Restocked"_s, neutralPillColor()};
    if (key == u"unfulfilled"_s)
        return {u"Unfulfilled"_s, material::blueGrey400()};
    return {humanizeOrderStatus(key), neutralPillColor()};
}

std::pair<QString, QColor> deliveryPill(const QString &status)
{
    if (status == u"in_transit"_s)
        return {u"In transit"_s, material::blue700()};
    if (status == u"out_for_delivery"_s)
        return {u"Out for delivery"_s, material::orange800()};
    if (status == u"delivered"_s)
        return {u"Delivered"_s, material::green700()};
    return {humanizeOrderStatus(status), neutralPillColor()};
}

bool showsDeliveryProgress(const std::optional<QString> &status)
{
    return status == u"in_transit"_s || status == u"out_for_delivery"_s || status == u"delivered"_s;
}

} // namespace

OrderPaymentBadge::OrderPaymentBadge(const QString &financialStatus, QWidget *parent)
    : OrderPill(paymentPill(financialStatus).first, paymentPill(financialStatus).second, false,
                parent)
{}

OrderFulfillmentBadge::OrderFulfillmentBadge(const QString &fulfillmentStatus, QWidget *parent)
    : OrderPill(fulfillmentPill(fulfillmentStatus).first, fulfillmentPill(fulfillmentStatus).second,
                true, parent)
{}

OrderDeliveryProgressBadge::OrderDeliveryProgressBadge(const QString &deliveryStatus,
                                                       QWidget *parent)
    : OrderPill(deliveryPill(deliveryStatus).first, deliveryPill(deliveryStatus).second, false,
                parent)
{}

OrderCancelledBadge::OrderCancelledBadge(QWidget *parent)
    : OrderPill(u"Cancelled"_s, appliedTheme().colors().error, false, parent)
{}

OrderChannelIcon::OrderChannelIcon(bool isOnline, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(u"orderChannelIcon"_s);
    setFixedSize(kOrderChannelIconSize, kOrderChannelIconSize);
    setAlignment(Qt::AlignCenter);
    setOnline(isOnline);
}

void OrderChannelIcon::setOnline(bool isOnline)
{
    m_online = isOnline;
    const ColorScheme &colors = appliedTheme().colors();
    m_tint = isOnline ? (colors.tertiary.isValid() ? colors.tertiary : colors.secondary)
                      : colors.primary;
    setToolTip(isOnline ? u"Online order"_s : u"Point of sale order"_s);
    update();
}

void OrderChannelIcon::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    const QString key = u"orderChannelIcon|%1|%2|%3"_s.arg(m_online).arg(m_tint.rgba()).arg(ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor fill = m_tint;
        fill.setAlphaF(0.12);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        const int glyph = 20;
        const QPixmap icon = lineIconPixmap(m_online ? LineIcon::globe : LineIcon::pointOfSale,
                                            m_tint, glyph, ratio);
        painter.drawPixmap((width() - glyph) / 2, (height() - glyph) / 2, icon);
        painter.end();
        QPixmapCache::insert(key, pixmap);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap);
}

OrderListTile::OrderListTile(const OrderModel &order, MoneyFormat formatMoney,
                             std::function<void()> onTap, const Clock &clock, QWidget *parent)
    : QFrame(parent)
    , m_formatMoney(std::move(formatMoney))
    , m_clock(&clock)
{
    setObjectName(u"orderListTile"_s);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    m_channel = new OrderChannelIcon(true, this);
    row->addWidget(m_channel, 0, Qt::AlignTop);

    // Middle: number and badges, then buyer and contents.
    m_main = new QWidget(this);
    auto *mainColumn = new QVBoxLayout(m_main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(4);
    auto *headline = new OrderTileHeadline(m_main);
    m_headline = headline;
    auto *number = new OrderTileElidedLabel(QString(), headline);
    number->setObjectName(u"orderNumber"_s);
    QFont bold = number->font();
    bold.setBold(true);
    number->setFont(bold);
    m_number = number;
    headline->add(number);
    mainColumn->addWidget(m_headline);
    auto *subtitle = new OrderTileElidedLabel(QString(), m_main);
    subtitle->setObjectName(u"orderSubtitle"_s);
    subtitle->setProperty("muted", true);
    subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_subtitle = subtitle;
    mainColumn->addWidget(subtitle);
    row->addWidget(m_main, 1);

    // Right: the total, and when the order was placed.
    auto *trailing = new QVBoxLayout;
    trailing->setSpacing(4);
    m_total = new QLabel(this);
    m_total->setObjectName(u"orderTotal"_s);
    m_total->setTextFormat(Qt::PlainText);
    m_total->setFont(bold);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_date = new QLabel(this);
    m_date->setObjectName(u"orderDate"_s);
    m_date->setTextFormat(Qt::PlainText);
    m_date->setProperty("muted", true);
    m_date->setProperty("textStyle", u"bodySmall"_s);
    m_date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    trailing->addWidget(m_total);
    trailing->addWidget(m_date);
    trailing->addStretch(1);
    row->addLayout(trailing);
    bind(order, std::move(onTap));
}

void OrderListTile::bind(const OrderModel &order, std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    const bool online = isOnlineOrder(order);
    m_channel->setOnline(online);
    static_cast<OrderTileElidedLabel *>(m_number)->setFullText(order.displayOrderNumber());

    struct Look {
        std::pair<QString, QColor> textAndColor;
        bool bordered;
    };
    QList<Look> looks;
    if (order.isCancelled()) {
        looks.append({{u"Cancelled"_s, appliedTheme().colors().error}, false});
    } else {
        looks.append({paymentPill(order.financialStatus()), false});
        const bool hasFulfillment =
            order.fulfillmentStatus() && !order.fulfillmentStatus()->isEmpty();
        if (hasFulfillment || online || order.fulfillmentType())
            looks.append(
                {fulfillmentPill(order.fulfillmentStatus().value_or(u"unfulfilled"_s)), true});
        if (showsDeliveryProgress(order.deliveryStatus()))
            looks.append({deliveryPill(*order.deliveryStatus()), false});
    }
    // The pills are kept and repainted: a row scrolled back into view reuses them.
    auto *headline = static_cast<OrderTileHeadline *>(m_headline);
    while (m_pills.size() < looks.size()) {
        auto *pill = new OrderPill(QString(), QColor(), false, headline);
        m_pills.append(pill);
        headline->add(pill);
    }
    m_badges.clear();
    for (qsizetype i = 0; i < m_pills.size(); ++i) {
        OrderPill *pill = m_pills.at(i);
        if (i < looks.size()) {
            const Look &look = looks.at(i);
            pill->setLook(look.textAndColor.first, look.textAndColor.second, look.bordered);
            pill->setVisible(true);
            m_badges.append(pill);
        } else {
            pill->setVisible(false);
        }
    }
    headline->changed();

    static_cast<OrderTileElidedLabel *>(m_subtitle)
        ->setFullText(resolveOrderCustomerName(order) + u" \u00b7 "_s + order.displayItemSummary());
    m_total->setText(m_formatMoney
                         ? m_formatMoney(order.totalPrice().toReal())
                         : kelvra::formatMoneyCents(order.totalPriceCents(),
                                                    order.currency().value_or(QString())));
    m_date->setText(formatOrderRelative(order.createdAt(), *m_clock));
    if (QLayout *column = m_main->layout())
        column->invalidate();
    layout()->invalidate();
}

void OrderListTile::mousePressEvent(QMouseEvent *event)
{
    // Taken here so the release comes back to the row, wherever on it the press was.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void OrderListTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        if (m_onTap)
            m_onTap();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void OrderListTile::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        if (m_onTap)
            m_onTap();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace kelvra

#include "moc_order_list_tile.cpp"
