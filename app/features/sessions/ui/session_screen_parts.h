#pragma once
// Pieces the till's opening and closing pages share: the currency code they show, their
// coloured messages, the counted-by-denomination control, the backdate card, the busy
// action button and the date-time picking within the allowed window.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtWidgets/QFrame>
#include <QtWidgets/QPushButton>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QToolButton;

namespace kelvra {

class AuthState;
class ProgressRing;
class SnackBar;

// The selected store's currency, else "MVR".
QString sessionCurrencyCode(const AuthState &auth);

enum class SessionMessageTone { success, info, error };
// Four seconds over the bottom of the window, green, blue or red.
SnackBar *showSessionMessage(QWidget *anchor, const QString &text, SessionMessageTone tone);

QLabel *sessionText(const QString &text, const char *role, QWidget *parent);
// A field's message line under it, hidden while empty.
QLabel *sessionFieldError(const QString &objectName, QWidget *parent);
void showSessionFieldError(QWidget *field, QLabel *line, const QString &text);
// Why a typed cash amount cannot be taken, as its field says it; none when it reads to the
// cent at 0 or more. A minus reads `negative`; more than two decimals or a figure past the
// till's bound are told as such, anything else as "Please enter a valid amount".
std::optional<QString> sessionAmountProblem(const QString &typed,
                                            const QString &negative = QString());

// A filled button with a symbol and a label; while busy it is disabled, a small progress
// ring takes the symbol's place and the label may change.
class SessionActionButton : public QPushButton {
    Q_OBJECT
public:
    SessionActionButton(const QString &label, const QIcon &icon, const QColor &background,
                        const QColor &foreground, QWidget *parent = nullptr);

    void setBusy(bool busy, const QString &busyLabel = QString());
    bool isBusy() const { return m_busy; }
    QString labelText() const;
    QLabel *symbol() const { return m_symbol; }
    ProgressRing *ring() const { return m_ring; }

private:
    QString m_label;
    QLabel *m_symbol = nullptr;
    QLabel *m_text = nullptr;
    ProgressRing *m_ring = nullptr;
    bool m_busy = false;
};

// Without counts an outlined "count" button; with counts a chip "Counted: MVR 1250.00" that
// opens the sheet again, with a control that drops the count.
class SessionCountControl : public QWidget {
    Q_OBJECT
public:
    SessionCountControl(const QString &buttonLabel, QWidget *parent = nullptr);

    // None shows the button.
    void setCounted(const std::optional<QString> &chipLabel);
    bool showsChip() const;
    QPushButton *countButton() const { return m_button; }
    QPushButton *chip() const { return m_chip; }
    QToolButton *chipDelete() const { return m_delete; }

Q_SIGNALS:
    void countRequested();
    void countDropped();

private:
    QPushButton *m_button = nullptr;
    QFrame *m_chipFrame = nullptr;
    QPushButton *m_chip = nullptr;
    QToolButton *m_delete = nullptr;
};

// The managers' backdate card: a title, a switch that is on exactly while a time is chosen,
// an optional line above the time, the chosen time (tap to pick again) and a warning line.
class SessionBackdateCard : public QFrame {
    Q_OBJECT
public:
    SessionBackdateCard(const QString &title, QWidget *parent = nullptr);

    void setNote(const std::optional<QString> &note);
    void setBackdate(const std::optional<QDateTime> &backdate);
    void setWarning(const std::optional<QString> &warning);

    QCheckBox *toggle() const { return m_switch; }
    QPushButton *timeLine() const { return m_time; }
    QLabel *noteLabel() const { return m_note; }
    QLabel *warningLabel() const { return m_warning; }

Q_SIGNALS:
    void switchedOn();
    void switchedOff();
    void timeTapped();

private:
    QCheckBox *m_switch = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_time = nullptr;
    QLabel *m_warning = nullptr;
};

// "2026-01-05 09:00:00": a time's own date-time text up to its fraction of a second.
QString sessionDateTimeText(const QDateTime &moment);

// Picking a backdate. The calendar offers the days from `lower` (the session's opening,
// else 60 days back) to today; the result has zero seconds and lies between the opening
// (when there is one) and now.
struct SessionPickWindow {
    QDateTime now;
    std::optional<QDateTime> opened;

    QDateTime lower() const;
    // Where the pickers start for `from`: no later than now, no earlier than lower.
    QDateTime start(const QDateTime &from) const;
    QDateTime result(const QDate &day, const QTime &time) const;
};

// The two system pickers, asked in turn; a cancel of either gives none. Replaceable in tests.
using SessionDatePicker = std::function<QCoro::Task<std::optional<QDate>>(
    QWidget *, QDate first, QDate last, QDate initial)>;
using SessionTimePicker =
    std::function<QCoro::Task<std::optional<QTime>>(QWidget *, QTime initial)>;

struct SessionPickers {
    SessionDatePicker date;
    SessionTimePicker time;
    static SessionPickers system();
};

// The backdate for the window, starting from `from`; none when a picker is cancelled or
// `parent` goes away in between.
QCoro::Task<std::optional<QDateTime>> pickSessionDateTime(QWidget *parent, SessionPickers pickers,
                                                          SessionPickWindow window, QDateTime from);

} // namespace kelvra
