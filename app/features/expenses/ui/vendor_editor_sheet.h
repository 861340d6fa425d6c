#pragma once
// The vendor sheet: the legal name (required), the display name, the contacts, the tax number,
// the notes and whether the vendor is active, each with its message under it. A new vendor
// saves under the key made when the sheet opened, kept for a retry after an uncertain outcome.

#include "features/expenses/state/expense_vendor_form.h"
#include "features/expenses/ui/expense_setting_sheet.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kelvra {

class ProviderContainer;

class VendorEditorSheet : public ExpenseSettingSheet {
    Q_OBJECT
public:
    VendorEditorSheet(ProviderContainer &container, std::optional<VendorModel> vendor,
                      QWidget *parent = nullptr);
    ~VendorEditorSheet() override;

    QLabel *titleLabel() const { return m_title; }
    QLineEdit *nameField() const { return m_name; }
    // The legal name's message ("Required").
    QLabel *nameRequired() const { return m_required; }
    QLineEdit *displayNameField() const { return m_displayName; }
    QLineEdit *emailField() const { return m_email; }
    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *taxNumberField() const { return m_taxNumber; }
    QPlainTextEdit *notesField() const { return m_notes; }
    QCheckBox *activeField() const { return m_active; }

private:
    QCoro::Task<> save() override;

    ExpenseVendorForm m_form;
    QLabel *m_title = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_required = nullptr;
    QLineEdit *m_displayName = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_taxNumber = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QCheckBox *m_active = nullptr;
};

} // namespace kelvra
