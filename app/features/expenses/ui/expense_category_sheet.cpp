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
    const FormBody body = makeFormBody(category ? u"Edit category"_s : u"New category"_s);
    QWidget *content = body.content;
    QVBoxLayout *column = body.column;
    m_title = body.title;
    const ExpenseCategoryForm::Entries &start = m_form.start();
    const TextField name =
        addTextField(column, content, u"Name *"_s, start.name, u"expenseCategoryName"_s, u"name"_s);
    m_name = name.edit;
    m_required = name.message;
    m_type = addChoiceField(column, content, u"Type"_s, u"expenseCategoryType"_s, u"type"_s);
    for (ExpenseCategoryType type : allExpenseCategoryTypes())
        m_type->addItem(label(type), int(type));
    m_type->setCurrentIndex(m_type->findData(int(start.type)));
    m_code = addTextField(column, content, u"Accounting code"_s, start.code,
                          u"expenseCategoryCode"_s, u"code"_s)
                 .edit;
    m_description = addNoteField(column, content, u"Description"_s, start.description,
                                 u"expenseCategoryDescription"_s, u"description"_s);
    m_active = addActiveField(column, content, start.isActive, u"expenseCategoryActive"_s);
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
