#pragma once
// The store's insurance page of the settings hub: the module switch and the payers (add,
// rename, activate or deactivate; never delete). Controls show the stored values; a change
// shows once the server took it and the lists were read again. Every control that writes is
// off while a write runs. The flows are the controller's; this page draws and asks.

#include "data/models/insurance_payer.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class InsuranceSettingsController;
class ProviderContainer;

// Asks for a payer's name: "Add insurance payer" without a name to start with, "Edit payer"
// with one. "Save" gives the trimmed name once it is not blank.
class InsurancePayerNameDialog : public QDialog {
    Q_OBJECT
public:
    explicit InsurancePayerNameDialog(std::optional<QString> initialName,
                                      QWidget *parent = nullptr);

    // The trimmed name after "Save".
    QString result() const { return m_result; }

    QLabel *titleLabel() const { return m_title; }
    QLineEdit *nameField() const { return m_name; }
    QLabel *counterLabel() const { return m_counter; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

private:
    void save();

    QString m_result;
    QLabel *m_title = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_counter = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

// Opens the dialog window-modal; the trimmed name, or none on "Cancel" / Escape.
QCoro::Task<std::optional<QString>>
showInsurancePayerNameDialog(QWidget *parent, std::optional<QString> initialName = std::nullopt);

class InsuranceSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit InsuranceSettingsScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~InsuranceSettingsScreen() override;

    // One payer's row as shown.
    struct PayerRow {
        QWidget *row = nullptr;
        QLabel *name = nullptr;
        QToolButton *edit = nullptr;
        QCheckBox *active = nullptr;
    };

    enum class Page { loading, error, settings };
    Page page() const;
    bool isBusy() const;

    QLabel *loadErrorLabel() const { return m_loadError; }
    QCheckBox *moduleSwitch() const { return m_module; }
    QToolButton *addButton() const { return m_add; }
    QProgressBar *payersLoadingBar() const { return m_payersLoading; }
    QWidget *payersErrorRow() const { return m_payersError; }
    QLabel *payersErrorText() const { return m_payersErrorText; }
    QPushButton *payersRetryButton() const { return m_payersRetry; }
    QLabel *noPayersLabel() const { return m_noPayers; }
    const std::vector<PayerRow> &payerRows() const { return m_rows; }
    QProgressBar *busyBar() const { return m_busyBar; }

private:
    void showSettings();
    void showPayers();
    void showBusy();
    void clearRows();
    void startWrite(QCoro::Task<> write, const QString &origin);

    ProviderContainer &m_container;
    std::unique_ptr<InsuranceSettingsController> m_controller;
    Subscription m_settings;
    Subscription m_payers;
    QList<InsurancePayer> m_shownPayers;

    QStackedWidget *m_pages = nullptr;
    QLabel *m_loadError = nullptr;
    QCheckBox *m_module = nullptr;
    QToolButton *m_add = nullptr;
    QProgressBar *m_payersLoading = nullptr;
    QWidget *m_payersError = nullptr;
    QLabel *m_payersErrorText = nullptr;
    QPushButton *m_payersRetry = nullptr;
    QLabel *m_noPayers = nullptr;
    QWidget *m_rowsBox = nullptr;
    QVBoxLayout *m_rowsColumn = nullptr;
    std::vector<PayerRow> m_rows;
    QProgressBar *m_busyBar = nullptr;
};

} // namespace kelvra
