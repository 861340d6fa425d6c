#include "features/expenses/ui/recurring_expenses_screen.h"

#include "features/expenses/state/expenses_provider.h"
#include "foundation/state/provider_container.h"
#include "ui_common/app_bar.h"
#include "ui_common/line_icon.h"

#include <QtWidgets/QLabel>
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
    : ExpenseSettingList(container,
                         {.name = u"recurringExpensesScreen"_s,
                          .title = u"Recurring expenses"_s,
                          .writeRight = u"expenses:write"_s,
                          .emptyName = u"recurringEmpty"_s,
                          .emptyText = u"No recurring schedules yet"_s,
                          .newText = u"New schedule"_s,
                          .newName = u"recurringNew"_s,
                          .menuName = u"recurringRowMenu"_s,
                          .taskName = u"recurring"_s},
                         parent)
{
    m_filter = bar()->addButton({u"recurringActiveFilter"_s, LineIcon::tune, u"Active only"_s});
    connect(m_filter, &QToolButton::clicked, this, [this] {
        const bool activeOnly = m_container.read(recurringExpensesListProvider).activeOnly;
        m_container.notifier(recurringExpensesListProvider)->setActiveOnly(!activeOnly);
    });
    addBody([this] { return m_container.notifier(recurringExpensesListProvider)->refresh(); });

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

void RecurringExpensesScreen::sync()
{
    const RecurringExpensesListState &state = m_container.read(recurringExpensesListProvider);
    syncExpenseActiveFilter(m_filter, state.activeOnly);
    showState(!state.items.isEmpty(), state.isLoading);
    if (state.items.isEmpty()) {
        m_shown.clear();
        return;
    }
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
    }
    setRows(std::move(looks));
}

QStringList RecurringExpensesScreen::rowTexts(int row) const
{
    QWidget *widget = rows().value(row);
    if (!widget)
        return {};
    return {widget->findChild<QLabel *>(u"recurringRowTitle"_s)->text(),
            widget->findChild<QLabel *>(u"recurringRowSubtitle"_s)->text()};
}

QCoro::Task<> RecurringExpensesScreen::openEditor(std::optional<int> row)
{
    std::optional<RecurringExpenseModel> schedule;
    if (row)
        schedule = m_shown.at(*row);
    // A saved schedule reads the list again itself.
    return runExpenseSettingSheet(new RecurringEditorSheet(m_container, std::move(schedule), this));
}

QCoro::Task<> RecurringExpensesScreen::remove(int row)
{
    const RecurringExpenseModel schedule = m_shown.at(row);
    ProviderContainer &container = m_container;
    return confirmExpenseDelete(
        this, container, u"Delete "_s + schedule.name() + u"?"_s,
        u"Future instances will no longer be generated."_s,
        [&container, id = schedule.id()] { return deleteExpenseRecurring(container, id); });
}

} // namespace kelvra

#include "moc_recurring_expenses_screen.cpp"
