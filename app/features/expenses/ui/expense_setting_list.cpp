#include "features/expenses/ui/expense_setting_list.h"

#include "features/expenses/state/expenses_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/list_screen_parts.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

ExpenseSettingList::ExpenseSettingList(ProviderContainer &container, ExpenseSettingListLook look,
                                       QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_look(std::move(look))
{
    setObjectName(m_look.name);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_bar = new AppBar(this);
    m_bar->addTitle(m_look.title);
    m_column->addWidget(m_bar);
}

void ExpenseSettingList::addBody(std::function<QCoro::Task<>()> refresh)
{
    m_rows = new ListRowColumn(this);
    ListBodyLook look;
    look.empty = {.name = m_look.emptyName, .text = m_look.emptyText};
    look.refresh = [this, refresh = std::move(refresh)] {
        m_tasks.start(refresh(), m_look.taskName + u" pull"_s);
    };
    m_body = new ListBody(look, m_rows, this);
    m_column->addWidget(m_body, 1);

    m_new = makeFloatingButton(this, LineIcon::plus, m_look.newText, m_look.newName);
    m_new->setVisible(canWrite());
    connect(m_new, &QPushButton::clicked, this,
            [this] { m_tasks.start(openEditor(std::nullopt), m_look.taskName + u" new"_s); });
}

bool ExpenseSettingList::canWrite() const
{
    return expensePermission(m_container, m_look.writeRight);
}

void ExpenseSettingList::showState(bool hasRows, bool loading)
{
    m_body->show(hasRows, loading);
    if (!hasRows)
        m_rows->setRows(0, {});
}

void ExpenseSettingList::setRows(QList<ExpenseSettingRowLook> looks)
{
    for (ExpenseSettingRowLook &look : looks)
        look.menuName = m_look.menuName;
    const ExpenseSettingRowActions actions{[this](int row) { tapRow(row); },
                                           [this](int row) { editRow(row); },
                                           [this](int row) { deleteRow(row); }};
    setExpenseSettingRows(m_rows, looks, canWrite(), actions);
}

const QList<QWidget *> &ExpenseSettingList::rows() const
{
    return m_rows->rows();
}

QToolButton *ExpenseSettingList::rowMenu(int row) const
{
    return m_rows->rowChild<QToolButton>(row, m_look.menuName);
}

QLabel *ExpenseSettingList::emptyLabel() const
{
    return m_body->emptyLabel();
}

void ExpenseSettingList::tapRow(int row)
{
    if (canWrite())
        editRow(row);
}

void ExpenseSettingList::editRow(int row)
{
    if (row >= 0 && row < shownCount())
        m_tasks.start(openEditor(row), m_look.taskName + u" edit"_s);
}

void ExpenseSettingList::deleteRow(int row)
{
    if (row >= 0 && row < shownCount())
        m_tasks.start(remove(row), m_look.taskName + u" delete"_s);
}

} // namespace kelvra

#include "moc_expense_setting_list.cpp"
