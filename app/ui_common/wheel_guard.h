#pragma once
// One rule for the whole program: a mouse wheel over a drop-down, a spin box (dates and times
// included), a slider or a dial that does not have the focus scrolls the page around it
// instead of changing the value under the pointer (and the setting it saves); once focused (clicked
// or tabbed into) it takes the wheel again. A wheel no longer gives these controls the focus, so a
// page scrolled past one keeps moving.

#include <QtCore/QObject>

class QCoreApplication;

namespace kelvra {

class WheelGuard : public QObject {
    Q_OBJECT
public:
    explicit WheelGuard(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Installs the guard on the application once; later calls do nothing.
void installWheelGuard(QCoreApplication &application);

} // namespace kelvra
