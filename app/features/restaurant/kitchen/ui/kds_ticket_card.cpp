#include "features/restaurant/kitchen/ui/kds_ticket_card.h"

#include "features/restaurant/kitchen/ui/kds_board_style.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QResizeEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

// ---- rules ---------------------------------------------------------------------------------

KdsCardLevel kdsCardLevel(const KitchenTicketModel &ticket, const QDateTime &now)
{
    return kdsCardLevelAtAge(ticket, ticket.ageSeconds(now));
}

KdsCardLevel kdsCardLevelAtAge(const KitchenTicketModel &ticket, std::int64_t ageSeconds)
{
    if (ageSeconds >= KitchenTicketModel::kCriticalAgeSeconds)
        return KdsCardLevel::critical;
    if (ageSeconds >= KitchenTicketModel::kWarningAgeSeconds)
        return KdsCardLevel::warning;
    switch (ticket.status()) {
    case KitchenTicketStatus::newTicket:
        return KdsCardLevel::newTicket;
    case KitchenTicketStatus::inProgress:
        return KdsCardLevel::cooking;
    case KitchenTicketStatus::ready:
        return KdsCardLevel::ready;
    case KitchenTicketStatus::recalled:
        return KdsCardLevel::recalled;
    default:
        return KdsCardLevel::other;
    }
}

QColor kdsCardLevelColor(KdsCardLevel level)
{
    switch (level) {
    case KdsCardLevel::critical:
        return kKdsRed700;
    case KdsCardLevel::warning:
        return kKdsOrange700;
    case KdsCardLevel::newTicket:
        return kKdsBlue700;
    case KdsCardLevel::cooking:
        return kKdsAmber800;
    case KdsCardLevel::ready:
        return kKdsGreen700;
    case KdsCardLevel::recalled:
        return kKdsPurple700;
    case KdsCardLevel::other:
        break;
    }
    return kKdsGrey700;
}

KdsStatusBarLook kdsStatusBarLook(KitchenTicketStatus status)
{
    switch (status) {
    case KitchenTicketStatus::newTicket:
        return {u"START"_s, kKdsBlue700, LineIcon::play, KdsTicketStep::start};
    case KitchenTicketStatus::inProgress:
        return {u"READY"_s, kKdsAmber900, LineIcon::restaurant, KdsTicketStep::ready};
    case KitchenTicketStatus::ready:
        return {u"BUMP"_s, kKdsGreen700, LineIcon::check, KdsTicketStep::bump};
    case KitchenTicketStatus::recalled:
        return {u"REQUEUE"_s, kKdsOrange700, LineIcon::refresh, KdsTicketStep::requeue};
    default:
        return {u"DONE"_s, kKdsGrey700, LineIcon::doneAll, std::nullopt};
    }
}

QString kdsOrderTypeLabel(const KitchenTicketModel &ticket)
{
    return kitchenTicketOrderTypeLabel(ticket);
}

QString kdsItemCountText(const KitchenTicketModel &ticket)
{
    std::int64_t count = 0;
    for (const KitchenTicketItemModel &item : ticket.items())
        count += item.quantity();
    return count == 1 ? u"1 item"_s : QString::number(count) + u" items"_s;
}

QString kdsWaitText(std::int64_t seconds)
{
    seconds = std::max<std::int64_t>(seconds, 0);
    return QString::number(seconds / 60) + u':' +
           QString::number(seconds % 60).rightJustified(2, u'0');
}

// ---- card ----------------------------------------------------------------------------------

