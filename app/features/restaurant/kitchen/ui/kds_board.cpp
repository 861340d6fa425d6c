#include "features/restaurant/kitchen/ui/kds_board.h"

#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QResizeEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kKdsBoardGap = 12;
constexpr int kKdsBoardMargin = 12;
// Dark shades (700) of the meaning colours; the bars take the same hues.
const QColor kKdsRed700(0xD3, 0x2F, 0x2F);
const QColor kKdsOrange700(0xF5, 0x7C, 0x00);
const QColor kKdsBlue700(0x19, 0x76, 0xD2);
const QColor kKdsAmber800(0xFF, 0x8F, 0x00);
const QColor kKdsAmber900(0xE6, 0x5C, 0x00);
const QColor kKdsGreen700(0x38, 0x8E, 0x3C);
const QColor kKdsPurple700(0x7B, 0x1F, 0xA2);
const QColor kKdsGrey700(0x61, 0x61, 0x61);
const QColor kKdsBoardBackground(0x21, 0x21, 0x21);

// "3  In Progress"
QString kdsHeaderBadgeText(const QString &label, std::int64_t count)
{
    return QString::number(count) + u"  "_s + label;
}

QString kdsBoardColorText(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

void kdsBoardClear(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            delete w;
        else if (QLayout *inner = item->layout())
            kdsBoardClear(inner);
        delete item;
    }
}

// The board's own looks; the cards paint theirs.
QString kdsBoardSheet()
{
    return u"QWidget#kdsTicketBoard { background: transparent; }"
           "QWidget#kdsTicketBoard[empty=\"false\"] { background: %1; }"_s.arg(
               kdsBoardColorText(kKdsBoardBackground));
}

} // namespace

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
    switch (ticket.orderType()) {
    case RestaurantOrderType::dineIn:
        return ticket.tableName() && !ticket.tableName()->isEmpty() ? *ticket.tableName()
                                                                    : u"Dine In"_s;
    case RestaurantOrderType::takeout:
        return u"TO GO"_s;
    case RestaurantOrderType::delivery:
        return u"DELIVERY"_s;
    case RestaurantOrderType::pickup:
        return u"PICKUP"_s;
    case RestaurantOrderType::driveThru:
        return u"DRIVE-THRU"_s;
    case RestaurantOrderType::catering:
        return u"CATERING"_s;
    case RestaurantOrderType::bar:
        return u"BAR"_s;
    case RestaurantOrderType::quickService:
        return u"QS"_s;
    }
    return QString();
}

QString kdsItemCountText(const KitchenTicketModel &ticket)
{
    std::int64_t count = 0;
    for (const KitchenTicketItemModel &item : ticket.items())
        count += item.quantity();
    return count == 1 ? u"1 item"_s : QString::number(count) + u" items"_s;
}

namespace {

// The text with every digit as the font's widest one: a label sized for it fits every text of
// that form.
QString kdsWidestDigitsShape(const QString &text, const QFontMetrics &metrics)
{
    QChar widest = u'0';
    int widestAdvance = -1;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        const int advance = metrics.horizontalAdvance(QChar(digit));
        if (advance > widestAdvance) {
            widest = QChar(digit);
            widestAdvance = advance;
        }
    }
    QString shape = text;
    for (QChar &c : shape) {
        if (c.isDigit())
            c = widest;
    }
    return shape;
}

} // namespace

QString kdsWaitText(std::int64_t seconds)
{
    seconds = std::max<std::int64_t>(seconds, 0);
    return QString::number(seconds / 60) + u':' +
           QString::number(seconds % 60).rightJustified(2, u'0');
}

int kdsBoardColumns(int boardWidth, int windowHeight)
{
    if (boardWidth < 600 || (windowHeight < 500 && boardWidth < kKdsWideWindow))
        return 0;
    if (boardWidth < 900)
        return 2;
    if (boardWidth < 1400)
        return 3;
    if (boardWidth < 1900)
        return 4;
    return 5;
}

