#pragma once
// Account sign-in with its second factor, and the adoption of a freshly registered account.
// A signed-in account is `authenticated` with its stores joined across both backends.

#include "data/models/platform_models.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

namespace kelvra {

class AccountStores;
class AuthFlowHost;

class AccountSignIn {
public:
    AccountSignIn(AuthFlowHost &host, AccountStores &stores);

    QCoro::Task<bool> platformLogin(QString identifier, QString password);
    QCoro::Task<bool> verifyMfaAndLogin(QString code, bool rememberDevice);
    QCoro::Task<bool> requestMfaEmailCode();
    QCoro::Task<bool> requestMfaSmsCode();
    void cancelMfa();
    // The restaurants follow without waiting, through the holder's tasks.
    void hydrateAfterRegister(PlatformLoginResponse response);

private:
    QCoro::Task<bool> completeAccountSignIn(PlatformLoginResponse response);

    AuthFlowHost &m_host;
    AccountStores &m_stores;
};

} // namespace kelvra