namespace {

constexpr int kCardRadius = 12;
constexpr int kHeaderPadX = 12;
constexpr int kHeaderPadY = 10;
constexpr int kHeaderGap = 6;
constexpr int kLinesPadX = 12;
constexpr int kLinesPadY = 6;
constexpr int kBarHeight = 44;
constexpr int kSeatSize = 20;
constexpr int kQuantityWidth = 36;
constexpr int kDoneSize = 18;

QFont kdsCardFont(const QFont &base, int pixelSize, int weight)
{
    QFont font = base;
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// The age grows when the ticket turns critical.
QFont kdsAgeFont(const QFont &base, bool critical)
{
    return kdsCardFont(base, critical ? 18 : 16, 700);
}

QFont kdsBarFont(const QFont &base)
{
    return kdsCardFont(base, 15, 700);
}

// The height `text` takes wrapped at `width` in `font`.
int kdsWrappedHeight(const QFont &font, const QString &text, int width)
{
    const QFontMetrics metrics(font);
    return metrics.boundingRect(QRect(0, 0, std::max(width, 1), 100000), Qt::TextWordWrap, text)
        .height();
}

// A rounded box with padded text inside; gives its width and height.
QSize kdsPillSize(const QFont &font, const QString &text, int padX, int padY)
{
    const QFontMetrics metrics(font);
    return QSize(metrics.horizontalAdvance(text) + 2 * padX, metrics.height() + 2 * padY);
}

void kdsDrawPill(QPainter &painter, const QRect &box, int radius, const QColor &fill,
                 const QColor &ink, const QFont &font, const QString &text)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(ink);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace

KdsCardLine kdsCardLine(const KitchenTicketItemModel &item)
{
    KdsCardLine line;
    if (item.seatNumber() > 0)
        line.seat = QString::number(item.seatNumber());
    line.quantity = QString::number(item.quantity()) + u"×"_s;
    line.name = item.displayName().isEmpty() ? item.name() : item.displayName();
    line.voided = item.isVoided();
    line.done = item.isCompleted();
    for (const TicketModifierModel &modifier : item.modifiers()) {
        // Removed wins over added.
        line.modifiers.append(
            {modifier.fullDisplay(), modifier.isRemove() ? KdsCardLine::Tone::remove
                                     : modifier.isAdd()  ? KdsCardLine::Tone::add
                                                         : KdsCardLine::Tone::plain});
    }
    if (item.specialInstructions() && !item.specialInstructions()->isEmpty())
        line.note = u"📝 "_s + *item.specialInstructions();
    if (item.isAllergy() || !item.allergyAlerts().isEmpty())
        line.allergy =
            QString(QChar(0x26A0)) + QChar(0xFE0F) + u' ' + item.allergyAlerts().join(u", "_s);
    return line;
}

KdsTicketCard::KdsTicketCard(const KitchenTicketModel &ticket, bool compact,
                             std::shared_ptr<const KdsTicketActions> actions, const QDateTime &now,
                             QWidget *parent)
    : QWidget(parent)
    , m_ticket(ticket)
    , m_compact(compact)
    , m_actions(std::move(actions))
    , m_bar(kdsStatusBarLook(ticket.status()))
{
    setObjectName(u"kdsTicketCard"_s);
    // The pointer shows a hand over the bar.
    setMouseTracking(true);
    // Painted whole, the corners in the board's colour: nothing under a card is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    holdAgeStart();
    buildLines();
    tick(now);
}

KdsTicketCard::~KdsTicketCard() = default;

void KdsTicketCard::setTicket(const KitchenTicketModel &ticket, const QDateTime &now)
{
    if (ticket == m_ticket)
        return;
    const bool linesChanged = ticket.items() != m_ticket.items();
    const Parts before = parts(width());
    m_ticket = ticket;
    holdAgeStart();
    const KdsStatusBarLook bar = kdsStatusBarLook(ticket.status());
    if (bar.label != m_bar.label)
        m_barIcon = QPixmap();
    m_bar = bar;
    const int w = width();
    if (linesChanged) {
        buildLines();
    } else if (m_parts.width == w) {
        // The lines keep their measure; only the header and the alerts may take other room.
        m_parts.header = drawHeader(nullptr, w);
        m_parts.alerts = drawAlerts(nullptr, 0, w);
    }
    const Parts &after = parts(w);
    const bool moved = after.header != before.header || after.alerts != before.alerts ||
                       after.lines != before.lines;
    if (moved)
        updateGeometry();
    if (moved || linesChanged)
        placeScrollBar();
    m_painted = false;
    tick(now);
    if (moved || linesChanged) {
        update();
        return;
    }
    // A step of the status: the header, the alerts and the bar are painted again, the lines
    // are left as they are.
    update(0, 0, w, after.header + after.alerts);
    update(barRect());
}

void KdsTicketCard::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    placeScrollBar();
    updateGeometry();
    update();
}

QStringList KdsTicketCard::flagTexts() const
{
    QStringList flags;
    if (m_ticket.isRush())
        flags << u"RUSH"_s;
    if (m_ticket.isVIP())
        flags << u"VIP"_s;
    return flags;
}

QString KdsTicketCard::alertsText() const
{
    return m_ticket.alerts().join(u" • "_s);
}

void KdsTicketCard::buildLines()
{
    ++m_builds;
    m_lines.clear();
    for (const KitchenTicketItemModel &item : m_ticket.items())
        m_lines.append(kdsCardLine(item));
    forgetParts();
}

std::int64_t KdsTicketCard::ageSeconds(const QDateTime &now) const
{
    // As the ticket counts it, from the start held in UTC: no time-zone look per tick.
    const std::int64_t age = std::max<std::int64_t>(m_ageFrom.msecsTo(now) / 1000, 0);
    return m_ticket.elapsedSeconds() ? std::max(age, *m_ticket.elapsedSeconds()) : age;
}

void KdsTicketCard::holdAgeStart()
{
    m_ageFrom = (m_ticket.firedAt() ? *m_ticket.firedAt() : m_ticket.createdAt()).toUTC();
}

void KdsTicketCard::tick(const QDateTime &now)
{
    const std::int64_t seconds = ageSeconds(now);
    const QString age = kdsWaitText(seconds);
    const KdsCardLevel level = kdsCardLevelAtAge(m_ticket, seconds);
    const bool critical = seconds >= KitchenTicketModel::kCriticalAgeSeconds;
    const bool restyled = !m_painted || level != m_level || critical != m_critical;
    if (!restyled && age == m_age)
        return;
    m_age = age;
    const int held = m_ageWidth;
    m_level = level;
    m_critical = critical;
    m_painted = true;
    // The age's box only grows; when it does, the order number may wrap anew.
    const QRect box = ageRect();
    if (box.width() > held && held > 0) {
        const int header = m_parts.header;
        forgetParts();
        if (parts(width()).header != header)
            updateGeometry();
        update();
        return;
    }
    // Not measured yet at this width (a card being made): its first paint measures it.
    if (restyled)
        update(0, 0, width(), m_parts.width == width() ? m_parts.header : height());
    else
        update(box);
}

QRect KdsTicketCard::ageRect() const
{
    const QSize size = kdsPillSize(kdsAgeFont(font(), m_critical), m_age, 8, 2);
    m_ageWidth = std::max(m_ageWidth, size.width());
    return QRect(width() - kHeaderPadX - m_ageWidth, kHeaderPadY, m_ageWidth, size.height());
}

void KdsTicketCard::forgetParts()
{
    m_parts.width = -1;
}

const KdsTicketCard::Parts &KdsTicketCard::parts(int width) const
{
    if (m_parts.width == width)
        return m_parts;
    m_parts.width = width;
    m_parts.header = drawHeader(nullptr, width);
    m_parts.alerts = drawAlerts(nullptr, 0, width);
    m_parts.lines = drawLines(nullptr, width);
    const QFontMetrics bar(kdsBarFont(font()));
    m_parts.bar = std::max(kBarHeight, bar.height() + 12);
    return m_parts;
}

int KdsTicketCard::drawHeader(QPainter *painter, int width) const
{
    const QFont orderFont = kdsCardFont(font(), 20, 700);
    const QFont ageFont = kdsAgeFont(font(), m_critical);
    const QFont pillFont = kdsCardFont(font(), 0, 600);
    const QFont flagFont = kdsCardFont(font(), 11, 700);
    const QSize age = kdsPillSize(ageFont, m_age, 8, 2);
    m_ageWidth = std::max(m_ageWidth, age.width());
    const int orderWidth = width - 2 * kHeaderPadX - m_ageWidth - kHeaderGap;
    const QString order = orderText();
    const int orderHeight = kdsWrappedHeight(orderFont, order, orderWidth);
    const int top = std::max(orderHeight, age.height());

    struct Fact {
        QString text;
        QFont font;
        QSize size;
        QColor fill;
        int radius = 0;
    };
    QList<Fact> facts;
    const QColor pillFill(255, 255, 255, 56);
    facts.append({typeText(), pillFont, kdsPillSize(pillFont, typeText(), 6, 2), pillFill, 4});
    const QString server = serverText();
    if (!server.isEmpty())
        facts.append({server, font(), kdsPillSize(font(), server, 0, 0), QColor(), 0});
    facts.append({countText(), pillFont, kdsPillSize(pillFont, countText(), 6, 2), pillFill, 4});
    if (m_ticket.isRush())
        facts.append({u"RUSH"_s, flagFont, kdsPillSize(flagFont, u"RUSH"_s, 5, 1),
                      kKdsRed700.darker(115), 3});
    if (m_ticket.isVIP())
        facts.append({u"VIP"_s, flagFont, kdsPillSize(flagFont, u"VIP"_s, 5, 1), kKdsPurple700, 3});
    int factsHeight = 0;
    for (const Fact &fact : facts)
        factsHeight = std::max(factsHeight, fact.size.height());
    const int height = kHeaderPadY + top + kHeaderGap + factsHeight + kHeaderPadY;
    if (!painter)
        return height;

    painter->fillRect(QRect(0, 0, width, height), kdsCardLevelColor(m_level));
    painter->setPen(Qt::white);
    painter->setFont(orderFont);
    painter->drawText(QRect(kHeaderPadX, kHeaderPadY, orderWidth, orderHeight),
                      Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, order);
    kdsDrawPill(*painter,
                QRect(width - kHeaderPadX - m_ageWidth, kHeaderPadY, m_ageWidth, age.height()), 4,
                QColor(0, 0, 0, 77), Qt::white, ageFont, m_age);
    int x = kHeaderPadX;
    const int factsTop = kHeaderPadY + top + kHeaderGap;
    for (const Fact &fact : facts) {
        const QRect box(x, factsTop + (factsHeight - fact.size.height()) / 2, fact.size.width(),
                        fact.size.height());
        if (fact.fill.isValid()) {
            kdsDrawPill(*painter, box, fact.radius, fact.fill, Qt::white, fact.font, fact.text);
        } else {
            painter->setPen(Qt::white);
            painter->setFont(fact.font);
            painter->drawText(box, Qt::AlignCenter, fact.text);
        }
        x += fact.size.width() + kHeaderGap;
    }
    return height;
}

int KdsTicketCard::drawAlerts(QPainter *painter, int top, int width) const
{
    if (!showsAlerts())
        return 0;
    const QFont alertFont = kdsCardFont(font(), 0, 700);
    const QString text = alertsText();
    const int textHeight = kdsWrappedHeight(alertFont, text, width - 24);
    const int height = textHeight + 8;
    if (painter) {
        painter->fillRect(QRect(0, top, width, height), kKdsRed700);
        painter->setPen(Qt::white);
        painter->setFont(alertFont);
        painter->drawText(QRect(12, top + 4, width - 24, textHeight),
                          Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    return height;
}

int KdsTicketCard::drawLines(QPainter *painter, int width) const
{
    const AppTheme &theme = appliedTheme();
    const ColorScheme &colors = theme.colors();
    const bool dark = theme.isDark();
    const QFont base = font();
    const QFont quantityFont = kdsCardFont(base, 0, 800);
    const QFont nameFont = kdsCardFont(base, 0, 700);
    const QFont seatFont = kdsCardFont(base, 11, 700);
    const QFont allergyFont = kdsCardFont(base, 0, 700);
    const QFontMetrics baseMetrics(base);
    const int inner = width - 2 * kLinesPadX;
    const QColor muted = colors.onSurfaceVariant;
    const auto toneColor = [&](KdsCardLine::Tone tone) {
        switch (tone) {
        case KdsCardLine::Tone::remove:
            return dark ? QColor(0xEF, 0x9A, 0x9A) : kKdsRed700;
        case KdsCardLine::Tone::add:
            return dark ? QColor(0xA5, 0xD6, 0xA7) : kKdsGreen700;
        case KdsCardLine::Tone::plain:
            break;
        }
        return muted;
    };
    // A padded box of wrapped text under the line.
    const auto box = [&](int x, int y, int w, const QString &text, const QFont &boxFont,
                         const QColor &fill, const QColor &ink) {
        const int textHeight = kdsWrappedHeight(boxFont, text, w - 12);
        const int h = textHeight + 6;
        if (painter) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawRoundedRect(QRect(x, y, w, h), 4, 4);
            painter->setPen(ink);
            painter->setFont(boxFont);
            painter->drawText(QRect(x + 6, y + 3, w - 12, textHeight),
                              Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        }
        return h;
    };

    int y = kLinesPadY;
    for (int at = 0; at < m_lines.size(); ++at) {
        const KdsCardLine &line = m_lines.at(at);
        if (at > 0) {
            if (painter)
                painter->fillRect(QRect(kLinesPadX, y + 1, inner, 1), colors.outlineVariant);
            y += 3;
        }
        y += 4;
        int x = kLinesPadX;
        const bool seat = !line.seat.isEmpty();
        if (seat) {
            if (painter) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(colors.primaryContainer);
                painter->drawEllipse(QRect(x, y, kSeatSize, kSeatSize));
                painter->setPen(colors.onPrimaryContainer);
                painter->setFont(seatFont);
                painter->drawText(QRect(x, y, kSeatSize, kSeatSize), Qt::AlignCenter, line.seat);
            }
            x += kSeatSize + 6;
        }
        const QColor lineInk = line.voided ? muted : colors.onSurface;
        QFont quantity = quantityFont;
        QFont name = nameFont;
        quantity.setStrikeOut(line.voided);
        name.setStrikeOut(line.voided);
        const int quantityHeight = QFontMetrics(quantity).height();
        if (painter) {
            painter->setPen(line.voided ? muted : colors.primary);
            painter->setFont(quantity);
            painter->drawText(QRect(x, y, kQuantityWidth, quantityHeight),
                              Qt::AlignLeft | Qt::AlignTop, line.quantity);
        }
        x += kQuantityWidth + 6;
        const int nameWidth = kLinesPadX + inner - x - (line.done ? kDoneSize + 6 : 0);
        const int nameHeight = kdsWrappedHeight(name, line.name, nameWidth);
        if (painter) {
            painter->setPen(lineInk);
            painter->setFont(name);
            painter->drawText(QRect(x, y, nameWidth, nameHeight),
                              Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, line.name);
            if (line.done) {
                painter->drawPixmap(QRect(kLinesPadX + inner - kDoneSize, y, kDoneSize, kDoneSize),
                                    lineIconPixmap(LineIcon::checkCircle, kKdsGreen700, kDoneSize,
                                                   devicePixelRatioF()));
            }
        }
        y +=
            std::max({seat ? kSeatSize : 0, quantityHeight, nameHeight, line.done ? kDoneSize : 0});

        const int underX = kLinesPadX + (seat ? 60 : 44);
        const int underWidth = kLinesPadX + inner - underX;
        if (!line.modifiers.isEmpty()) {
            y += 3;
            int mx = underX;
            for (const KdsCardLine::Modifier &modifier : line.modifiers) {
                const int w = baseMetrics.horizontalAdvance(modifier.text);
                if (painter) {
                    painter->setPen(toneColor(modifier.tone));
                    painter->setFont(base);
                    painter->drawText(QRect(mx, y, w, baseMetrics.height()),
                                      Qt::AlignLeft | Qt::AlignVCenter, modifier.text);
                }
                mx += w + 8;
            }
            y += baseMetrics.height();
        }
        if (!line.note.isEmpty())
            y += 3 + box(underX, y + 3, underWidth, line.note, base, QColor(0xFF, 0xF8, 0xE1),
                         QColor(0x4E, 0x34, 0x2E));
        if (!line.allergy.isEmpty())
            y += 3 + box(underX, y + 3, underWidth, line.allergy, allergyFont,
                         QColor(0xFF, 0xEB, 0xEE), QColor(0xB7, 0x1C, 0x1C));
        y += 4;
    }
    return y + kLinesPadY;
}

void KdsTicketCard::drawBar(QPainter &painter, const QRect &bar) const
{
    painter.fillRect(bar, m_bar.color);
    const QFont barFont = kdsBarFont(font());
    const QFontMetrics metrics(barFont);
    constexpr int icon = 16;
    const int textWidth = metrics.horizontalAdvance(m_bar.label);
    const int total = icon + 4 + textWidth;
    const int left = bar.left() + (bar.width() - total) / 2;
    // Past the kitchen the bar is shown muted, as a button that takes no tap.
    painter.setOpacity(barEnabled() ? 1.0 : 0.6);
    if (m_barIcon.isNull() || m_barIcon.devicePixelRatio() != devicePixelRatioF())
        m_barIcon = lineIconPixmap(m_bar.icon, Qt::white, icon, devicePixelRatioF());
    painter.drawPixmap(QRect(left, bar.center().y() - icon / 2 + 1, icon, icon), m_barIcon);
    painter.setPen(Qt::white);
    painter.setFont(barFont);
    painter.drawText(QRect(left + icon + 4, bar.top(), textWidth + 1, bar.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_bar.label);
    painter.setOpacity(1.0);
}

QRect KdsTicketCard::barRect() const
{
    const int bar = parts(width()).bar;
    return QRect(0, height() - bar, width(), bar);
}

QRect KdsTicketCard::linesRect() const
{
    const Parts &p = parts(width());
    const int top = p.header + p.alerts;
    return QRect(0, top, width(), std::max(0, height() - top - p.bar));
}

bool KdsTicketCard::linesScroll() const
{
    return !m_compact && parts(width()).lines > linesRect().height();
}

int KdsTicketCard::fitTo(int width)
{
    const Parts &p = parts(width);
    return p.header + p.alerts + p.lines + p.bar;
}

void KdsTicketCard::placeScrollBar()
{
    if (!linesScroll()) {
        if (m_scroll) {
            m_scroll->hide();
            m_scroll->setValue(0);
        }
        return;
    }
    if (!m_scroll) {
        // Made only for a card whose lines overflow it.
        m_scroll = new QScrollBar(Qt::Vertical, this);
        m_scroll->setObjectName(u"kdsTicketLinesScroll"_s);
        connect(m_scroll, &QScrollBar::valueChanged, this, [this] { update(linesRect()); });
    }
    const QRect lines = linesRect();
    const int extent = m_scroll->sizeHint().width();
    m_scroll->setGeometry(lines.right() - extent + 1, lines.top(), extent, lines.height());
    m_scroll->setRange(0, parts(width()).lines - lines.height());
    m_scroll->setPageStep(lines.height());
    m_scroll->setSingleStep(24);
    m_scroll->show();
}

namespace {

// A card's four rounded corners with its hairline edge, drawn once per colour and pixel ratio:
// a repaint that reaches the edges blits them instead of clipping every part to a rounded path
// and stroking it (most of a changed card's paint otherwise).
QImage kdsCardCorners(const QColor &outside, const QColor &edge, qreal ratio)
{
    static QImage held;
    static QColor heldOutside;
    static QColor heldEdge;
    if (!held.isNull() && heldOutside == outside && heldEdge == edge &&
        qFuzzyCompare(held.devicePixelRatio(), ratio))
        return held;
    const int side = 2 * kCardRadius + 2;
    QImage corners(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    corners.setDevicePixelRatio(ratio);
    corners.fill(outside);
    QPainter painter(&corners);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, side, side).adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius,
                         kCardRadius);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(shape, Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(shape);
    painter.end();
    held = corners;
    heldOutside = outside;
    heldEdge = edge;
    return held;
}

// The card's edge over what its parts drew: the corners from the held image, the straight
// sides as one-pixel lines.
void kdsDrawCardEdge(QPainter &painter, const QRect &card, const QColor &edge)
{
    const int corner = kCardRadius + 1;
    const QImage corners =
        kdsCardCorners(kKdsBoardBackground, edge, painter.device()->devicePixelRatioF());
    const int far = 2 * kCardRadius + 2 - corner;
    const int right = card.width() - corner;
    const int bottom = card.height() - corner;
    const qreal ratio = corners.devicePixelRatio();
    const auto from = [ratio](int x, int y, int side) {
        return QRectF(x * ratio, y * ratio, side * ratio, side * ratio);
    };
    painter.drawImage(QRectF(0, 0, corner, corner), corners, from(0, 0, corner));
    painter.drawImage(QRectF(right, 0, corner, corner), corners, from(far, 0, corner));
    painter.drawImage(QRectF(0, bottom, corner, corner), corners, from(0, far, corner));
    painter.drawImage(QRectF(right, bottom, corner, corner), corners, from(far, far, corner));
    if (right > corner) {
        painter.fillRect(QRect(corner, 0, right - corner, 1), edge);
        painter.fillRect(QRect(corner, card.height() - 1, right - corner, 1), edge);
    }
    if (bottom > corner) {
        painter.fillRect(QRect(0, corner, 1, bottom - corner), edge);
        painter.fillRect(QRect(card.width() - 1, corner, 1, bottom - corner), edge);
    }
}

} // namespace

void KdsTicketCard::paintEvent(QPaintEvent *event)
{
    const AppTheme &theme = appliedTheme();
    const Parts &p = parts(width());
    QPainter painter(this);
    const QRegion &dirty = event->region();
    // The frame and corners are drawn only when the repaint reaches them (a tick's is the age).
    const bool edges = !rect()
                            .adjusted(kCardRadius, kCardRadius, -kCardRadius, -kCardRadius)
                            .contains(dirty.boundingRect());
    if (edges)
        painter.fillRect(rect(), kKdsBoardBackground);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect header(0, 0, width(), p.header);
    if (dirty.intersects(header))
        drawHeader(&painter, width());
    if (p.alerts > 0 && dirty.intersects(QRect(0, p.header, width(), p.alerts)))
        drawAlerts(&painter, p.header, width());
    const QRect lines = linesRect();
    if (dirty.intersects(lines)) {
        painter.fillRect(lines, theme.card().color);
        painter.save();
        painter.setClipRect(lines, Qt::IntersectClip);
        const int offset = m_scroll && m_scroll->isVisible() ? m_scroll->value() : 0;
        painter.translate(0, lines.top() - offset);
        drawLines(&painter, width() - (m_scroll && m_scroll->isVisible() ? m_scroll->width() : 0));
        painter.restore();
    }
    const QRect bar = barRect();
    if (dirty.intersects(bar))
        drawBar(painter, bar);
    if (!edges)
        return;
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    kdsDrawCardEdge(painter, rect(), theme.colors().outlineVariant);
}

void KdsTicketCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeScrollBar();
}

void KdsTicketCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        // A new theme or text size: measured and painted anew.
        forgetParts();
        placeScrollBar();
        updateGeometry();
        update();
        break;
    default:
        break;
    }
}

