#include "features/expenses/ui/expense_categories_screen.h"

#include "features/expenses/state/expenses_provider.h"
#include "foundation/state/provider_container.h"
#include "ui_common/line_icon.h"
#include "ui_common/list_screen_parts.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

LineIcon expenseCategoryIcon(ExpenseCategoryType type)
{
    switch (type) {
    case ExpenseCategoryType::operating:
        return LineIcon::assignment;
    case ExpenseCategoryType::cogs:
        return LineIcon::localShipping;
    case ExpenseCategoryType::payroll:
        return LineIcon::payments;
    case ExpenseCategoryType::tax:
        return LineIcon::bank;
    case ExpenseCategoryType::financial:
        return LineIcon::trendingUp;
    case ExpenseCategoryType::other:
        break;
    }
    return LineIcon::moreHorizontal;
}

} // namespace

ExpenseCategoriesScreen::ExpenseCategoriesScreen(ProviderContainer &container, QWidget *parent)
    : ExpenseSettingList(container,
                         {.name = u"expenseCategoriesScreen"_s,
                          .title = u"Expense categories"_s,
                          .writeRight = u"expense_categories:write"_s,
                          .emptyName = u"expenseCategoriesEmpty"_s,
                          .emptyText = u"No categories yet"_s,
                          .newText = u"New category"_s,
                          .newName = u"expenseCategoriesNew"_s,
                          .menuName = u"expenseCategoryRowMenu"_s,
                          .taskName = u"expense category"_s},
                         parent)
{
    auto *chips = new ListChipRow(QMargins(12, 8, 12, 8), 12, this);
    const auto addChip = [&](const QString &text, std::optional<ExpenseCategoryType> type) {
        m_chips.append(chips->addChip(text, QString(), [this, type] {
            m_container.notifier(expenseCategoriesListProvider)->setType(type);
            sync();
        }));
    };
    addChip(u"All"_s, std::nullopt);
    for (ExpenseCategoryType type : allExpenseCategoryTypes())
        addChip(label(type), type);
    chips->close();
    column()->addWidget(chips);
    addBody([this] { return m_container.notifier(expenseCategoriesListProvider)->refresh(); });

    m_list = m_container.listen(
        expenseCategoriesListProvider,
        [this](const ExpenseCategoriesListState *, const ExpenseCategoriesListState &) { sync(); });
    sync();
}

ExpenseCategoriesScreen::~ExpenseCategoriesScreen()
{
    m_list.close();
    m_tasks.end();
}

void ExpenseCategoriesScreen::sync()
{
    const ExpenseCategoriesListState &state = m_container.read(expenseCategoriesListProvider);
    for (int i = 0; i < m_chips.size(); ++i) {
        const std::optional<ExpenseCategoryType> type =
            i == 0 ? std::nullopt : std::optional(allExpenseCategoryTypes().at(i - 1));
        m_chips.at(i)->setChecked(state.type == type);
    }
    showState(!state.items.isEmpty(), state.isLoading);
    if (state.items.isEmpty()) {
        m_shown.clear();
        return;
    }
    if (m_shown == state.items)
        return;
    m_shown = state.items;
    QList<ExpenseSettingRowLook> looks;
    for (const ExpenseCategoryModel &category : m_shown) {
        ExpenseSettingRowLook &look = looks.emplace_back();
        look.objectName = u"expenseCategoryRow"_s;
        look.icon = expenseCategoryIcon(category.type());
        look.title = category.name();
        look.titleName = u"expenseCategoryRowName"_s;
        look.subtitle = expenseCategorySubtitle(category);
        look.subtitleName = u"expenseCategoryRowSubtitle"_s;
        // A thin divider under each row.
        look.divider = true;
    }
    setRows(std::move(looks));
}

QCoro::Task<> ExpenseCategoriesScreen::openEditor(std::optional<int> row)
{
    std::optional<ExpenseCategoryModel> category;
    if (row)
        category = m_shown.at(*row);
    // A saved category reads the list and the editors' choices again itself.
    return runExpenseSettingSheet(new ExpenseCategorySheet(m_container, std::move(category), this));
}

QCoro::Task<> ExpenseCategoriesScreen::remove(int row)
{
    const ExpenseCategoryModel category = m_shown.at(row);
    ProviderContainer &container = m_container;
    return confirmExpenseDelete(
        this, container, u"Delete "_s + category.name() + u"?"_s,
        u"Expenses already using this category will not be reassigned automatically."_s,
        [&container, id = category.id()] { return deleteExpenseCategory(container, id); });
}

} // namespace kelvra

#include "moc_expense_categories_screen.cpp"
