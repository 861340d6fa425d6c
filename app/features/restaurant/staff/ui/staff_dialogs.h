#pragma once
// The staff page's dialogs: the editor that adds or edits a member, the PIN dialog, and the
// account invitation's send or revoke question. Each shows the staff holder's error below its
// fields, disables its inputs and buttons while its work runs (nothing closes it then), and
// refuses to send once another restaurant is selected than the one it opened for.

#include "data/models/restaurant/create_staff_request.h"
#include "data/models/restaurant/staff_model.h"
#include "features/restaurant/staff/state/staff_editor_form.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProgressRing;
class ProviderContainer;

// Shared by the three: the restaurant captured at opening, the holder's error, busy state.
class StaffDialogBase : public QDialog {
    Q_OBJECT
public:
    StaffDialogBase(QWidget *parent, ProviderContainer &container);
    ~StaffDialogBase() override;

    QLabel *errorLabel() const { return m_error; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }
    bool busy() const { return m_busy; }

    void reject() override;

    static QString restaurantChangedMessage()
    {
        return QStringLiteral("The selected restaurant changed. Close this dialog and open it "
                              "again for this restaurant.");
    }

protected:
    // The error line and the two buttons below `content`'s fields.
    void addFooter(QVBoxLayout *layout, const QString &confirmLabel);
    // False, with the message shown, once another restaurant is selected.
    bool sameRestaurant();
    void setBusy(bool busy);
    virtual void busyChanged(bool busy) = 0;
    ProviderContainer &container() const { return m_container; }
    TaskScope &tasks() { return m_tasks; }

private:
    void showError();

    ProviderContainer &m_container;
    std::optional<QString> m_restaurantId;
    std::optional<QString> m_localError;
    Subscription m_errorWatch;
    TaskScope m_tasks;
    bool m_busy = false;
    QLabel *m_error = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
    ProgressRing *m_ring = nullptr;
};

class StaffEditorDialog : public StaffDialogBase {
    Q_OBJECT
public:
    // True when saved; the dialog then closes.
    using SaveAction = std::function<QCoro::Task<bool>(CreateStaffRequest request)>;

    StaffEditorDialog(QWidget *parent, ProviderContainer &container,
                      std::optional<RestaurantStaffModel> member, bool signedInAsOwner,
                      std::optional<QString> currency, SaveAction save);
    ~StaffEditorDialog() override;

    const StaffEditorForm &form() const { return m_form; }
    QLineEdit *firstNameField() const { return m_firstName; }
    QLineEdit *lastNameField() const { return m_lastName; }
    QComboBox *roleBox() const { return m_role; }
    QLineEdit *emailField() const { return m_email; }
    QLabel *emailCaption() const { return m_emailCaption; }
    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *rateField() const { return m_rate; }
    QCheckBox *activeSwitch() const { return m_active; }
    QCheckBox *accountSwitch() const { return m_account; }
    QLineEdit *pinField() const { return m_pin; }
    QLineEdit *pinConfirmationField() const { return m_pinConfirmation; }
    // The message under a field ("firstName", "lastName", "email", "hourlyRate", "pin",
    // "pinConfirmation"), empty when none.
    QString fieldError(const QString &field) const;

    void save();

private:
    QCoro::Task<> runSave(CreateStaffRequest request);
    void busyChanged(bool busy) override;
    void readFields();
    void showFieldErrors(const StaffEditorErrors &errors);

    StaffEditorForm m_form;
    SaveAction m_save;
    QLineEdit *m_firstName = nullptr;
    QLineEdit *m_lastName = nullptr;
    QComboBox *m_role = nullptr;
    QLineEdit *m_email = nullptr;
    QLabel *m_emailCaption = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_rate = nullptr;
    QCheckBox *m_active = nullptr;
    QCheckBox *m_account = nullptr;
    QLineEdit *m_pin = nullptr;
    QLineEdit *m_pinConfirmation = nullptr;
    QHash<QString, QLabel *> m_fieldErrors;
};

class StaffPinDialog : public StaffDialogBase {
    Q_OBJECT
public:
    using PinAction = std::function<QCoro::Task<bool>(QString pin)>;

    StaffPinDialog(QWidget *parent, ProviderContainer &container,
                   const RestaurantStaffModel &member, PinAction setPin);
    ~StaffPinDialog() override;

    QLineEdit *pinField() const { return m_pin; }
    QLineEdit *confirmationField() const { return m_confirmation; }
    QToolButton *showButton() const { return m_show; }
    QLabel *pinError() const { return m_pinError; }
    QLabel *confirmationError() const { return m_confirmationError; }
    QLabel *counter() const { return m_counter; }

    void save();

private:
    QCoro::Task<> runSave(QString pin);
    void busyChanged(bool busy) override;

    PinAction m_setPin;
    bool m_hidden = true;
    QLineEdit *m_pin = nullptr;
    QLineEdit *m_confirmation = nullptr;
    QToolButton *m_show = nullptr;
    QLabel *m_pinError = nullptr;
    QLabel *m_confirmationError = nullptr;
    QLabel *m_counter = nullptr;
};

class StaffInvitationDialog : public StaffDialogBase {
    Q_OBJECT
public:
    StaffInvitationDialog(QWidget *parent, ProviderContainer &container,
                          const RestaurantStaffModel &member, bool revoke);
    ~StaffInvitationDialog() override;

    QLabel *textLabel() const { return m_text; }
    void confirm();

    static QString doneMessage(bool revoke)
    {
        return revoke ? QStringLiteral("Invitation revoked. POS PIN access is unchanged.")
                      : QStringLiteral(
                            "Invitation sent. The employee must accept before account access is "
                            "active.");
    }

private:
    QCoro::Task<> runConfirm();
    void busyChanged(bool busy) override;

    QString m_staffId;
    bool m_revoke;
    QLabel *m_text = nullptr;
};

// Each opens its dialog over `parent` and answers true once its work was done.
QCoro::Task<bool> showStaffEditorDialog(QWidget *parent, ProviderContainer &container,
                                        std::optional<RestaurantStaffModel> member,
                                        bool signedInAsOwner, std::optional<QString> currency,
                                        StaffEditorDialog::SaveAction save);
QCoro::Task<bool> showStaffPinDialog(QWidget *parent, ProviderContainer &container,
                                     RestaurantStaffModel member, StaffPinDialog::PinAction setPin);
QCoro::Task<bool> showStaffInvitationDialog(QWidget *parent, ProviderContainer &container,
                                            RestaurantStaffModel member, bool revoke);

} // namespace kelvra