void KdsTicketCard::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton && barEnabled() &&
                barRect().contains(event->position().toPoint());
    event->setAccepted(m_pressed);
    if (!m_pressed)
        QWidget::mousePressEvent(event);
}

void KdsTicketCard::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressed && event->button() == Qt::LeftButton &&
                        barRect().contains(event->position().toPoint());
    m_pressed = false;
    if (tapped)
        onBar();
    else
        QWidget::mouseReleaseEvent(event);
}

void KdsTicketCard::mouseMoveEvent(QMouseEvent *event)
{
    const bool overBar = barEnabled() && barRect().contains(event->position().toPoint());
    if (overBar != (cursor().shape() == Qt::PointingHandCursor))
        setCursor(overBar ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void KdsTicketCard::wheelEvent(QWheelEvent *event)
{
    if (m_scroll && m_scroll->isVisible() && linesRect().contains(event->position().toPoint())) {
        const int before = m_scroll->value();
        // Three steps a notch, and a share of a step for the finer wheels.
        m_scroll->setValue(before - event->angleDelta().y() * m_scroll->singleStep() * 3 / 120);
        // At either end the board scrolls on.
        if (m_scroll->value() != before) {
            event->accept();
            return;
        }
    }
    QWidget::wheelEvent(event);
}

void KdsTicketCard::onBar()
{
    const std::optional<KdsTicketStep> step = kdsStatusBarLook(m_ticket.status()).step;
    if (!step || !m_actions)
        return;
    const QString id = m_ticket.id();
    const auto run = [&id](const std::function<void(const QString &)> &action) {
        if (action)
            action(id);
    };
    switch (*step) {
    case KdsTicketStep::start:
        run(m_actions->start);
        break;
    case KdsTicketStep::ready:
        run(m_actions->ready);
        break;
    case KdsTicketStep::bump:
        run(m_actions->bump);
        break;
    case KdsTicketStep::requeue:
        run(m_actions->requeue);
        break;
    }
}

} // namespace kelvra

#include "moc_kds_ticket_card.cpp"