double kdsGridCardHeight(int boardWidth, int columns, double textScale)
{
    const double share =
        (boardWidth - 2.0 * kKdsBoardMargin - (columns - 1) * double(kKdsBoardGap)) / columns;
    return std::clamp(share * 1.05, 360.0, 460.0) * textScale;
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
    const QFont font = kdsCardFont(this->font(), m_critical ? 18 : 16, 700);
    const QSize size = kdsPillSize(font, m_age, 8, 2);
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
    const QFontMetrics bar(kdsCardFont(font(), 15, 700));
    m_parts.bar = std::max(kBarHeight, bar.height() + 12);
    return m_parts;
}

int KdsTicketCard::drawHeader(QPainter *painter, int width) const
{
    const QFont orderFont = kdsCardFont(font(), 20, 700);
    const QFont ageFont = kdsCardFont(font(), m_critical ? 18 : 16, 700);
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
    const QFont barFont = kdsCardFont(font(), 15, 700);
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
    switch (*step) {
    case KdsTicketStep::start:
        if (m_actions->start)
            m_actions->start(id);
        break;
    case KdsTicketStep::ready:
        if (m_actions->ready)
            m_actions->ready(id);
        break;
    case KdsTicketStep::bump:
        if (m_actions->bump)
            m_actions->bump(id);
        break;
    case KdsTicketStep::requeue:
        if (m_actions->requeue)
            m_actions->requeue(id);
        break;
    }
}

// ---- board ---------------------------------------------------------------------------------

KdsTicketBoard::KdsTicketBoard(Clock &clock, KdsTicketActions actions, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_actions(std::make_shared<const KdsTicketActions>(std::move(actions)))
    , m_timer(clock.createTimer())
    , m_themeRedraw(this, [this] {
        m_themeRedraw.drawn();
        setStyleSheet(kdsBoardSheet());
    })
{
    setObjectName(u"kdsTicketBoard"_s);
    setAttribute(Qt::WA_StyledBackground, true);
    setProperty("empty", true);
    m_themeRedraw.drawn();
    setStyleSheet(kdsBoardSheet());
    m_empty = new QWidget(this);
    m_empty->setObjectName(u"kdsBoardEmpty"_s);
    auto *column = new QVBoxLayout(m_empty);
    column->addStretch(1);
    auto *icon = new QLabel(m_empty);
    QColor check = kKdsGreen700;
    check.setAlphaF(0.5);
    icon->setPixmap(lineIconPixmap(LineIcon::checkCircle, check, 80));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel *title = plainLabel(u"All Caught Up!"_s, m_empty);
    title->setObjectName(u"kdsBoardEmptyTitle"_s);
    title->setProperty("textStyle", u"titleLarge"_s);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QLabel *note = plainLabel(u"No pending tickets"_s, m_empty);
    note->setObjectName(u"kdsBoardEmptyNote"_s);
    note->setProperty("muted", true);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    column->addStretch(1);
    // One timer for every card: a board of sixty cards wakes once a second, not sixty times.
    m_timer->start(std::chrono::seconds(1), true, [this] {
        if (isVisible())
            tick();
    });
    relayout();
}

KdsTicketBoard::~KdsTicketBoard() = default;

void KdsTicketBoard::setTickets(const QList<KitchenTicketModel> &tickets)
{
    const QDateTime now = m_clock.now().toUTC();
    int fresh = 0;
    for (const KitchenTicketModel &ticket : tickets)
        fresh += m_cards.contains(ticket.id()) ? 0 : 1;
    // Then the holder's state and the rest of the page show first; the cards come next turn.
    const bool inTurns = fresh > kCardsAtOnce;
    QList<QString> order;
    QHash<QString, KdsTicketCard *> kept;
    QHash<QString, KitchenTicketModel> waiting;
    order.reserve(tickets.size());
    for (const KitchenTicketModel &ticket : tickets) {
        if (kept.contains(ticket.id()) || waiting.contains(ticket.id()))
            continue;
        KdsTicketCard *card = m_cards.take(ticket.id());
        if (card)
            card->setTicket(ticket, now);
        else if (!inTurns)
            card = makeCard(ticket, now);
        if (card)
            kept.insert(ticket.id(), card);
        else
            waiting.insert(ticket.id(), ticket);
        order << ticket.id();
    }
    for (KdsTicketCard *gone : std::as_const(m_cards)) {
        m_retired += gone->buildCount();
        delete gone;
    }
    m_cards = kept;
    m_waiting = waiting;
    m_order = order;
    relayout();
    queueCards();
}

KdsTicketCard *KdsTicketBoard::makeCard(const KitchenTicketModel &ticket, const QDateTime &now,
                                        std::optional<QRect> place)
{
    const bool compact = m_columns == 0;
    auto *card = new KdsTicketCard(ticket, compact, m_actions, now, this);
    card->setCompact(compact);
    // Shown where it belongs: shown first, it would draw over the top of the board a moment.
    if (place)
        card->setGeometry(*place);
    card->show();
    return card;
}

void KdsTicketBoard::queueCards()
{
    if (m_waiting.isEmpty() || m_cardsQueued)
        return;
    m_cardsQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_cardsQueued = false;
        makeWaitingCards();
    });
}

