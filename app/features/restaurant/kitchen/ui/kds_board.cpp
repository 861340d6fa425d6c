#include "features/restaurant/kitchen/ui/kds_board.h"

#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QFontInfo>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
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

QString kdsBoardColorText(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

QLabel *kdsBoardPill(const QString &text, QWidget *parent)
{
    QLabel *pill = plainLabel(text, parent);
    pill->setProperty("kdsPill", true);
    return pill;
}

QLabel *kdsBoardFlag(const QString &text, const char *flagName, QWidget *parent)
{
    QLabel *flag = plainLabel(text, parent);
    flag->setObjectName(u"kdsFlag"_s);
    flag->setProperty("flag", QString::fromLatin1(flagName));
    return flag;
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

// One line of a ticket: seat, quantity, name, done mark; then modifiers, notes and allergies.
// Its looks come from the board's one style sheet, selected by name and property.
QWidget *kdsBoardLine(const KitchenTicketItemModel &item, QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(u"kdsTicketLine"_s);
    auto *column = new QVBoxLayout(line);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(3);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    const bool seat = item.seatNumber() > 0;
    if (seat) {
        QLabel *badge = plainLabel(QString::number(item.seatNumber()), line);
        badge->setObjectName(u"kdsSeatBadge"_s);
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(20, 20);
        row->addWidget(badge, 0, Qt::AlignTop);
    }
    QLabel *quantity = plainLabel(QString::number(item.quantity()) + u"×"_s, line);
    quantity->setObjectName(u"kdsLineQuantity"_s);
    quantity->setProperty("voided", item.isVoided());
    quantity->setFixedWidth(36);
    row->addWidget(quantity, 0, Qt::AlignTop);
    QLabel *name =
        plainLabel(item.displayName().isEmpty() ? item.name() : item.displayName(), line);
    name->setObjectName(u"kdsLineName"_s);
    name->setProperty("voided", item.isVoided());
    name->setWordWrap(true);
    row->addWidget(name, 1, Qt::AlignTop);
    if (item.isCompleted()) {
        auto *done = new QLabel(line);
        done->setObjectName(u"kdsLineDone"_s);
        done->setPixmap(lineIconPixmap(LineIcon::checkCircle, kKdsGreen700, 18));
        row->addWidget(done, 0, Qt::AlignTop);
    }
    column->addLayout(row);

    auto *under = new QVBoxLayout;
    under->setContentsMargins(seat ? 60 : 44, 0, 0, 0);
    under->setSpacing(3);
    if (!item.modifiers().isEmpty()) {
        auto *mods = new QHBoxLayout;
        mods->setSpacing(8);
        for (const TicketModifierModel &modifier : item.modifiers()) {
            QLabel *text = plainLabel(modifier.fullDisplay(), line);
            text->setObjectName(u"kdsModifier"_s);
            // Removed wins over added.
            text->setProperty("tone", modifier.isRemove() ? u"remove"_s
                                      : modifier.isAdd()  ? u"add"_s
                                                          : u"plain"_s);
            mods->addWidget(text);
        }
        mods->addStretch(1);
        under->addLayout(mods);
    }
    if (item.specialInstructions() && !item.specialInstructions()->isEmpty()) {
        QLabel *note = plainLabel(u"📝 "_s + *item.specialInstructions(), line);
        note->setObjectName(u"kdsLineNote"_s);
        note->setWordWrap(true);
        under->addWidget(note);
    }
    if (item.isAllergy() || !item.allergyAlerts().isEmpty()) {
        QLabel *allergy = plainLabel(QString(QChar(0x26A0)) + QChar(0xFE0F) + u' ' +
                                         item.allergyAlerts().join(u", "_s),
                                     line);
        allergy->setObjectName(u"kdsLineAllergy"_s);
        allergy->setWordWrap(true);
        under->addWidget(allergy);
    }
    if (under->count() > 0)
        column->addLayout(under);
    else
        delete under;
    return line;
}

// A card's header and its status bar take their colour from what the ticket is: painted under
// the sheet's looks rather than chosen by a property, so a change of colour restyles nothing.
class KdsFilledHeader final : public QFrame {
public:
    using QFrame::QFrame;
    void setFill(const QColor &fill)
    {
        if (fill == m_fill)
            return;
        m_fill = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_fill);
        painter.end();
        QFrame::paintEvent(event);
    }

private:
    QColor m_fill;
};

class KdsFilledBar final : public QPushButton {
public:
    using QPushButton::QPushButton;
    void setFill(const QColor &fill)
    {
        if (fill == m_fill)
            return;
        m_fill = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_fill);
        painter.end();
        QPushButton::paintEvent(event);
    }

private:
    QColor m_fill;
};

