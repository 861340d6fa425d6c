#include "features/expenses/ui/expense_category_sheet.h"

#include "ui_common/plain_label.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace kelvra {

ExpenseCategorySheet::ExpenseCategorySheet(ProviderContainer &container,
                                           std::optional<ExpenseCategoryModel> category,
                                           QWidget *parent)
    : ExpenseSettingSheet(container, parent)
    , m_form(category)
{
    setObjectName(u"expenseCategorySheet"_s);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_title = plainLabel(category ? u"Edit category"_s : u"New category"_s, content);
    m_title->setProperty("textStyle", u"titleLarge"_s);
    column->addWidget(m_title);
    const ExpenseCategoryForm::Entries &start = m_form.start();
    const TextField name =
        addTextField(column, content, u"Name *"_s, start.name, u"expenseCategoryName"_s, u"name"_s);
    m_name = name.edit;
    m_required = name.message;
    column->addWidget(expenseFieldCaption(u"Type"_s, content));
    m_type = new QComboBox(content);
    m_type->setObjectName(u"expenseCategoryType"_s);
    for (ExpenseCategoryType type : allExpenseCategoryTypes())
        m_type->addItem(label(type), int(type));
    m_type->setCurrentIndex(m_type->findData(int(start.type)));
    column->addWidget(m_type);
    addFieldMessage(column, content, u"expenseCategoryType"_s, u"type"_s);
    m_code = addTextField(column, content, u"Accounting code"_s, start.code,
                          u"expenseCategoryCode"_s, u"code"_s)
                 .edit;
    column->addWidget(expenseFieldCaption(u"Description"_s, content));
    m_description = new QPlainTextEdit(start.description, content);
    m_description->setObjectName(u"expenseCategoryDescription"_s);
    m_description->setTabChangesFocus(true);
    m_description->setFixedHeight(2 * m_description->fontMetrics().lineSpacing() + 16);
    column->addWidget(m_description);
    addFieldMessage(column, content, u"expenseCategoryDescription"_s, u"description"_s);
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
    ExpenseCategoryForm::Entries entries;
    entries.name = m_name->text();
    entries.code = m_code->text();
    entries.description = m_description->toPlainText();
    entries.type = ExpenseCategoryType(m_type->currentData().toInt());
    entries.isActive = m_active->isChecked();
    if (!passes(ExpenseCategoryForm::check(entries)))
        co_return;
    co_await runSave(
        saveExpenseCategory(m_container, m_form.id(), m_form.payload(entries), m_form.writeKey()));
}

} // namespace kelvra

#include "moc_expense_category_sheet.cpp"
