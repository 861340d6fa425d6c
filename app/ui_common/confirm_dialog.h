#pragma once
// A yes/no question: title, message (plain text), a confirm and a cancel button.

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace kelvra {

class ConfirmDialog : public QDialog {
    Q_OBJECT
public:
    // `destructive` colours the confirm button as an error and makes cancel the default, so
    // Enter does not delete anything.
    ConfirmDialog(QWidget *parent, const QString &title, const QString &message,
                  const QString &confirmLabel, const QString &cancelLabel,
                  bool destructive = false);

    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};

// True when the user confirmed; false on cancel, Escape, or when the parent goes away.
QCoro::Task<bool> confirm(QWidget *parent, const QString &title, const QString &message,
                          const QString &confirmLabel, const QString &cancelLabel,
                          bool destructive = false);

} // namespace kelvra