void KdsTicketBoard::makeWaitingCards()
{
    if (m_waiting.isEmpty())
        return;
    const QDateTime now = m_clock.now().toUTC();
    QElapsedTimer spent;
    spent.start();
    const bool grid = m_columns > 0;
    const int cardHeight = gridCardHeight();
    int at = 0;
    for (const QString &id : std::as_const(m_order)) {
        const auto waiting = m_waiting.find(id);
        if (waiting == m_waiting.end()) {
            ++at;
            continue;
        }
        // A grid place is known beforehand: only the new card is placed.
        KdsTicketCard *card =
            makeCard(*waiting, now, grid ? std::optional(gridPlace(at, cardHeight)) : std::nullopt);
        m_cards.insert(id, card);
        m_waiting.erase(waiting);
        ++at;
        if (spent.elapsed() >= kCardTurnBudget.count())
            break;
    }
    if (!grid)
        relayout();
    queueCards();
}

void KdsTicketBoard::tick()
{
    // In UTC: every age is then a plain difference, with no look at the time zone per card.
    const QDateTime now = m_clock.now().toUTC();
    for (const QString &id : std::as_const(m_order)) {
        if (KdsTicketCard *card = m_cards.value(id))
            card->tick(now);
    }
}

QList<KdsTicketCard *> KdsTicketBoard::cards() const
{
    QList<KdsTicketCard *> out;
    for (const QString &id : m_order) {
        if (KdsTicketCard *card = m_cards.value(id))
            out << card;
    }
    return out;
}

int KdsTicketBoard::cardsBuilt() const
{
    int built = m_retired;
    for (KdsTicketCard *card : m_cards)
        built += card->buildCount();
    return built;
}

double KdsTicketBoard::textScale() const
{
    return std::clamp(QFontInfo(font()).pixelSize() / 14.0, 1.0, 2.5);
}

int KdsTicketBoard::gridCardHeight() const
{
    return m_columns == 0 ? 0 : int(kdsGridCardHeight(width(), m_columns, textScale()));
}

QSize KdsTicketBoard::sizeHint() const
{
    return QSize(600, minimumHeight());
}

void KdsTicketBoard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_themeRedraw.changed(event);
}

bool KdsTicketBoard::event(QEvent *event)
{
    // A card whose lines were rebuilt (a theme, a changed ticket) asks for room.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

void KdsTicketBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void KdsTicketBoard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_watchedWindow != window()) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    relayout();
    tick();
}

