#include "features/expenses/ui/expense_categories_screen.h"

#include "features/expenses/state/expenses_provider.h"
#include "features/expenses/ui/expense_saving_button.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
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
#include <QtGui/QCloseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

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
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"expenseCategoriesScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(this);
    bar->addTitle(u"Expense categories"_s);
    layout->addWidget(bar);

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
    layout->addWidget(chips);

    m_rows = new ListRowColumn(this);
    ListBodyLook look;
    look.empty = {.name = u"expenseCategoriesEmpty"_s, .text = u"No categories yet"_s};
    look.refresh = [this] {
        m_tasks.start(m_container.notifier(expenseCategoriesListProvider)->refresh(),
                      u"expense categories pull"_s);
    };
    m_body = new ListBody(look, m_rows, this);
    layout->addWidget(m_body, 1);

    m_new = makeFloatingButton(this, LineIcon::plus, u"New category"_s, u"expenseCategoriesNew"_s);
    m_new->setVisible(canWrite());
    connect(m_new, &QPushButton::clicked, this,
            [this] { m_tasks.start(openEditor(std::nullopt), u"expense category new"_s); });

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

bool ExpenseCategoriesScreen::canWrite() const
{
    return expensePermission(m_container, u"expense_categories:write"_s);
}

void ExpenseCategoriesScreen::sync()
{
    const ExpenseCategoriesListState &state = m_container.read(expenseCategoriesListProvider);
    for (int i = 0; i < m_chips.size(); ++i) {
        const std::optional<ExpenseCategoryType> type =
            i == 0 ? std::nullopt : std::optional(allExpenseCategoryTypes().at(i - 1));
        m_chips.at(i)->setChecked(state.type == type);
    }
    m_body->show(!state.items.isEmpty(), state.isLoading);
    if (state.items.isEmpty() || m_shown == state.items)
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
        look.menuName = u"expenseCategoryRowMenu"_s;
        // A thin divider under each row.
        look.divider = true;
    }
    setExpenseSettingRows(m_rows, looks, canWrite(), expenseSettingRowActions(this));
}

const QList<QWidget *> &ExpenseCategoriesScreen::rows() const
{
    return m_rows->rows();
}

QLabel *ExpenseCategoriesScreen::emptyLabel() const
{
    return m_body->emptyLabel();
}

QToolButton *ExpenseCategoriesScreen::rowMenu(int row) const
{
    return m_rows->rowChild<QToolButton>(row, u"expenseCategoryRowMenu"_s);
}

void ExpenseCategoriesScreen::tapRow(int row)
{
    if (canWrite())
        editRow(row);
}

void ExpenseCategoriesScreen::editRow(int row)
{
    if (row >= 0 && row < m_shown.size())
        m_tasks.start(openEditor(m_shown.at(row)), u"expense category edit"_s);
}

void ExpenseCategoriesScreen::deleteRow(int row)
{
    if (row >= 0 && row < m_shown.size())
        m_tasks.start(remove(m_shown.at(row)), u"expense category delete"_s);
}

QCoro::Task<> ExpenseCategoriesScreen::openEditor(std::optional<ExpenseCategoryModel> category)
{
    // A saved category reads the list and the editors' choices again itself.
    return runExpenseSettingSheet(new ExpenseCategorySheet(m_container, std::move(category), this));
}

QCoro::Task<> ExpenseCategoriesScreen::remove(ExpenseCategoryModel category)
{
    ProviderContainer &container = m_container;
    return confirmExpenseDelete(
        this, container, u"Delete "_s + category.name() + u"?"_s,
        u"Expenses already using this category will not be reassigned automatically."_s,
        [&container, id = category.id()] { return deleteExpenseCategory(container, id); });
}

} // namespace kelvra

#include "moc_expense_categories_screen.cpp"
