#pragma once
// A kitchen ticket as the board shows it: the rules of its card (the level its age and status
// give, the step its bar offers, the texts of its header and lines) and the card that paints it
// whole, one tap on its bar per status step.

#include "data/models/restaurant/kitchen_model.h"
#include "ui_common/line_icon.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QScrollBar;

namespace kelvra {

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

} // namespace kelvra