bool KdsTicketBoard::eventFilter(QObject *watched, QEvent *event)
{
    // The layout also follows the window's height.
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

QRect KdsTicketBoard::gridPlace(int at, int cardHeight) const
{
    const int cardWidth =
        (width() - 2 * kKdsBoardMargin - (m_columns - 1) * kKdsBoardGap) / m_columns;
    const int row = at / m_columns;
    const int col = at % m_columns;
    return QRect(kKdsBoardMargin + col * (cardWidth + kKdsBoardGap),
                 kKdsBoardMargin + row * (cardHeight + kKdsBoardGap), cardWidth, cardHeight);
}

void KdsTicketBoard::relayout()
{
    if (m_laying)
        return;
    m_laying = true;
    const bool empty = m_order.isEmpty();
    if (empty != property("empty").toBool())
        setStyleProperty(this, "empty", empty);
    const int w = width();
    const int windowHeight = window() ? window()->height() : height();
    m_columns = kdsBoardColumns(w, windowHeight);
    const bool compact = m_columns == 0;
    m_empty->setVisible(m_order.isEmpty());
    int total = 0;
    if (m_order.isEmpty()) {
        total = std::max(360, m_empty->sizeHint().height());
        m_empty->setGeometry(0, 0, w, std::max(total, height()));
    } else if (compact) {
        int y = kKdsBoardMargin;
        const int cardWidth = std::max(w - 2 * kKdsBoardMargin, 100);
        for (const QString &id : std::as_const(m_order)) {
            KdsTicketCard *card = m_cards.value(id);
            if (!card)
                continue;
            card->setCompact(true);
            const int h = card->fitTo(cardWidth);
            card->setGeometry(kKdsBoardMargin, y, cardWidth, h);
            y += h + kKdsBoardGap;
        }
        total = y - kKdsBoardGap + kKdsBoardMargin;
    } else {
        const int cardHeight = gridCardHeight();
        int at = 0;
        for (const QString &id : std::as_const(m_order)) {
            KdsTicketCard *card = m_cards.value(id);
            if (!card) {
                // Its place stays for it: the cards after it do not move when it comes.
                ++at;
                continue;
            }
            card->setCompact(false);
            card->setGeometry(gridPlace(at, cardHeight));
            ++at;
        }
        const int rows = (at + m_columns - 1) / m_columns;
        total = 2 * kKdsBoardMargin + rows * cardHeight + (rows - 1) * kKdsBoardGap;
    }
    if (minimumHeight() != total)
        setMinimumHeight(total);
    m_laying = false;
}

// ---- header --------------------------------------------------------------------------------

KdsHeader::KdsHeader(KdsHeaderActions actions, QWidget *parent)
    : QFrame(parent)
    , m_actions(std::move(actions))
    , m_themeRedraw(this, [this] { rebuild(); })
{
    setObjectName(u"kdsHeader"_s);
    setProperty("card", true);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 8, 12, 8);
    m_row->setSpacing(8);
}

bool KdsHeaderInputs::operator==(const KdsHeaderInputs &other) const
{
    const auto sameCounts = [](const std::optional<KdsSummaryModel> &a,
                               const std::optional<KdsSummaryModel> &b) {
        if (!a || !b)
            return a.has_value() == b.has_value();
        return a->pendingTickets() == b->pendingTickets() &&
               a->inProgressTickets() == b->inProgressTickets() &&
               a->readyTickets() == b->readyTickets();
    };
    return stations == other.stations && selectedStationId == other.selectedStationId &&
           sameCounts(summary, other.summary) && kdsMode == other.kdsMode &&
           expoMode == other.expoMode && soundOn == other.soundOn &&
           printingNeedsAttention == other.printingNeedsAttention && wide == other.wide;
}

void KdsHeader::setInputs(const KdsHeaderInputs &inputs)
{
    if (m_built && inputs == m_inputs)
        return;
    KdsHeaderInputs sameCounts = inputs;
    sameCounts.summary = m_inputs.summary;
    if (m_built && inputs.summary && m_inputs.summary && sameCounts == m_inputs) {
        // A poll that only moved the counts: the badges take their new numbers, nothing else
        // of the header is made again.
        m_inputs = inputs;
        const std::int64_t counts[] = {inputs.summary->pendingTickets(),
                                       inputs.summary->inProgressTickets(),
                                       inputs.summary->readyTickets()};
        for (qsizetype at = 0; at < m_badges.size() && at < 3; ++at)
            m_badges.at(at)->setText(kdsHeaderBadgeText(m_badgeLabels.value(at), counts[at]));
        return;
    }
    m_inputs = inputs;
    m_built = true;
    rebuild();
}

