#include "features/expenses/ui/vendor_editor_sheet.h"

#include "ui_common/plain_label.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace kelvra {

VendorEditorSheet::VendorEditorSheet(ProviderContainer &container,
                                     std::optional<VendorModel> vendor, QWidget *parent)
    : ExpenseSettingSheet(container, parent)
    , m_form(vendor)
{
    setObjectName(u"vendorEditorSheet"_s);
    const FormBody body = makeFormBody(vendor ? u"Edit vendor"_s : u"New vendor"_s);
    QWidget *content = body.content;
    QVBoxLayout *column = body.column;
    m_title = body.title;
    const ExpenseVendorForm::Entries &start = m_form.start();
    const TextField name =
        addTextField(column, content, u"Legal name *"_s, start.name, u"vendorName"_s, u"name"_s);
    m_name = name.edit;
    m_required = name.message;
    m_displayName = addTextField(column, content, u"Display name"_s, start.displayName,
                                 u"vendorDisplayName"_s, u"display_name"_s)
                        .edit;
    m_email =
        addTextField(column, content, u"Email"_s, start.email, u"vendorEmail"_s, u"email"_s).edit;
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_phone =
        addTextField(column, content, u"Phone"_s, start.phone, u"vendorPhone"_s, u"phone"_s).edit;
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_taxNumber = addTextField(column, content, u"Tax number"_s, start.taxNumber,
                               u"vendorTaxNumber"_s, u"tax_number"_s)
                      .edit;
    m_notes = addNoteField(column, content, u"Notes"_s, start.notes, u"vendorNotes"_s, u"notes"_s);
    m_active = addActiveField(column, content, start.isActive, u"vendorActive"_s,
                              u"Inactive vendors are hidden from pickers."_s);
    column->addLayout(makeSaveButtons(content, u"vendorSave"_s, u"vendor save"_s));
    setContent(content);
}

VendorEditorSheet::~VendorEditorSheet()
{
    m_tasks.end();
}

QCoro::Task<> VendorEditorSheet::save()
{
    if (isSaving())
        co_return;
    const ExpenseVendorForm::Entries entries{
        m_name->text(),      m_displayName->text(),  m_email->text(),      m_phone->text(),
        m_taxNumber->text(), m_notes->toPlainText(), m_active->isChecked()};
    if (!passes(ExpenseVendorForm::check(entries)))
        co_return;
    co_await runSave(
        saveExpenseVendor(m_container, m_form.id(), m_form.payload(entries), m_form.writeKey()));
}

} // namespace kelvra

#include "moc_vendor_editor_sheet.cpp"
