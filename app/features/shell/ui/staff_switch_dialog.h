#pragma once
// Hand-over on a shared terminal: shows who is signed in, takes the next staff member's
// 4-digit PIN in four one-digit boxes and signs them in on the selected store in place of
// the current one. The fourth digit submits by itself a moment later. The PIN lives only in
// the boxes, which are emptied when the dialog closes.

#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class ClockTimer;
class ProgressRing;
class ProviderContainer;

class StaffSwitchDialog : public QDialog {
    Q_OBJECT
public:
    StaffSwitchDialog(ProviderContainer &container, QWidget *parent = nullptr);
    ~StaffSwitchDialog() override;

    bool isPinComplete() const;
    bool isSwitching() const { return m_switching; }
    bool showsPin() const { return m_showPin; }

    void onPinChanged(int index, const QString &value);
    void handleBackspace(int index);
    void clearPin();
    QCoro::Task<> handleSwitch();

    QList<QLineEdit *> boxes() const { return m_boxes; }
    QLabel *avatarLabel() const { return m_avatar; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *errorLabel() const { return m_errorText; }
    QPushButton *showPinButton() const { return m_showPinButton; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *switchButton() const { return m_switch; }

    void reject() override;

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString pin() const;
    void refresh();

    ProviderContainer &m_container;
    QList<QLineEdit *> m_boxes;
    bool m_switching = false;
    bool m_showPin = false;
    bool m_initialised = false;
    std::optional<QString> m_error;
    std::unique_ptr<ClockTimer> m_startUp;
    std::unique_ptr<ClockTimer> m_autoSubmit;

    QLabel *m_avatar = nullptr;
    QLabel *m_name = nullptr;
    QWidget *m_errorPanel = nullptr;
    QLabel *m_errorText = nullptr;
    QWidget *m_progressRow = nullptr;
    QPushButton *m_showPinButton = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_switch = nullptr;
    ProgressRing *m_switchRing = nullptr;
    TaskScope m_tasks;
};

// Opens the dialog window-modal over `parent`; true when another staff member was signed
// in, false when it was cancelled or closed without a result.
QCoro::Task<bool> showStaffSwitchDialog(QWidget *parent, ProviderContainer &container);

} // namespace kelvra