void KdsHeader::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (m_built)
        m_themeRedraw.changed(event);
}

void KdsHeader::rebuild()
{
    m_themeRedraw.drawn();
    kdsBoardClear(m_row);
    m_chips.clear();
    m_badges.clear();
    m_badgeLabels.clear();
    m_title = nullptr;
    m_sound = m_refresh = m_fullscreen = m_options = nullptr;
    m_field = nullptr;
    const ColorScheme &colors = appliedTheme().colors();
    const KdsHeaderInputs &in = m_inputs;
    const auto tool = [this, &colors](LineIcon icon, const QString &tip, const char *name) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setIcon(lineIcon(icon, colors.onSurface));
        button->setIconSize(QSize(22, 22));
        button->setToolTip(tip);
        return button;
    };

    if (in.wide) {
        auto *icon = new QLabel(this);
        icon->setPixmap(lineIconPixmap(LineIcon::kitchen, colors.primary, 26));
        m_row->addWidget(icon);
        m_title = plainLabel(u"Kitchen Display"_s, this);
        m_title->setObjectName(u"kdsTitle"_s);
        m_title->setProperty("textStyle", u"titleLarge"_s);
        m_row->addWidget(m_title);
        m_row->addSpacing(8);

        auto *chipsArea = new QScrollArea(this);
        chipsArea->setFrameShape(QFrame::NoFrame);
        chipsArea->setWidgetResizable(true);
        chipsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        chipsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        chipsArea->setFixedHeight(44);
        auto *chipsBody = new QWidget;
        auto *chips = new QHBoxLayout(chipsBody);
        chips->setContentsMargins(0, 0, 0, 0);
        chips->setSpacing(6);
        const auto chip = [&](LineIcon icon, const QString &text, bool selected) {
            auto *button = new QToolButton(chipsBody);
            button->setObjectName(u"kdsChip"_s);
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setText(text);
            button->setCheckable(true);
            button->setChecked(selected);
            button->setIcon(lineIcon(icon, selected ? colors.onPrimary : colors.onSurface));
            button->setStyleSheet(
                selected
                    ? u"QToolButton { background: %1; color: %2; border-radius: 14px;"
                      " padding: 4px 10px; border: 1px solid %1; }"_s.arg(
                          kdsBoardColorText(colors.primary), kdsBoardColorText(colors.onPrimary))
                    : u"QToolButton { border-radius: 14px; padding: 4px 10px;"
                      " border: 1px solid %1; }"_s.arg(kdsBoardColorText(colors.outline)));
            chips->addWidget(button);
            m_chips << button;
            return button;
        };
        QToolButton *expo = chip(LineIcon::eye, u"EXPO"_s, in.expoMode);
        connect(expo, &QToolButton::clicked, this, [this] {
            if (m_actions.toggleExpo)
                m_actions.toggleExpo();
        });
        for (const KitchenStationModel &station : in.stations) {
            const bool selected = !in.expoMode && in.selectedStationId == station.id();
            QToolButton *button =
                chip(station.type() == KitchenStationType::expo ? LineIcon::eye : LineIcon::kitchen,
                     station.name(), selected);
            const QString id = station.id();
            connect(button, &QToolButton::clicked, this, [this, id] {
                if (m_actions.stationChosen)
                    m_actions.stationChosen(id);
            });
        }
        chips->addStretch(1);
        chipsArea->setWidget(chipsBody);
        m_row->addWidget(chipsArea, 1);

        if (in.summary) {
            const auto badge = [&](const QString &label, int count, const QColor &color) {
                QLabel *b = plainLabel(kdsHeaderBadgeText(label, count), this);
                b->setObjectName(u"kdsStatBadge"_s);
                QColor fill = color;
                fill.setAlphaF(0.10);
                QColor edge = color;
                edge.setAlphaF(0.30);
                const QColor text = appliedTheme().isDark() ? color.lighter(160) : color;
                b->setStyleSheet(
                    u"QLabel { background: %1; border: 1px solid %2; color: %3;"
                    " border-radius: 12px; padding: 3px 10px; font-weight: 700; }"_s.arg(
                        fill.name(QColor::HexArgb), edge.name(QColor::HexArgb),
                        kdsBoardColorText(text)));
                m_row->addWidget(b);
                m_badges << b;
                m_badgeLabels << label;
            };
            badge(u"New"_s, in.summary->pendingTickets(), kKdsBlue700);
            badge(u"In Progress"_s, in.summary->inProgressTickets(), kKdsOrange700);
            badge(u"Ready"_s, in.summary->readyTickets(), kKdsGreen700);
        }
        m_sound = tool(in.soundOn ? LineIcon::bellActive : LineIcon::bell,
                       in.soundOn ? u"Mute new-ticket alert"_s : u"Unmute"_s, "kdsSound");
        connect(m_sound, &QToolButton::clicked, this, [this] {
            if (m_actions.toggleSound)
                m_actions.toggleSound();
        });
        m_row->addWidget(m_sound);
        m_refresh = tool(LineIcon::refresh, u"Refresh"_s, "kdsRefresh");
        connect(m_refresh, &QToolButton::clicked, this, [this] {
            if (m_actions.refresh)
                m_actions.refresh();
        });
        m_row->addWidget(m_refresh);
        m_fullscreen = tool(in.kdsMode ? LineIcon::close : LineIcon::monitor,
                            in.kdsMode ? u"Exit Fullscreen"_s : u"Fullscreen"_s, "kdsFullscreen");
        connect(m_fullscreen, &QToolButton::clicked, this, [this] {
            if (m_actions.toggleKdsMode)
                m_actions.toggleKdsMode();
        });
        m_row->addWidget(m_fullscreen);
        return;
    }

    // Narrow: the station as a field, the rest in a menu.
    m_field = new QComboBox(this);
    m_field->setObjectName(u"kdsStationField"_s);
    m_field->setFocusPolicy(Qt::TabFocus);
    m_field->setAccessibleName(u"Kitchen station"_s);
    m_field->setToolTip(u"Kitchen station"_s);
    m_field->addItem(u"EXPO · All stations"_s, u"_expo"_s);
    for (const KitchenStationModel &station : in.stations)
        m_field->addItem(station.name(), station.id());
    const QString shown = in.expoMode ? u"_expo"_s : in.selectedStationId.value_or(QString());
    m_field->setCurrentIndex(std::max(0, m_field->findData(shown)));
    m_field->setMinimumContentsLength(8);
    m_field->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(m_field, &QComboBox::activated, this, [this](int index) {
        const QString value = m_field->itemData(index).toString();
        if (value == u"_expo"_s) {
            if (!m_inputs.expoMode && m_actions.toggleExpo)
                m_actions.toggleExpo();
        } else if (m_actions.stationChosen) {
            m_actions.stationChosen(value);
        }
    });
    m_row->addWidget(m_field, 1);
    m_refresh = tool(LineIcon::refresh, u"Refresh"_s, "kdsRefresh");
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        if (m_actions.refresh)
            m_actions.refresh();
    });
    m_row->addWidget(m_refresh);
    m_options = tool(in.printingNeedsAttention ? LineIcon::warning : LineIcon::moreVertical,
                     u"Kitchen options"_s, "kdsOptions");
    m_options->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_options);
    QAction *printing =
        menu->addAction(in.printingNeedsAttention ? u"Kitchen printing - needs attention"_s
                                                  : u"Kitchen printing"_s);
    printing->setData(u"printing"_s);
    QAction *sound = menu->addAction(in.soundOn ? u"Mute new-ticket alert"_s : u"Unmute"_s);
    sound->setData(u"sound"_s);
    QAction *full = menu->addAction(in.kdsMode ? u"Exit Fullscreen"_s : u"Fullscreen"_s);
    full->setData(u"fullscreen"_s);
    connect(menu, &QMenu::triggered, this, [this](QAction *action) {
        const QString value = action->data().toString();
        if (value == u"printing"_s && m_actions.showPrinting)
            m_actions.showPrinting();
        else if (value == u"sound"_s && m_actions.toggleSound)
            m_actions.toggleSound();
        else if (value == u"fullscreen"_s && m_actions.toggleKdsMode)
            m_actions.toggleKdsMode();
    });
    m_options->setMenu(menu);
    m_row->addWidget(m_options);
}

