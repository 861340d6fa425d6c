#pragma once
// The application's router: matches a location against the route table, runs the global
// redirect and then the route's own, and keeps the page stacks of the root navigator and of
// each shell. "go" replaces the stacks with the pages of the location (a child route's
// parents included); "push" adds the location's page on top, inside its shell's stack when
// that shell is on top already. Every change is reported by `changed` with the state of the
// page on top.

#include "foundation/router/router_page.h"
#include "foundation/router/router_settings.h"
#include "foundation/router/router_state.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kelvra {

template<typename T> class SharedResult;

class Router : public QObject {
    Q_OBJECT
public:
    // Throws std::logic_error for a route name used twice. Starts at the initial location.
    explicit Router(RouterSettings settings, QObject *parent = nullptr);
    ~Router() override;

    // The page on top, and its state.
    const RouterState &state() const;
    QString location() const { return state().location; }
    // The root navigator's stack, bottom first.
    const std::vector<RouterPage> &stack() const { return m_stack; }
    const QString &navigatorKey() const { return m_settings.navigatorKey; }

    void go(const QString &location, std::any extra = {});
    void push(const QString &location, std::any extra = {});
    // Pushes like push and completes once that page has left every stack (popped, replaced,
    // gone with a go or a redirect) or the router is destroyed. Await it holding a QPointer:
    // the pusher may be gone by then.
    QCoro::Task<> pushUntilLeft(const QString &location, std::any extra = {});
    // The page on top gives way to the location's page, so Back skips it; with no page to
    // spare it is a go. The leave guard holds it like a pop.
    void replace(const QString &location, std::any extra = {});
    // Throws InvalidPathArgument for an unknown name or a missing or unusable parameter.
    void goNamed(const QString &name, const QMap<QString, QString> &pathParameters = {},
                 const QMap<QString, QString> &queryParameters = {}, std::any extra = {});
    void pushNamed(const QString &name, const QMap<QString, QString> &pathParameters = {},
                   const QMap<QString, QString> &queryParameters = {}, std::any extra = {});
    QString namedLocation(const QString &name, const QMap<QString, QString> &pathParameters = {},
                          const QMap<QString, QString> &queryParameters = {}) const;

    QStringList names() const;

    bool canPop() const;
    // Removes the page on top (of its shell's stack first); false when only one page is left.
    bool pop();

    // Matches and redirects the current location again; when the answer differs, the stacks
    // are replaced as by go.
    void refresh();

    // A page waiting for the answer of a write it must not lose holds the router here: while
    // `owner` lives and `mayLeave` answers false, go and pop leave the pages as they are. A
    // push keeps the page beneath, and a redirect (refresh) still goes through: the session
    // decides over any page. A later call replaces the guard; an empty `mayLeave` clears it.
    void setLeaveGuard(QObject *owner, std::function<bool()> mayLeave);

    // The pages a location would show with go, without navigating.
    std::vector<RouterPage> resolve(const QString &location, std::any extra = {}) const;

Q_SIGNALS:
    void changed(const kelvra::RouterState &state);

private:
    struct Match;

    bool matchIn(const std::vector<Route> &routes, const QStringList &segments, qsizetype offset,
                 Match &match) const;
    std::vector<RouterPage> pagesFor(const Match &match, const RouterState &leaf) const;
    RouterPage errorPage(const QString &location, const std::any &extra) const;
    void indexNames(const std::vector<Route> &routes, const QString &parentPath);
    void replaceStack(std::vector<RouterPage> pages);
    bool leaveRefused() const;
    // Adds the location's page on top; `token` marks it. Emits nothing.
    void pushPage(const QString &location, std::any extra, quint64 token);
    // Takes the page on top off (canPop() must hold); emits nothing.
    void removeTop();
    // Completes the waits of pushed pages no longer on a stack.
    void settleLeftPages();

    RouterSettings m_settings;
    QHash<QString, QString> m_namedPaths; // name -> full pattern
    std::vector<RouterPage> m_stack;
    QMetaObject::Connection m_refreshConnection;
    QPointer<QObject> m_guardOwner;
    std::function<bool()> m_mayLeave;
    quint64 m_lastPushToken = 0;
    std::map<quint64, std::shared_ptr<SharedResult<void>>> m_leaveWaits;
};

} // namespace kelvra
