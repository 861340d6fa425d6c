#pragma once
// The person at the till: a staff PIN sign-in (retail, with the offline fallback, or a
// restaurant's shared terminal), the account user working as themselves, and the store switch
// back to the store list.

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

namespace kelvra {

class AuthFlowHost;
class StoreSelection;

class StaffSwitching {
public:
    StaffSwitching(AuthFlowHost &host, StoreSelection &storeSelection);

    QCoro::Task<bool> pinLogin(QString pin);
    QCoro::Task<bool> continueAsAccountUser();
    QCoro::Task<> switchStore();

private:
    QCoro::Task<bool> restaurantPinLogin(QString pin);

    AuthFlowHost &m_host;
    StoreSelection &m_storeSelection;
};

} // namespace kelvra