// ---- all-day strip -------------------------------------------------------------------------

KdsAllDayStrip::KdsAllDayStrip(QWidget *parent)
    : QFrame(parent)
    , m_themeRedraw(this, [this] { draw(); })
{
    setObjectName(u"kdsAllDayStrip"_s);
    setFrameShape(QFrame::NoFrame);
    const double scale = std::clamp(QFontInfo(font()).pixelSize() / 14.0, 1.0, 2.5);
    setFixedHeight(int(56 * scale));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    m_icon = new QLabel(this);
    row->addWidget(m_icon);
    m_caption = plainLabel(u"ALL DAY"_s, this);
    m_caption->setObjectName(u"kdsAllDayCaption"_s);
    row->addWidget(m_caption);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    m_counts = new QHBoxLayout(body);
    m_counts->setContentsMargins(0, 0, 0, 0);
    m_counts->setSpacing(8);
    m_counts->addStretch(1);
    scroll->setWidget(body);
    row->addWidget(scroll, 1);
    draw();
}

void KdsAllDayStrip::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    m_themeRedraw.changed(event);
}

void KdsAllDayStrip::draw()
{
    m_themeRedraw.drawn();
    const QColor primary = appliedTheme().colors().primary;
    m_icon->setPixmap(lineIconPixmap(LineIcon::insights, primary, 20));
    m_caption->setStyleSheet(u"QLabel { font-weight: 700; letter-spacing: 2px; color: %1; }"_s.arg(
        kdsBoardColorText(primary)));
    const QList<std::pair<QString, std::int64_t>> shown = std::exchange(m_shown, {});
    AllDayCount counts;
    for (const auto &[name, quantity] : shown)
        counts.items.append(AllDayCountItem{name, quantity});
    setCounts(counts);
}