// The looks of every card, set once on the board: sixty cards with a sheet each would each
// make a style of their own.
QString kdsBoardSheet()
{
    const AppTheme &theme = appliedTheme();
    const ColorScheme &colors = theme.colors();
    const bool dark = theme.isDark();
    QString sheet =
        u"QWidget#kdsTicketBoard { background: transparent; }"
        "QWidget#kdsTicketBoard[empty=\"false\"] { background: %1; }"
        "QLabel#kdsTicketOrder { color: white; font-size: 20px; font-weight: 700; }"
        "QLabel#kdsTicketServer { color: white; }"
        "QLabel[kdsPill=\"true\"] { color: white; background: rgba(255,255,255,0.22);"
        " border-radius: 4px; padding: 2px 6px; font-weight: 600; }"
        "QLabel#kdsFlag { color: white; border-radius: 3px; padding: 1px 5px;"
        " font-size: 11px; font-weight: 700; }"
        "QLabel#kdsFlag[flag=\"rush\"] { background: %2; }"
        "QLabel#kdsFlag[flag=\"vip\"] { background: %3; }"
        "QLabel#kdsTicketAge { color: white; font-weight: 700; font-size: 16px;"
        " background: rgba(0,0,0,0.30); border-radius: 4px; padding: 2px 8px; }"
        "QLabel#kdsTicketAge[critical=\"true\"] { font-size: 18px; }"
        "QLabel#kdsTicketAlerts { background: %4; color: white; font-weight: 700;"
        " padding: 4px 12px; }"
        "QPushButton#kdsTicketStatusBar { color: white; font-weight: 700;"
        " font-size: 15px; border: none; border-radius: 0; background: transparent; }"
        "QLabel#kdsSeatBadge { background: %5; color: %6; border-radius: 10px;"
        " font-size: 11px; font-weight: 700; }"
        "QLabel#kdsLineQuantity { font-weight: 800; color: %7; }"
        "QLabel#kdsLineName { font-weight: 700; }"
        "QLabel#kdsLineQuantity[voided=\"true\"], QLabel#kdsLineName[voided=\"true\"]"
        " { color: %8; text-decoration: line-through; }"
        "QLabel#kdsModifier { color: %8; }"
        "QLabel#kdsModifier[tone=\"remove\"] { color: %9; }"
        "QLabel#kdsModifier[tone=\"add\"] { color: %10; }"
        "QLabel#kdsLineNote { background: #FFF8E1; color: #4E342E; border-radius: 4px;"
        " padding: 3px 6px; }"
        "QLabel#kdsLineAllergy { background: #FFEBEE; color: #B71C1C; font-weight: 700;"
        " border-radius: 4px; padding: 3px 6px; }"_s
            .arg(kdsBoardColorText(kKdsBoardBackground), kdsBoardColorText(kKdsRed700.darker(115)),
                 kdsBoardColorText(kKdsPurple700), kdsBoardColorText(kKdsRed700),
                 kdsBoardColorText(colors.primaryContainer),
                 kdsBoardColorText(colors.onPrimaryContainer), kdsBoardColorText(colors.primary),
                 kdsBoardColorText(colors.onSurfaceVariant),
                 kdsBoardColorText(dark ? QColor(0xEF, 0x9A, 0x9A) : kKdsRed700))
            .arg(kdsBoardColorText(dark ? QColor(0xA5, 0xD6, 0xA7) : kKdsGreen700));
    return sheet;
}

} // namespace

// ---- rules ---------------------------------------------------------------------------------

