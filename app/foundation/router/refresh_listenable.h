#pragma once
// Something the router listens to: each notification makes it match and redirect the
// current location again (the sign-in state feeds one).

#include <QtCore/QObject>

namespace kelvra {

class RefreshListenable : public QObject {
    Q_OBJECT
public:
    explicit RefreshListenable(QObject *parent = nullptr);

    void notifyListeners() { Q_EMIT notified(); }

Q_SIGNALS:
    void notified();
};

} // namespace kelvra
