#pragma once
// The kitchen display's board and its bars: the header with the station choice and the
// switches, the ticket cards (coloured by age, one tap per status step), the all-day strip and
// the footer. They show what the screen hands them and report taps through its actions; none
// reads the state container. The cards are kept by ticket id across polls and one shared
// one-second timer on the Clock moves their ages, so a tick only repaints what changed.

#include "data/models/restaurant/kitchen_model.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPixmap>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class Clock;
class ClockTimer;

// The window widths and heights the board and its bars change at.
inline constexpr int kKdsWideWindow = 1000;

// What a card's header says about its ticket, the first rule that holds: age over status.
enum class KdsCardLevel { critical, warning, newTicket, cooking, ready, recalled, other };
KdsCardLevel kdsCardLevel(const KitchenTicketModel &ticket, const QDateTime &now);
KdsCardLevel kdsCardLevelAtAge(const KitchenTicketModel &ticket, std::int64_t ageSeconds);
QColor kdsCardLevelColor(KdsCardLevel level);

enum class KdsTicketStep { start, ready, bump, requeue };
// The one step a status offers on the card's bar, with its label, colour and icon; no step
// ("DONE") for a status past the kitchen.
struct KdsStatusBarLook {
    QString label;
    QColor color;
    LineIcon icon = LineIcon::check;
    std::optional<KdsTicketStep> step;
};
KdsStatusBarLook kdsStatusBarLook(KitchenTicketStatus status);

// "Dine In" (or the table's name), "TO GO", "DELIVERY", ...
QString kdsOrderTypeLabel(const KitchenTicketModel &ticket);
// "1 item", "5 items": voided lines count too.
QString kdsItemCountText(const KitchenTicketModel &ticket);
// "4:59"; the footer's longest wait.
QString kdsWaitText(std::int64_t seconds);

// 0 for the list layout, else the grid's column count, for the board's width and the
// window's height.
int kdsBoardColumns(int boardWidth, int windowHeight);
// A grid card's height: its share of the width × 1.05, held between 360 and 460, times the
// text scale.
double kdsGridCardHeight(int boardWidth, int columns, double textScale);

struct KdsTicketActions {
    std::function<void(const QString &)> start;
    std::function<void(const QString &)> ready;
    std::function<void(const QString &)> bump;
    std::function<void(const QString &)> requeue;
};

// What a card shows of one line of its ticket, as texts: made when the ticket's lines change.
struct KdsCardLine {
    enum class Tone { plain, add, remove };
    struct Modifier {
        QString text;
        Tone tone = Tone::plain;
        bool operator==(const Modifier &) const = default;
    };
    // The seat number, empty without a seat.
    QString seat;
    // "2×"
    QString quantity;
    QString name;
    bool voided = false;
    bool done = false;
    QList<Modifier> modifiers;
    // "📝 " and the instructions; empty without.
    QString note;
    // "⚠️ " and the alerts; empty when the line is no allergy.
    QString allergy;
    bool operator==(const KdsCardLine &) const = default;
};
KdsCardLine kdsCardLine(const KitchenTicketItemModel &item);

// One ticket painted whole: its header, alerts, lines and status bar are drawn by the card
// itself, with no widget per text, so a changed ticket or a new card costs a repaint rather
// than a tree of styled labels. The grid card scrolls its lines when they overflow.
class KdsTicketCard : public QWidget {
    Q_OBJECT
public:
    KdsTicketCard(const KitchenTicketModel &ticket, bool compact,
                  std::shared_ptr<const KdsTicketActions> actions, const QDateTime &now,
                  QWidget *parent = nullptr);
    ~KdsTicketCard() override;

    const KitchenTicketModel &ticket() const { return m_ticket; }
    // A changed ticket rebuilds what changed of it; an equal one changes nothing.
    void setTicket(const KitchenTicketModel &ticket, const QDateTime &now);
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // The age, its level and colours as of `now`; nothing is rebuilt.
    void tick(const QDateTime &now);
    // Times its lines were built: once when made, again when the ticket's lines change.
    int buildCount() const { return m_builds; }

    KdsCardLevel level() const { return m_level; }
    QColor headerColor() const { return kdsCardLevelColor(m_level); }
    // What the card shows.
    QString orderText() const { return u'#' + m_ticket.orderNumber(); }
    const QString &ageText() const { return m_age; }
    QString typeText() const { return kdsOrderTypeLabel(m_ticket); }
    // The server's name, empty without one.
    QString serverText() const { return m_ticket.serverName().value_or(QString()); }
    QString countText() const { return kdsItemCountText(m_ticket); }
    // "RUSH", "VIP", in that order.
    QStringList flagTexts() const;
    // The alerts joined; no band shows without any.
    QString alertsText() const;
    bool showsAlerts() const { return !m_ticket.alerts().isEmpty(); }
    const QList<KdsCardLine> &lines() const { return m_lines; }
    QString barText() const { return m_bar.label; }
    QColor barColor() const { return m_bar.color; }
    // A status past the kitchen offers no step: its bar takes no tap.
    bool barEnabled() const { return m_bar.step.has_value(); }
    // Where the status bar is, in the card.
    QRect barRect() const;
    // The lines' viewport, and whether they scroll in it.
    QRect linesRect() const;
    bool linesScroll() const;

