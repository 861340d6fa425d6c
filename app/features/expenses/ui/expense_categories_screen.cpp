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

ExpenseCategorySheet::ExpenseCategorySheet(ProviderContainer &container,
                                           std::optional<ExpenseCategoryModel> category,
                                           QWidget *parent)
    : ExpenseSettingSheet(container, parent)
    , m_form(category)
{
    setObjectName(u"expenseCategorySheet"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_title = plainLabel(category ? u"Edit category"_s : u"New category"_s, content);
    m_title->setProperty("textStyle", u"titleLarge"_s);
    column->addWidget(m_title);
    const ExpenseCategoryForm::Entries &start = m_form.start();
    column->addWidget(expenseFieldCaption(u"Name *"_s, content));
    m_name = new QLineEdit(start.name, content);
    m_name->setObjectName(u"expenseCategoryName"_s);
    column->addWidget(m_name);
    m_required = plainLabel(u"Required"_s, content);
    m_required->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    m_required->hide();
    column->addWidget(m_required);
    column->addWidget(expenseFieldCaption(u"Type"_s, content));
    m_type = new QComboBox(content);
    m_type->setObjectName(u"expenseCategoryType"_s);
    for (ExpenseCategoryType type : allExpenseCategoryTypes())
        m_type->addItem(label(type), int(type));
    m_type->setCurrentIndex(m_type->findData(int(start.type)));
    column->addWidget(m_type);
    column->addWidget(expenseFieldCaption(u"Accounting code"_s, content));
    m_code = new QLineEdit(start.code, content);
    m_code->setObjectName(u"expenseCategoryCode"_s);
    column->addWidget(m_code);
    column->addWidget(expenseFieldCaption(u"Description"_s, content));
    m_description = new QPlainTextEdit(start.description, content);
    m_description->setObjectName(u"expenseCategoryDescription"_s);
    m_description->setTabChangesFocus(true);
    m_description->setFixedHeight(2 * m_description->fontMetrics().lineSpacing() + 16);
    column->addWidget(m_description);
    m_active = new QCheckBox(u"Active"_s, content);
    m_active->setObjectName(u"expenseCategoryActive"_s);
    m_active->setChecked(start.isActive);
    column->addWidget(m_active);
    column->addLayout(
        makeSaveButtons(content, u"expenseCategorySave"_s, u"expense category save"_s));
    setContent(content);
}

ExpenseCategorySheet::~ExpenseCategorySheet()
{
    m_tasks.end();
}

QCoro::Task<> ExpenseCategorySheet::save()
{
    if (isSaving())
        co_return;
    const bool blank = m_name->text().trimmed().isEmpty();
    m_required->setVisible(blank);
    if (blank)
        co_return;
    ExpenseCategoryForm::Entries entries;
    entries.name = m_name->text();
    entries.code = m_code->text();
    entries.description = m_description->toPlainText();
    entries.type = ExpenseCategoryType(m_type->currentData().toInt());
    entries.isActive = m_active->isChecked();
    co_await runSave(
        saveExpenseCategory(m_container, m_form.id(), m_form.payload(entries), m_form.createKey()));
}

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
    const bool writer = canWrite();
    m_rows->setRows(m_shown.size(), [&](QWidget *parent, int i) -> QWidget * {
        const ExpenseCategoryModel &category = m_shown.at(i);
        ExpenseSettingRowLook look;
        look.objectName = u"expenseCategoryRow"_s;
        look.icon = expenseCategoryIcon(category.type());
        look.title = category.name();
        look.titleName = u"expenseCategoryRowName"_s;
        look.subtitle = expenseCategorySubtitle(category);
        look.subtitleName = u"expenseCategoryRowSubtitle"_s;
        look.menuName = u"expenseCategoryRowMenu"_s;
        // A thin divider under each row.
        look.divider = true;
        return makeExpenseSettingRow(
            parent, look, writer, [this, i] { tapRow(i); }, [this, i] { editRow(i); },
            [this, i] { deleteRow(i); });
    });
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
    QPointer<ExpenseCategorySheet> sheet =
        new ExpenseCategorySheet(m_container, std::move(category), this);
    // A saved category reads the list and the editors' choices again itself.
    co_await sheet->execAsync();
    if (sheet)
        sheet->deleteLater();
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
