#include "features/expenses/ui/expense_day_picker.h"

#include "features/expenses/state/expense_screen_texts.h"
#include "features/expenses/ui/expense_setting_sheet.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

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

ExpenseDayPair::ExpenseDayPair(ProviderContainer &container, const ExpenseDayPairLook &look,
                               QDate *first, std::optional<QDate> *second, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_look(look)
    , m_firstDay(first)
    , m_secondDay(second)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_firstColumn = new QVBoxLayout;
    m_firstColumn->addWidget(expenseFieldCaption(look.firstCaption, this));
    m_first = makeButton(ButtonKind::outlined,
                         lineIcon(LineIcon::dateRange, colors.onSurfaceVariant), QString(), this);
    m_first->setObjectName(look.firstName);
    m_firstColumn->addWidget(m_first);
    row->addLayout(m_firstColumn, 1);
    m_secondColumn = new QVBoxLayout;
    m_secondColumn->addWidget(expenseFieldCaption(look.secondCaption, this));
    auto *secondRow = new QHBoxLayout;
    m_second = makeButton(ButtonKind::outlined, QIcon(), QString(), this);
    m_second->setObjectName(look.secondName);
    secondRow->addWidget(m_second, 1);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(look.clearName);
    m_clear->setAutoRaise(true);
    secondRow->addWidget(m_clear);
    m_secondColumn->addLayout(secondRow);
    row->addLayout(m_secondColumn, 1);
    connect(m_first, &QPushButton::clicked, this,
            [this] { m_tasks.start(pick(false), m_look.taskName); });
    connect(m_second, &QPushButton::clicked, this,
            [this] { m_tasks.start(pick(true), m_look.taskName); });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (*m_secondDay)
            setSecond(std::nullopt);
        else
            m_tasks.start(pick(true), m_look.taskName);
    });
    sync();
}

ExpenseDayPair::~ExpenseDayPair()
{
    m_tasks.end();
}

void ExpenseDayPair::setFirst(const QDate &day)
{
    if (!day.isValid())
        return;
    *m_firstDay = day;
    sync();
}

void ExpenseDayPair::setSecond(const std::optional<QDate> &day)
{
    *m_secondDay = day;
    sync();
}

void ExpenseDayPair::sync()
{
    const ColorScheme &colors = appliedTheme().colors();
    const std::optional<QDate> &second = *m_secondDay;
    m_first->setText(expenseDayText(*m_firstDay));
    m_second->setText(second ? expenseDayText(*second) : m_look.noSecond);
    m_clear->setIcon(second ? lineIcon(LineIcon::close, colors.onSurfaceVariant)
                            : lineIcon(LineIcon::dateRange, colors.onSurfaceVariant));
    m_clear->setToolTip(second ? u"Clear"_s : u"Pick a day"_s);
}

QCoro::Task<> ExpenseDayPair::pick(bool second)
{
    QPointer<ExpenseDayPair> self(this);
    const QDate today = m_container.read(clockProvider)->now().toLocalTime().date();
    const QDate initial = second ? m_secondDay->value_or(today) : *m_firstDay;
    const std::optional<QDate> picked =
        co_await pickExpenseDay(this, QDate(today.year() - 5, 1, 1),
                                QDate(today.year() + m_look.yearsAhead, 1, 1), initial);
    if (!self || !picked)
        co_return;
    if (second)
        setSecond(*picked);
    else
        setFirst(*picked);
}

} // namespace kelvra

#include "moc_expense_day_picker.cpp"