KdsCardLevel kdsCardLevel(const KitchenTicketModel &ticket, const QDateTime &now)
{
    if (ticket.isCritical(now))
        return KdsCardLevel::critical;
    if (ticket.isWarning(now))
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

KdsTicketCard::KdsTicketCard(const KitchenTicketModel &ticket, bool compact,
                             std::shared_ptr<const KdsTicketActions> actions, const QDateTime &now,
                             QWidget *parent)
    : QFrame(parent)
    , m_ticket(ticket)
    , m_compact(compact)
    , m_actions(std::move(actions))
{
    setObjectName(u"kdsTicketCard"_s);
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new KdsFilledHeader(this);
    m_header->setObjectName(u"kdsTicketHeader"_s);
    auto *head = new QVBoxLayout(m_header);
    head->setContentsMargins(12, 10, 12, 10);
    head->setSpacing(6);
    auto *top = new QHBoxLayout;
    m_order = plainLabel(QString(), m_header);
    m_order->setObjectName(u"kdsTicketOrder"_s);
    m_order->setWordWrap(true);
    top->addWidget(m_order, 1);
    m_age = plainLabel(QString(), m_header);
    m_age->setObjectName(u"kdsTicketAge"_s);
    top->addWidget(m_age, 0, Qt::AlignTop);
    head->addLayout(top);
    m_factsRow = new QWidget(m_header);
    m_facts = new QHBoxLayout(m_factsRow);
    m_facts->setContentsMargins(0, 0, 0, 0);
    m_facts->setSpacing(6);
    head->addWidget(m_factsRow);
    column->addWidget(m_header);

    m_alerts = plainLabel(QString(), this);
    m_alerts->setObjectName(u"kdsTicketAlerts"_s);
    m_alerts->setWordWrap(true);
    column->addWidget(m_alerts);

    m_linesScroll = new QScrollArea(this);
    m_linesScroll->setObjectName(u"kdsTicketLines"_s);
    m_linesScroll->setFrameShape(QFrame::NoFrame);
    m_linesScroll->setWidgetResizable(true);
    m_linesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_linesScroll, 1);

    m_bar = new KdsFilledBar(this);
    m_bar->setObjectName(u"kdsTicketStatusBar"_s);
    m_bar->setFlat(true);
    m_bar->setMinimumHeight(44);
    m_bar->setCursor(Qt::PointingHandCursor);
    // A tap keeps the keyboard on the page, whose digits and Enter advance tickets.
    m_bar->setFocusPolicy(Qt::NoFocus);
    connect(m_bar, &QPushButton::clicked, this, [this] { onBar(); });
    column->addWidget(m_bar);

    buildFacts();
    buildLines();
    tick(now);
}

void KdsTicketCard::setTicket(const KitchenTicketModel &ticket, const QDateTime &now)
{
    if (ticket == m_ticket)
        return;
    const bool linesChanged = ticket.items() != m_ticket.items();
    m_ticket = ticket;
    buildFacts();
    if (linesChanged)
        buildLines();
    tick(now);
}

void KdsTicketCard::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    // The compact card grows to fit its lines; the grid card scrolls them.
    m_linesScroll->setVerticalScrollBarPolicy(compact ? Qt::ScrollBarAlwaysOff
                                                      : Qt::ScrollBarAsNeeded);
    if (!compact) {
        m_linesScroll->setMinimumHeight(0);
        m_linesScroll->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    updateGeometry();
}

void KdsTicketCard::buildFacts()
{
    m_order->setText(u"#"_s + m_ticket.orderNumber());
    const bool server = m_ticket.serverName() && !m_ticket.serverName()->isEmpty();
    // Which facts the row holds; while it stays, a changed ticket only changes their texts.
    const int shape = (server ? 1 : 0) | (m_ticket.isRush() ? 2 : 0) | (m_ticket.isVIP() ? 4 : 0);
    if (shape == m_factsShape) {
        m_type->setText(kdsOrderTypeLabel(m_ticket));
        if (m_server)
            m_server->setText(*m_ticket.serverName());
        m_count->setText(kdsItemCountText(m_ticket));
    } else {
        m_factsShape = shape;
        kdsBoardClear(m_facts);
        m_flags.clear();
        m_server = nullptr;
        m_type = kdsBoardPill(kdsOrderTypeLabel(m_ticket), m_factsRow);
        m_type->setObjectName(u"kdsTicketType"_s);
        m_facts->addWidget(m_type);
        if (server) {
            m_server = plainLabel(*m_ticket.serverName(), m_factsRow);
            m_server->setObjectName(u"kdsTicketServer"_s);
            m_facts->addWidget(m_server);
        }
        m_count = kdsBoardPill(kdsItemCountText(m_ticket), m_factsRow);
        m_count->setObjectName(u"kdsTicketCount"_s);
        m_facts->addWidget(m_count);
        if (m_ticket.isRush())
            m_flags << kdsBoardFlag(u"RUSH"_s, "rush", m_factsRow);
        if (m_ticket.isVIP())
            m_flags << kdsBoardFlag(u"VIP"_s, "vip", m_factsRow);
        for (QLabel *flag : m_flags)
            m_facts->addWidget(flag);
        m_facts->addStretch(1);
    }

    m_alerts->setText(m_ticket.alerts().join(u" • "_s));
    m_alerts->setVisible(!m_ticket.alerts().isEmpty());

    // The bar restyles only when the status moved.
    if (m_barStatus == m_ticket.status())
        return;
    m_barStatus = m_ticket.status();
    const KdsStatusBarLook look = kdsStatusBarLook(m_ticket.status());
    m_bar->setText(look.label);
    m_bar->setIcon(lineIcon(look.icon, Qt::white));
    m_bar->setEnabled(look.step.has_value());
    m_bar->setProperty("status", wireText(m_ticket.status()));
    static_cast<KdsFilledBar *>(m_bar)->setFill(look.color);
}

