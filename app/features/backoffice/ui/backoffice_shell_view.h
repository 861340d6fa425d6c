#pragma once
// What the rail and the More sheet show of the shell on one build: the names, the visible
// destinations, the current one, and the actions they call back.

#include "features/backoffice/ui/backoffice_destination.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

class QWidget;

namespace kelvra {

struct BackofficeShellView {
    QString storeName;
    QString staffName;
    QList<BackofficeDestination> destinations; // the visible ones
    int current = 0;
    std::function<void(int)> goTo;
    std::function<void(QWidget *anchor)> showAccountMenu;
    std::function<QWidget *(QWidget *parent)> makeBell;
};

// The first letter of the staff name in upper case, "S" for an empty name.
QString staffInitial(const QString &staffName);

} // namespace kelvra
