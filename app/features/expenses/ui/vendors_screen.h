#pragma once
// The store's vendors ("/backoffice/vendors"): searched on the server as the user types (only
// the newest search's answer shows), all or active only, one row each with its initial, label,
// contacts and whether it is inactive; for those who may write, the new-vendor button, a tap to
// edit and each row's menu (edit, delete). The sheet saves under one key per opening and cannot
// be closed while it sends.

#include "features/expenses/state/expense_vendor_form.h"
#include "features/expenses/ui/expense_setting_sheet.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ListBody;
class ListRowColumn;
class ProviderContainer;

class VendorEditorSheet : public ExpenseSettingSheet {
    Q_OBJECT
public:
    VendorEditorSheet(ProviderContainer &container, std::optional<VendorModel> vendor,
                      QWidget *parent = nullptr);
    ~VendorEditorSheet() override;

    QLabel *titleLabel() const { return m_title; }
    QLineEdit *nameField() const { return m_name; }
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

class VendorsScreen : public QWidget {
    Q_OBJECT
public:
    VendorsScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~VendorsScreen() override;

    QToolButton *activeFilterButton() const { return m_filter; }
    QLineEdit *searchField() const { return m_search; }
    QAction *clearSearchAction() const { return m_clear; }
    QPushButton *newButton() const { return m_new; }
    const QList<QWidget *> &rows() const;
    // A row's texts: initial, title, subtitle.
    QStringList rowTexts(int row) const;
    QToolButton *rowMenu(int row) const;
    void tapRow(int row);
    void editRow(int row);
    void deleteRow(int row);
    QLabel *emptyLabel() const;

private:
    void sync();
    bool canWrite() const;
    QCoro::Task<> openEditor(std::optional<VendorModel> vendor);
    QCoro::Task<> remove(VendorModel vendor);

    ProviderContainer &m_container;
    QToolButton *m_filter = nullptr;
    QLineEdit *m_search = nullptr;
    QAction *m_clear = nullptr;
    QPushButton *m_new = nullptr;
    ListBody *m_body = nullptr;
    ListRowColumn *m_rows = nullptr;
    QList<VendorModel> m_shown;
    Subscription m_list;
    TaskScope m_tasks;
};

} // namespace kelvra