void KdsTicketCard::buildLines()
{
    ++m_builds;
    auto *lines = new QWidget;
    lines->setObjectName(u"kdsTicketLinesBody"_s);
    auto *column = new QVBoxLayout(lines);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(0);
    const QList<KitchenTicketItemModel> items = m_ticket.items();
    for (int at = 0; at < items.size(); ++at) {
        if (at > 0) {
            auto *divider = new QFrame(lines);
            divider->setFrameShape(QFrame::HLine);
            divider->setProperty("muted", true);
            column->addWidget(divider);
        }
        column->addWidget(kdsBoardLine(items.at(at), lines));
    }
    column->addStretch(1);
    m_linesScroll->setWidget(lines);
    m_lines = lines;
    m_linesScroll->setVerticalScrollBarPolicy(m_compact ? Qt::ScrollBarAlwaysOff
                                                        : Qt::ScrollBarAsNeeded);
    updateGeometry();
}

void KdsTicketCard::tick(const QDateTime &now)
{
    const QString age = m_ticket.timeDisplay(now);
    if (m_age->text() != age)
        m_age->setText(age);
    const KdsCardLevel level = kdsCardLevel(m_ticket, now);
    const bool critical = m_ticket.isCritical(now);
    if (m_painted && level == m_level && critical == m_critical) {
        holdAgeSize();
        return;
    }
    m_painted = true;
    m_level = level;
    m_critical = critical;
    // Only a change of level restyles, never a plain tick.
    m_header->setProperty("level", QString::number(int(level)));
    static_cast<KdsFilledHeader *>(m_header)->setFill(kdsCardLevelColor(level));
    setStyleProperty(m_age, "critical", critical);
    holdAgeSize();
}

void KdsTicketCard::holdAgeSize()
{
    // A widget of fixed size does not ask its parents for a new layout when its text changes,
    // so a tick repaints the ages instead of laying out every card again. The width only grows.
    const QSize hint = m_age->sizeHint();
    const QSize held = m_age->maximumSize();
    const bool fixed = m_age->minimumSize() == held;
    if (fixed && hint.width() <= held.width() && hint.height() == held.height())
        return;
    m_age->setFixedSize(std::max(hint.width(), fixed ? held.width() : 0), hint.height());
}

int KdsTicketCard::fitTo(int width)
{
    const auto heightAt = [width](QWidget *part) {
        const int h = part->hasHeightForWidth() ? part->heightForWidth(width) : -1;
        return std::max(h, part->sizeHint().height());
    };
    const int lines = m_lines ? heightAt(m_lines) : 0;
    if (m_compact && m_linesScroll->height() != lines)
        m_linesScroll->setFixedHeight(lines);
    int height = heightAt(m_header) + lines + m_bar->sizeHint().height();
    if (!m_alerts->isHidden())
        height += heightAt(m_alerts);
    return height;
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
    const QDateTime now = m_clock.now();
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
    const QDateTime now = m_clock.now();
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
    const QDateTime now = m_clock.now();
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
                QLabel *b = plainLabel(QString::number(count) + u"  "_s + label, this);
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
    m_wait = plainLabel(QString(), this);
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
    m_wait->setText(compact ? wait : u"Longest wait: "_s + wait);
    const QString counts =
        compact ? u"New %1 / Cooking %2 / Ready %3"_s : u"New %1  •  In Progress %2  •  Ready %3"_s;
    m_counts->setText(counts.arg(summary.pendingTickets())
                          .arg(summary.inProgressTickets())
                          .arg(summary.readyTickets()));
    setFixedHeight(compact ? 36 : 44);
    paintWait();
}

void KdsFooter::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    m_themeRedraw.changed(event);
}

void KdsFooter::paintWait(bool themeChanged)
{
    m_themeRedraw.drawn();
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
