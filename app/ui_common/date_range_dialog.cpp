#include "ui_common/date_range_dialog.h"
#include "ui_common/buttons.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

DateRangeDialog::DateRangeDialog(const QDate &first, const QDate &last, const QDate &start,
                                 const QDate &end, QWidget *parent)
    : QDialog(parent)
    , m_start(new QDateEdit(this))
    , m_end(new QDateEdit(this))
{
    setObjectName(u"dateRangeDialog"_s);
    setWindowTitle(u"Change period"_s);
    for (QDateEdit *edit : {m_start, m_end}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(u"dd/MM/yyyy"_s);
        edit->setDateRange(first, last);
    }
    m_start->setObjectName(u"startDay"_s);
    m_end->setObjectName(u"endDay"_s);
    m_start->setDate(start);
    m_end->setDate(end);
    connect(m_start, &QDateEdit::dateChanged, this, [this](const QDate &day) {
        if (m_end->date() < day)
            m_end->setDate(day);
    });
    connect(m_end, &QDateEdit::dateChanged, this, [this](const QDate &day) {
        if (m_start->date() > day)
            m_start->setDate(day);
    });
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(u"Start"_s, m_start);
    form->addRow(u"End"_s, m_end);
    column->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    setButtonKind(buttons->button(QDialogButtonBox::Ok), ButtonKind::filled);
    setButtonKind(buttons->button(QDialogButtonBox::Cancel), ButtonKind::text);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

QDate DateRangeDialog::startDay() const
{
    return m_start->date();
}

QDate DateRangeDialog::endDay() const
{
    return m_end->date();
}

} // namespace kelvra

#include "moc_date_range_dialog.cpp"
