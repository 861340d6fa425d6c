#pragma once
// Asks for a period of whole days between two bounds: a start and an end day, each with a
// calendar, the end never before the start.

#include <QtCore/QDate>
#include <QtWidgets/QDialog>

class QDateEdit;

namespace kelvra {

class DateRangeDialog : public QDialog {
    Q_OBJECT
public:
    DateRangeDialog(const QDate &first, const QDate &last, const QDate &start, const QDate &end,
                    QWidget *parent = nullptr);

    QDate startDay() const;
    QDate endDay() const;
    QDateEdit *startEdit() const { return m_start; }
    QDateEdit *endEdit() const { return m_end; }

private:
    QDateEdit *m_start;
    QDateEdit *m_end;
};

} // namespace kelvra