void KdsAllDayStrip::setCounts(const AllDayCount &counts)
{
    QList<std::pair<QString, std::int64_t>> shown;
    for (const AllDayCountItem &item : counts.items)
        shown.append({item.name, item.totalQuantity});
    if (shown == m_shown)
        return;
    m_shown = shown;
    kdsBoardClear(m_counts);
    m_boxes.clear();
    const ColorScheme &colors = appliedTheme().colors();
    for (const auto &[name, quantity] : shown) {
        QLabel *box = new QLabel(m_counts->parentWidget());
        box->setObjectName(u"kdsAllDayCount"_s);
        box->setTextFormat(Qt::RichText);
        box->setText(u"<b style=\"color:%1\">%2</b> %3"_s.arg(
            kdsBoardColorText(colors.primary), QString::number(quantity), name.toHtmlEscaped()));
        box->setStyleSheet(u"QLabel { border: 1px solid %1; border-radius: 6px;"
                           " padding: 2px 8px; }"_s.arg(kdsBoardColorText(colors.outlineVariant)));
        m_counts->addWidget(box);
        m_boxes << box;
    }
    m_counts->addStretch(1);
}

QStringList KdsAllDayStrip::shownCounts() const
{
    QStringList out;
    for (const auto &[name, quantity] : m_shown)
        out << QString::number(quantity) + u' ' + name;
    return out;
}

// ---- footer --------------------------------------------------------------------------------

namespace {

// The wait moves with every poll: painted over the card's own colour, it repaints only itself,
// not the rounded card behind it.
class KdsWaitLabel final : public QLabel {
public:
    explicit KdsWaitLabel(QWidget *parent)
        : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void setBackground(const QColor &color)
    {
        if (color == m_background)
            return;
        m_background = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter painter(this);
            painter.fillRect(rect(), m_background);
        }
        QLabel::paintEvent(event);
    }

private:
    QColor m_background;
};

} // namespace

