#pragma once
// The back office's customer editor: "/customers/new" creates a customer, "/customers/:id/edit"
// changes one (and its addresses, each written at once). The rules, the checks and the write
// are CustomerEditorForm's; the screen mirrors them, asks for a manager's approval when a
// protected field changes without the permission, and saves through the customer writes'
// controller, whose busy state disables Save. From 900 px the sidebar stands beside the main
// column; below 600 px Cancel and Save move from the header to a bar at the bottom.

#include "features/customers/state/customer_editor_form.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class CustomerAddressesSection;
class CustomerEditorSectionCard;
class CustomerTagsField;
class ProgressRing;
class ProviderContainer;
class Router;

class CustomerEditorScreen : public QWidget {
    Q_OBJECT
public:
    // No id: a new customer.
    CustomerEditorScreen(ProviderContainer &container, Router &router,
                         std::optional<QString> customerId = std::nullopt,
                         QWidget *parent = nullptr);
    ~CustomerEditorScreen() override;

    const CustomerEditorForm &form() const { return m_form; }
    bool isReady() const { return m_ready; }
    bool isLoading() const { return m_loading; }
    bool isBusy() const;
    bool isWide() const { return m_wide; }
    const TaskScope &tasks() const { return m_tasks; }

    QLabel *titleLabel() const { return m_title; }
    QLabel *loadErrorLabel() const { return m_loadError; }
    QPushButton *headerCancelButton() const { return m_headerCancel; }
    QPushButton *headerSaveButton() const { return m_headerSave; }
    QWidget *stickySaveBar() const { return m_stickyBar; }
    QPushButton *barCancelButton() const { return m_barCancel; }
    QPushButton *barSaveButton() const { return m_barSave; }
    QLineEdit *firstNameField() const { return m_firstName; }
    QLineEdit *lastNameField() const { return m_lastName; }
    QLineEdit *emailField() const { return m_email; }
    QLabel *emailErrorLabel() const { return m_emailError; }
    QLineEdit *phoneField() const { return m_phone; }
    QCheckBox *marketingSwitch() const { return m_marketing; }
    QPlainTextEdit *noteField() const { return m_note; }
    QPlainTextEdit *streetAddressField() const { return m_street; }
    CustomerEditorSectionCard *customFieldsCard() const { return m_customCard; }
    // The input of one extra field (a QComboBox, QLineEdit or QPlainTextEdit) and its error.
    QWidget *customFieldInput(const QString &key) const { return m_customInputs.value(key); }
    QLabel *customFieldError(const QString &key) const { return m_customErrors.value(key); }
    CustomerTagsField *tagsField() const { return m_tags; }
    QCheckBox *taxExemptSwitch() const { return m_taxExempt; }
    QLineEdit *creditLimitField() const { return m_creditLimit; }
    QLabel *approvalHintLabel() const { return m_approvalHint; }
    CustomerAddressesSection *addressesSection() const { return m_addresses; }

    // What the Save buttons run.
    QCoro::Task<> save();
    // Back when the router can go back, else the customer list.
    void leave();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> hydrate();
    QCoro::Task<> loadDefinitions();
    void buildForm();
    void buildCustomFields();
    void arrange();
    void syncBusy();
    void showBody();
    bool validateFields();
    void snack(const QString &text);
    CustomerEditorRights rights() const;

    ProviderContainer &m_container;
    Router &m_router;
    CustomerEditorForm m_form;
    bool m_ready = false;
    bool m_loading = false;
    bool m_wide = false;
    bool m_compact = false;
    bool m_saving = false;

    QVBoxLayout *m_root = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_headerCancel = nullptr;
    QPushButton *m_headerSave = nullptr;
    ProgressRing *m_headerRing = nullptr;
    QLabel *m_loadError = nullptr;
    QWidget *m_loadingView = nullptr;
    QScrollArea *m_scroll = nullptr;
    QBoxLayout *m_columns = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_sidebar = nullptr;
    QVBoxLayout *m_mainColumn = nullptr;
    QWidget *m_stickyBar = nullptr;
    QPushButton *m_barCancel = nullptr;
    QPushButton *m_barSave = nullptr;
    ProgressRing *m_barRing = nullptr;

    QLineEdit *m_firstName = nullptr;
    QLineEdit *m_lastName = nullptr;
    QLineEdit *m_email = nullptr;
    QLabel *m_emailError = nullptr;
    QLineEdit *m_phone = nullptr;
    QCheckBox *m_marketing = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QPlainTextEdit *m_street = nullptr;
    CustomerEditorSectionCard *m_customCard = nullptr;
    QHash<QString, QWidget *> m_customInputs;
    QHash<QString, QLabel *> m_customErrors;
    CustomerTagsField *m_tags = nullptr;
    QCheckBox *m_taxExempt = nullptr;
    QLineEdit *m_creditLimit = nullptr;
    QLabel *m_approvalHint = nullptr;
    CustomerEditorSectionCard *m_approvalCard = nullptr;
    CustomerAddressesSection *m_addresses = nullptr;

    Subscription m_busyWatch;
    TaskScope m_tasks;
};

} // namespace kelvra
