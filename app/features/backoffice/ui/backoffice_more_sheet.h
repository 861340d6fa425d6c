#pragma once
// The "More" sheet of narrow windows: the staff member and store with "Lock screen", the bell
// and the account menu, then a row per visible destination after the first four.

#include "features/backoffice/ui/backoffice_shell_view.h"

#include <QtWidgets/QWidget>

#include <functional>

class QAbstractButton;

namespace kelvra {

class BackofficeMoreSheet : public QWidget {
    Q_OBJECT
public:
    // `firstIndex`: the index in the view's destinations of the first row.
    BackofficeMoreSheet(const BackofficeShellView &view, int firstIndex,
                        std::function<void()> onLock, QWidget *parent = nullptr);

    QAbstractButton *lockButton() const { return m_lock; }
    QAbstractButton *accountMenuButton() const { return m_account; }
    QList<QAbstractButton *> rows() const { return m_rows; }

Q_SIGNALS:
    // A destination row was tapped: its index in the view's destinations.
    void destinationChosen(int index);

private:
    QAbstractButton *m_lock = nullptr;
    QAbstractButton *m_account = nullptr;
    QList<QAbstractButton *> m_rows;
};

} // namespace kelvra
