#pragma once
// The expense screens' day picker: a calendar between two days, starting on the day given; and
// the pair of day fields a bill (its date and due date) and a schedule (its start and end) show.

#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QCalendarWidget;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class ExpenseDayPicker : public QDialog {
    Q_OBJECT
public:
    ExpenseDayPicker(const QDate &first, const QDate &last, const QDate &initial,
                     QWidget *parent = nullptr);
    QCalendarWidget *calendar() const { return m_calendar; }

private:
    QCalendarWidget *m_calendar = nullptr;
};

// The day picked; none when the picker is closed without one or `parent` goes.
QCoro::Task<std::optional<QDate>> pickExpenseDay(QWidget *parent, QDate first, QDate last,
                                                 QDate initial);

struct ExpenseDayPairLook {
    QString firstCaption;
    QString firstName;
    QString secondCaption;
    QString secondName;
    QString clearName;
    // The second field's text while it holds no day: "Optional", "No end date".
    QString noSecond;
    // The calendar runs from January five years before today's year to January this many after.
    int yearsAhead = 2;
    QString taskName;
};

// Two day fields side by side: the first always holds a day, the second may hold none, with a
// button beside it that clears it or, while it holds none, picks one. A tap on a field picks
// its day on the calendar, starting on the day it holds (today for none).
class ExpenseDayPair : public QWidget {
    Q_OBJECT
public:
    // `first` and `second` are the holder's days: the pair reads and sets them there, and the
    // holder keeps them for as long as the pair lives.
    ExpenseDayPair(ProviderContainer &container, const ExpenseDayPairLook &look, QDate *first,
                   std::optional<QDate> *second, QWidget *parent = nullptr);
    ~ExpenseDayPair() override;

    QPushButton *firstButton() const { return m_first; }
    QPushButton *secondButton() const { return m_second; }
    QToolButton *clearButton() const { return m_clear; }
    // Each field's column, for what stands under it.
    QVBoxLayout *firstColumn() const { return m_firstColumn; }
    QVBoxLayout *secondColumn() const { return m_secondColumn; }

    // An invalid day changes nothing.
    void setFirst(const QDate &day);
    void setSecond(const std::optional<QDate> &day);
    // Shows the holder's days again.
    void sync();

private:
    QCoro::Task<> pick(bool second);

    ProviderContainer &m_container;
    ExpenseDayPairLook m_look;
    QDate *m_firstDay;
    std::optional<QDate> *m_secondDay;
    QPushButton *m_first = nullptr;
    QPushButton *m_second = nullptr;
    QToolButton *m_clear = nullptr;
    QVBoxLayout *m_firstColumn = nullptr;
    QVBoxLayout *m_secondColumn = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
