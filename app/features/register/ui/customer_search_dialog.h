#pragma once
// The one customer picker of a sale: search the store's customers, take a recent one, or
// create one with the store's extra fields. Whoever is picked or created becomes the current
// cart's customer before the dialog answers. A tap outside the panel dismisses it.

#include "features/register/state/customer_search_form.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class CustomerSearchDialog : public QDialog {
    Q_OBJECT
public:
    // Covers `parent`'s window; starts fetching the store's customer fields at once.
    CustomerSearchDialog(ProviderContainer &container, QWidget *parent,
                         CustomerPickFor pickFor = CustomerPickFor::sale);
    ~CustomerSearchDialog() override;

    CustomerSearchForm &form() { return *m_form; }
    TaskScope &tasks() { return m_tasks; }
    // The picked or created customer once closed; none after a dismissal or a removal.
    const std::optional<CustomerModel> &answer() const { return m_answer; }
    // The customer whose credit screen was asked for, once closed that way.
    const std::optional<QString> &creditRequested() const { return m_creditFor; }

    bool isNarrow() const { return m_narrow; }
    QWidget *panel() const { return m_panel; }
    QLineEdit *searchField() const { return m_search; }
    QTabBar *tabBar() const { return m_tabs; }
    QPushButton *newCustomerButton() const { return m_newCustomer; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *removeButton() const { return m_removeWide; }
    QToolButton *removeIconButton() const { return m_removeNarrow; }
    QToolButton *closeButton() const { return m_close; }
    QLabel *bannerLabel() const { return m_bannerText; }
    QWidget *banner() const { return m_banner; }
    QLineEdit *firstNameField() const { return m_firstName; }
    QLineEdit *lastNameField() const { return m_lastName; }
    QLineEdit *emailField() const { return m_email; }
    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *addressField() const { return m_address; }
    // The input of a custom field (a QLineEdit, QPlainTextEdit or QComboBox) and its message.
    QWidget *customInput(const QString &key) const;
    QLabel *customErrorLabel(const QString &key) const;
    // The rows of the list on show, in order.
    QList<QWidget *> rows() const { return m_rows; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    QWidget *buildCreateForm();
    void buildCustomFields();
    void refresh();
    void refreshList(const QList<CustomerSearchResult> &entries);
    void closeWith(const std::optional<CustomerModel> &answer);

    ProviderContainer &m_container;
    std::unique_ptr<CustomerSearchForm> m_form;
    TaskScope m_tasks;
    std::optional<CustomerModel> m_answer;
    std::optional<QString> m_creditFor;
    bool m_narrow = false;
    bool m_creditOffered = false;
    bool m_fieldsBuilt = false;
    QList<QString> m_rowIds;
    int m_rowsPage = -1;

    QWidget *m_panel = nullptr;
    QToolButton *m_close = nullptr;
    QPushButton *m_removeWide = nullptr;
    QToolButton *m_removeNarrow = nullptr;
    QLabel *m_current = nullptr;
    QLineEdit *m_search = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_content = nullptr;
    QStackedWidget *m_results = nullptr;
    QLabel *m_failureText = nullptr;
    QWidget *m_listHost = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QList<QWidget *> m_rows;
    QList<QWidget *> m_listParts; // rows and the rules between them
    QWidget *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    QStackedWidget *m_bottom = nullptr;
    QPushButton *m_newCustomer = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_create = nullptr;
    QWidget *m_createRing = nullptr;
    QLineEdit *m_firstName = nullptr;
    QLineEdit *m_lastName = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_address = nullptr;
    QWidget *m_customSection = nullptr;
    QVBoxLayout *m_customLayout = nullptr;
    QHash<QString, QWidget *> m_customInputs;
    QHash<QString, QLabel *> m_customLabels;
    QHash<QString, QLabel *> m_customErrors;
};

// Shows the picker over `parent`; the picked or created customer, or none when it was
// closed, dismissed or used to remove the sale's customer (for a sale the cart is already
// changed; for the caller nothing else is).
QCoro::Task<std::optional<CustomerModel>>
showCustomerSearchDialog(QWidget *parent, ProviderContainer &container,
                         CustomerPickFor pickFor = CustomerPickFor::sale);

} // namespace kelvra
