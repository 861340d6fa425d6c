#pragma once
// Opens the account menu over a widget and runs what its items start: the sign-out, store
// switch, theme and about flows, the web links and the session actions. It lives as a child
// of that widget; a flow that finds the widget gone after waiting stops without a word.

#include "foundation/utils/async/task_scope.h"
#include "ui_common/shell/account_menu_options.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace kelvra {

class ProviderContainer;

class AccountMenuController : public QObject {
    Q_OBJECT
public:
    // The menu opens this far below the top of the widget it is shown over.
    static constexpr int kMenuOffset = 8;

    AccountMenuController(ProviderContainer &container, QWidget *context,
                          AccountMenuOptions options = {});

    void setOptions(AccountMenuOptions options);

    // The menu for the current session, theme and update state, over `anchor`. It deletes
    // itself when closed; a chosen item starts its flow.
    AccountMenu *openMenu(QWidget *anchor);
    AccountMenuContent menuContent() const;

    QCoro::Task<> handleSelection(QString value);
    QCoro::Task<> handleLogout();
    QCoro::Task<> handleSwitchStore();
    QCoro::Task<> showThemeDialog();
    QCoro::Task<> showAboutDialog();
    void openStorefront();
    void openAdminPanel();

private:
    QCoro::Task<> lockNow();
    QCoro::Task<> syncData();
    QCoro::Task<> switchStaff();
    void openAddress(const QUrl &url, const QString &failureText);
    void notify(const QString &text);

    ProviderContainer &m_container;
    QPointer<QWidget> m_context;
    AccountMenuOptions m_options;
    AccountMenuActions m_actions;
    TaskScope m_tasks;
};

} // namespace kelvra
