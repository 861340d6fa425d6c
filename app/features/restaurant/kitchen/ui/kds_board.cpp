#include "features/restaurant/kitchen/ui/kds_board.h"

#include "features/restaurant/kitchen/ui/kds_board_style.h"
#include "foundation/utils/clock.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The board's own looks; the cards paint theirs.
QString kdsBoardSheet()
{
    return u"QWidget#kdsTicketBoard { background: transparent; }"
           "QWidget#kdsTicketBoard[empty=\"false\"] { background: %1; }"_s.arg(
               kdsBoardColorText(kKdsBoardBackground));
}

} // namespace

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
    return kdsTextScale(font());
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

} // namespace kelvra

#include "moc_kds_board.cpp"
