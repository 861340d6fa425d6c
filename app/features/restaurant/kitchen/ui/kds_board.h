#pragma once
// The kitchen display's board and its bars: the header with the station choice and the
// switches, the ticket cards (coloured by age, one tap per status step), the all-day strip and
// the footer. They show what the screen hands them and report taps through its actions; none
// reads the state container. The cards are kept by ticket id across polls and one shared
// one-second timer on the Clock moves their ages, so a tick only repaints what changed. The
// card and the bars keep files of their own and come with this header.

#include "features/restaurant/kitchen/ui/kds_board_bars.h"
#include "features/restaurant/kitchen/ui/kds_ticket_card.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <chrono>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class ClockTimer;

// The window widths and heights the board and its bars change at.
inline constexpr int kKdsWideWindow = 1000;

// 0 for the list layout, else the grid's column count, for the board's width and the
// window's height.
int kdsBoardColumns(int boardWidth, int windowHeight);
// A grid card's height: its share of the width × 1.05, held between 360 and 460, times the
// text scale.
double kdsGridCardHeight(int boardWidth, int columns, double textScale);

// The cards of the shown tickets in a grid or a list, or "All Caught Up!" without any.
class KdsTicketBoard : public QWidget {
    Q_OBJECT
public:
    KdsTicketBoard(Clock &clock, KdsTicketActions actions, QWidget *parent = nullptr);
    ~KdsTicketBoard() override;

    // Cards are kept by ticket id; new ids get a card, gone ones lose theirs. More new cards
    // than a few are made a share per turn of the event loop, board order first, so a first
    // poll of hundreds of tickets never holds the window for long; their places are kept.
    void setTickets(const QList<KitchenTicketModel> &tickets);
    // Tickets of the board whose cards are still to be made.
    int cardsWaiting() const { return static_cast<int>(m_waiting.size()); }
    // One tick of the shared timer: every card's age as of the clock's now.
    void tick();

    // 0 in the list layout.
    int columns() const { return m_columns; }
    bool isListLayout() const { return m_columns == 0; }
    QList<KdsTicketCard *> cards() const;
    // cards().size(), without making the list.
    int cardCount() const { return static_cast<int>(m_cards.size()); }
    KdsTicketCard *cardFor(const QString &ticketId) const { return m_cards.value(ticketId); }
    QWidget *emptyState() const { return m_empty; }
    // Cards made plus cards whose lines were rebuilt, since the board was made.
    int cardsBuilt() const;
    double textScale() const;
    // The height every grid card gets now.
    int gridCardHeight() const;

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // At most this many new cards are made at once; past it, turns of kCardTurnBudget.
    static constexpr int kCardsAtOnce = 16;
    static constexpr std::chrono::milliseconds kCardTurnBudget{4};

private:
    void relayout();
    // The place of the grid card at `at` in the board's order.
    QRect gridPlace(int at, int cardHeight) const;
    void queueCards();
    void makeWaitingCards();
    KdsTicketCard *makeCard(const KitchenTicketModel &ticket, const QDateTime &now,
                            std::optional<QRect> place = std::nullopt);

    Clock &m_clock;
    std::shared_ptr<const KdsTicketActions> m_actions;
    std::unique_ptr<ClockTimer> m_timer;
    QList<QString> m_order;
    QHash<QString, KdsTicketCard *> m_cards;
    // Tickets in m_order without a card yet.
    QHash<QString, KitchenTicketModel> m_waiting;
    bool m_cardsQueued = false;
    QWidget *m_empty = nullptr;
    QPointer<QWidget> m_watchedWindow;
    int m_columns = 0;
    int m_retired = 0;
    bool m_laying = false;
    ThemeRedraw m_themeRedraw;
};

} // namespace kelvra
