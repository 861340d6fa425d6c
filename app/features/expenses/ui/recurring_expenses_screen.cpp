#include "features/expenses/ui/recurring_expenses_screen.h"

#include "features/expenses/state/expense_screen_texts.h"
#include "features/expenses/state/expenses_provider.h"
#include "features/expenses/ui/expense_day_picker.h"
#include "features/expenses/ui/expense_saving_button.h"
#include "foundation/state/async_value.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/list_screen_parts.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QCloseEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

LineIcon recurringFrequencyIcon(RecurringExpenseFrequency frequency)
{
    switch (frequency) {
    case RecurringExpenseFrequency::daily:
        return LineIcon::dateRange;
    case RecurringExpenseFrequency::weekly:
        return LineIcon::schedule;
    case RecurringExpenseFrequency::monthly:
        return LineIcon::dateRange;
    case RecurringExpenseFrequency::quarterly:
        return LineIcon::history;
    case RecurringExpenseFrequency::yearly:
        break;
    }
    return LineIcon::sync;
}

} // namespace

RecurringExpensesScreen::RecurringExpensesScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"recurringExpensesScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(this);
    bar->addTitle(u"Recurring expenses"_s);
    m_filter = bar->addButton({u"recurringActiveFilter"_s, LineIcon::tune, u"Active only"_s});
    connect(m_filter, &QToolButton::clicked, this, [this] {
        const bool activeOnly = m_container.read(recurringExpensesListProvider).activeOnly;
        m_container.notifier(recurringExpensesListProvider)->setActiveOnly(!activeOnly);
    });
    layout->addWidget(bar);

    m_rows = new ListRowColumn(this);
    ListBodyLook look;
    look.empty = {.name = u"recurringEmpty"_s, .text = u"No recurring schedules yet"_s};
    look.refresh = [this] {
        m_tasks.start(m_container.notifier(recurringExpensesListProvider)->refresh(),
                      u"recurring pull"_s);
    };
    m_body = new ListBody(look, m_rows, this);
    layout->addWidget(m_body, 1);

    m_new = makeFloatingButton(this, LineIcon::plus, u"New schedule"_s, u"recurringNew"_s);
    m_new->setVisible(canWrite());
    connect(m_new, &QPushButton::clicked, this,
            [this] { m_tasks.start(openEditor(std::nullopt), u"recurring new"_s); });

    m_list = m_container.listen(
        recurringExpensesListProvider,
        [this](const RecurringExpensesListState *, const RecurringExpensesListState &) { sync(); });
    sync();
}

RecurringExpensesScreen::~RecurringExpensesScreen()
{
    m_list.close();
    m_tasks.end();
}

bool RecurringExpensesScreen::canWrite() const
{
    return expensePermission(m_container, u"expenses:write"_s);
}

void RecurringExpensesScreen::sync()
{
    const RecurringExpensesListState &state = m_container.read(recurringExpensesListProvider);
    syncExpenseActiveFilter(m_filter, state.activeOnly);
    m_body->show(!state.items.isEmpty(), state.isLoading);
    if (state.items.isEmpty())
        return;
    const QString store = m_container.read(expenseStoreCurrencyProvider).toUpper();
    if (m_shown == state.items && m_shownCurrency == store)
        return;
    m_shown = state.items;
    m_shownCurrency = store;
    QList<ExpenseSettingRowLook> looks;
    for (const RecurringExpenseModel &schedule : m_shown) {
        ExpenseSettingRowLook &look = looks.emplace_back();
        look.objectName = u"recurringRow"_s;
        look.icon = recurringFrequencyIcon(schedule.frequency());
        look.title = schedule.name();
        look.titleName = u"recurringRowTitle"_s;
        look.subtitle = expenseRecurringSubtitle(schedule, store);
        look.subtitleName = u"recurringRowSubtitle"_s;
        look.menuName = u"recurringRowMenu"_s;
    }
    setExpenseSettingRows(m_rows, looks, canWrite(), expenseSettingRowActions(this));
}

const QList<QWidget *> &RecurringExpensesScreen::rows() const
{
    return m_rows->rows();
}

QLabel *RecurringExpensesScreen::emptyLabel() const
{
    return m_body->emptyLabel();
}

QStringList RecurringExpensesScreen::rowTexts(int row) const
{
    QWidget *widget = m_rows->rows().value(row);
    if (!widget)
        return {};
    return {widget->findChild<QLabel *>(u"recurringRowTitle"_s)->text(),
            widget->findChild<QLabel *>(u"recurringRowSubtitle"_s)->text()};
}

QToolButton *RecurringExpensesScreen::rowMenu(int row) const
{
    return m_rows->rowChild<QToolButton>(row, u"recurringRowMenu"_s);
}

void RecurringExpensesScreen::tapRow(int row)
{
    if (canWrite())
        editRow(row);
}

void RecurringExpensesScreen::editRow(int row)
{
    if (row >= 0 && row < m_shown.size())
        m_tasks.start(openEditor(m_shown.at(row)), u"recurring edit"_s);
}

void RecurringExpensesScreen::deleteRow(int row)
{
    if (row >= 0 && row < m_shown.size())
        m_tasks.start(remove(m_shown.at(row)), u"recurring delete"_s);
}

QCoro::Task<> RecurringExpensesScreen::openEditor(std::optional<RecurringExpenseModel> schedule)
{
    // A saved schedule reads the list again itself.
    return runExpenseSettingSheet(new RecurringEditorSheet(m_container, std::move(schedule), this));
}

QCoro::Task<> RecurringExpensesScreen::remove(RecurringExpenseModel schedule)
{
    ProviderContainer &container = m_container;
    return confirmExpenseDelete(
        this, container, u"Delete "_s + schedule.name() + u"?"_s,
        u"Future instances will no longer be generated."_s,
        [&container, id = schedule.id()] { return deleteExpenseRecurring(container, id); });
}

} // namespace kelvra

#include "moc_recurring_expenses_screen.cpp"