KdsFooter::KdsFooter(QWidget *parent)
    : QFrame(parent)
    , m_themeRedraw(this, [this] { paintWait(true); })
{
    setObjectName(u"kdsFooter"_s);
    setProperty("card", true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(8);
    m_icon = new QLabel(this);
    row->addWidget(m_icon);
    auto *wait = new KdsWaitLabel(this);
    // Opaque from the start: before the first summary it must not show as a dark box.
    wait->setBackground(appliedTheme().card().color);
    m_wait = wait;
    m_wait->setObjectName(u"kdsFooterWait"_s);
    m_wait->setToolTip(u"Longest waiting ticket"_s);
    row->addWidget(m_wait);
    row->addSpacing(16);
    m_counts = plainLabel(QString(), this);
    m_counts->setObjectName(u"kdsFooterCounts"_s);
    m_counts->setWordWrap(true);
    row->addWidget(m_counts, 1);
}

void KdsFooter::setSummary(const KdsSummaryModel &summary, bool compact)
{
    m_longest = summary.longestWaitSeconds();
    const QString wait = kdsWaitText(m_longest);
    const QString text = compact ? wait : u"Longest wait: "_s + wait;
    // First: the colour's style sets the font the text is measured in.
    paintWait();
    m_wait->ensurePolished();
    // Held at the widest wait shown: a label of fixed size asks for no new layout when its
    // text moves with the clock at every poll.
    if (compact != m_compact) {
        // The other form has other room: held anew from its own text.
        m_compact = compact;
        m_waitShape.clear();
        m_wait->setMinimumSize(0, 0);
        m_wait->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // Measured once per shape of the text (its digits as the font's widest one), not at every
    // poll: laying the text out was most of a quiet poll's work here.
    const QString shape = kdsWidestDigitsShape(text, m_wait->fontMetrics());
    const bool fixed = m_wait->minimumSize() == m_wait->maximumSize();
    if (!fixed || shape != m_waitShape || m_wait->font() != m_waitShapeFont) {
        m_waitShape = shape;
        m_waitShapeFont = m_wait->font();
        m_wait->setText(shape);
        const QSize hint = m_wait->sizeHint();
        if (!fixed || hint.width() > m_wait->width() || hint.height() != m_wait->maximumHeight())
            m_wait->setFixedSize(std::max(hint.width(), fixed ? m_wait->maximumWidth() : 0),
                                 hint.height());
    }
    m_wait->setText(text);
    const QString counts =
        compact ? u"New %1 / Cooking %2 / Ready %3"_s : u"New %1  •  In Progress %2  •  Ready %3"_s;
    m_counts->setText(counts.arg(summary.pendingTickets())
                          .arg(summary.inProgressTickets())
                          .arg(summary.readyTickets()));
    setFixedHeight(compact ? 36 : 44);
}

void KdsFooter::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    m_themeRedraw.changed(event);
}

void KdsFooter::paintWait(bool themeChanged)
{
    m_themeRedraw.drawn();
    static_cast<KdsWaitLabel *>(m_wait)->setBackground(appliedTheme().card().color);
    const ColorScheme &colors = appliedTheme().colors();
    QColor color = colors.onSurface;
    if (m_longest >= KitchenTicketModel::kCriticalAgeSeconds)
        color = colors.error;
    else if (m_longest >= KitchenTicketModel::kWarningAgeSeconds)
        color = appliedTheme().isDark() ? QColor(0xFF, 0xB7, 0x4D) : kKdsOrange700;
    // A poll that leaves the colour restyles nothing.
    if (!themeChanged && color == m_waitColor)
        return;
    m_waitColor = color;
    m_icon->setPixmap(lineIconPixmap(LineIcon::schedule, m_waitColor, 18));
    m_wait->setStyleSheet(
        u"QLabel { color: %1; font-weight: 600; }"_s.arg(kdsBoardColorText(m_waitColor)));
}

} // namespace kelvra

#include "moc_kds_board.cpp"