    // The compact card's height at `width`, its lines shown whole.
    int fitTo(int width);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Parts {
        int width = -1;
        int header = 0;
        int alerts = 0;
        int lines = 0;
        int bar = 0;
    };
    void buildLines();
    void onBar();
    // The parts' heights at `width`, measured once per width and content.
    const Parts &parts(int width) const;
    void forgetParts();
    // Measures with a null painter, paints otherwise; both give the height used.
    int drawHeader(QPainter *painter, int width) const;
    int drawAlerts(QPainter *painter, int top, int width) const;
    int drawLines(QPainter *painter, int width) const;
    void drawBar(QPainter &painter, const QRect &bar) const;
    QRect ageRect() const;
    void placeScrollBar();
    void holdAgeStart();
    std::int64_t ageSeconds(const QDateTime &now) const;

    KitchenTicketModel m_ticket;
    bool m_compact = true;
    std::shared_ptr<const KdsTicketActions> m_actions;
    KdsCardLevel m_level = KdsCardLevel::other;
    bool m_critical = false;
    QString m_age;
    // The age's room only grows, so a tick never moves the header.
    mutable int m_ageWidth = 0;
    KdsStatusBarLook m_bar;
    // The bar's icon, drawn again when the status moves.
    mutable QPixmap m_barIcon;
    QDateTime m_ageFrom;
    QList<KdsCardLine> m_lines;
    mutable Parts m_parts;
    QScrollBar *m_scroll = nullptr;
    bool m_pressed = false;
    int m_builds = 0;
    bool m_painted = false;
};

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

// What the header shows; equal inputs leave it as it is.
struct KdsHeaderInputs {
    QList<KitchenStationModel> stations;
    std::optional<QString> selectedStationId;
    std::optional<KdsSummaryModel> summary;
    bool kdsMode = false;
    bool expoMode = false;
    bool soundOn = true;
    bool printingNeedsAttention = false;
    bool wide = true;

    // Of the summary only the counts the header shows: its time and longest wait move at
    // every poll.
    bool operator==(const KdsHeaderInputs &other) const;
};

struct KdsHeaderActions {
    std::function<void(const QString &)> stationChosen;
    std::function<void()> refresh;
    std::function<void()> toggleKdsMode;
    std::function<void()> toggleExpo;
    std::function<void()> toggleSound;
    std::function<void()> showPrinting;
};

class KdsHeader : public QFrame {
    Q_OBJECT
public:
    KdsHeader(KdsHeaderActions actions, QWidget *parent = nullptr);

    void setInputs(const KdsHeaderInputs &inputs);
    const KdsHeaderInputs &inputs() const { return m_inputs; }

    // Wide: the chips ("EXPO" first), the badges, the buttons. Narrow: the field and the menu.
    QList<QToolButton *> chips() const { return m_chips; }
    QList<QLabel *> badges() const { return m_badges; }
    QToolButton *soundButton() const { return m_sound; }
    QToolButton *refreshButton() const { return m_refresh; }
    QToolButton *fullscreenButton() const { return m_fullscreen; }
    QComboBox *stationField() const { return m_field; }
    QToolButton *optionsButton() const { return m_options; }
    QLabel *titleLabel() const { return m_title; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();

    KdsHeaderActions m_actions;
    KdsHeaderInputs m_inputs;
    bool m_built = false;
    QHBoxLayout *m_row = nullptr;
    QLabel *m_title = nullptr;
    QList<QToolButton *> m_chips;
    QList<QLabel *> m_badges;
    QStringList m_badgeLabels;
    QToolButton *m_sound = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_fullscreen = nullptr;
    QComboBox *m_field = nullptr;
    QToolButton *m_options = nullptr;
    ThemeRedraw m_themeRedraw;
};

// "ALL DAY" and the counts in the answer's order.
class KdsAllDayStrip : public QFrame {
    Q_OBJECT
public:
    explicit KdsAllDayStrip(QWidget *parent = nullptr);
    void setCounts(const AllDayCount &counts);
    QStringList shownCounts() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void draw();

    QLabel *m_icon = nullptr;
    QLabel *m_caption = nullptr;
    ThemeRedraw m_themeRedraw;
    QHBoxLayout *m_counts = nullptr;
    QList<QLabel *> m_boxes;
    QList<std::pair<QString, std::int64_t>> m_shown;
};

// The longest wait and the board's counts.
class KdsFooter : public QFrame {
    Q_OBJECT
public:
    explicit KdsFooter(QWidget *parent = nullptr);
    void setSummary(const KdsSummaryModel &summary, bool compact);
    QLabel *waitLabel() const { return m_wait; }
    QLabel *countsLabel() const { return m_counts; }
    QColor waitColor() const { return m_waitColor; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void paintWait(bool themeChanged = false);

    QLabel *m_icon = nullptr;
    QLabel *m_wait = nullptr;
    QLabel *m_counts = nullptr;
    std::int64_t m_longest = 0;
    std::optional<bool> m_compact;
    // What the wait label's size was last measured from.
    QString m_waitShape;
    QFont m_waitShapeFont;
    QColor m_waitColor;
    ThemeRedraw m_themeRedraw;
};

} // namespace kelvra
