#include "features/expenses/ui/expense_day_picker.h"

#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QDialogButtonBox>

using namespace Qt::StringLiterals;

namespace kelvra {

ExpenseDayPicker::ExpenseDayPicker(const QDate &first, const QDate &last, const QDate &initial,
                                   QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"expenseDayPicker"_s);
    auto *column = new QVBoxLayout(this);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(u"expenseDayCalendar"_s);
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(initial);
    column->addWidget(m_calendar);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    column->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QCoro::Task<std::optional<QDate>> pickExpenseDay(QWidget *parent, QDate first, QDate last,
                                                 QDate initial)
{
    QPointer<ExpenseDayPicker> dialog = new ExpenseDayPicker(first, last, initial, parent);
    const int result = co_await showModal(dialog.data());
    std::optional<QDate> picked;
    if (dialog) {
        if (result == QDialog::Accepted)
            picked = dialog->calendar()->selectedDate();
        dialog->deleteLater();
    }
    co_return picked;
}

} // namespace kelvra

#include "moc_expense_day_picker.cpp"
