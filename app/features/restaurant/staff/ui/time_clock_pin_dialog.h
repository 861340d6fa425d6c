#pragma once
// "Manage time-clock PIN": a manager sets one active staff member's separate four-digit
// attendance PIN, or unlocks the existing one after the server locked it. The sign-in PIN is
// never touched. The PIN texts live only in the two hidden fields and go with the dialog.
// It follows the selected restaurant and closes without a result once that changes.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kelvra {

class ProviderContainer;
class TimeClockPinForm;

class TimeClockPinDialog : public QDialog {
    Q_OBJECT
public:
    TimeClockPinDialog(ProviderContainer &container, QString restaurantId, QString staffId,
                       QString fullName, QWidget *parent = nullptr);
    ~TimeClockPinDialog() override;

    // The confirmation it closed with; none for cancel, back or a change of restaurant.
    const std::optional<QString> &resultText() const { return m_resultText; }

    QLineEdit *pinField() const { return m_pin; }
    QLineEdit *confirmationField() const { return m_confirmation; }
    QLabel *pinError() const { return m_pinError; }
    QLabel *confirmationError() const { return m_confirmationError; }
    QLabel *errorText() const { return m_error; }
    QPushButton *unlockButton() const { return m_unlock; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    bool isBusy() const;

    void reject() override;

private:
    QCoro::Task<> run(bool saving);
    void setBusy(bool busy);

    std::unique_ptr<TimeClockPinForm> m_form;
    TaskScope m_tasks;
    Subscription m_restaurantWatch;
    bool m_restaurantChanged = false;
    std::optional<QString> m_resultText;
    QLineEdit *m_pin = nullptr;
    QLineEdit *m_confirmation = nullptr;
    QLabel *m_pinError = nullptr;
    QLabel *m_confirmationError = nullptr;
    QLabel *m_error = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_unlock = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

// Opens the dialog window-modal over `parent` (a tap outside does not close it) and resolves
// with its confirmation text, or none.
QCoro::Task<std::optional<QString>> showTimeClockPinDialog(QWidget *parent,
                                                           ProviderContainer &container,
                                                           QString restaurantId, QString staffId,
                                                           QString fullName);

} // namespace kelvra
