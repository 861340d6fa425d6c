#pragma once
// The expense screens' day picker: a calendar between two days, starting on the day given.

#include <QtCore/QDate>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QCalendarWidget;

namespace kelvra {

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

} // namespace kelvra
