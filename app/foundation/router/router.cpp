#include "foundation/router/router.h"

#include "foundation/constants/invalid_path_argument.h"
#include "foundation/router/location.h"
#include "foundation/router/path_pattern.h"
#include "foundation/utils/async/shared_result.h"

#include <QtCore/QUrl>

#include <set>
#include <stdexcept>
#include <utility>

namespace kelvra {

struct Router::Match {
    std::vector<const Route *> chain; // shells included
    std::vector<QString> matchedLocations;
    QMap<QString, QString> parameters;
    QString fullPath;
};

namespace {

QString joinPattern(const QString &parent, const QString &child)
{
    if (child.startsWith(u'/'))
        return child;
    if (parent.isEmpty() || parent == u"/")
        return u'/' + child;
    return parent + u'/' + child;
}

QString matchedPath(const QStringList &segments, qsizetype count)
{
    return u'/' + segments.mid(0, count).join(u'/');
}

const RouterPage &topPage(const std::vector<RouterPage> &stack)
{
    const RouterPage *page = &stack.back();
    while (page->isShell() && !page->pages.empty())
        page = &page->pages.back();
    return *page;
}

// Keeps only the page on top at every level: what push adds.
RouterPage leafOnly(const RouterPage &page)
{
    RouterPage copy = page;
    if (copy.isShell() && !copy.pages.empty())
        copy.pages = {leafOnly(copy.pages.back())};
    return copy;
}

void collectPushTokens(const std::vector<RouterPage> &pages, std::set<quint64> &tokens)
{
    for (const RouterPage &page : pages) {
        if (page.pushToken != 0)
            tokens.insert(page.pushToken);
        collectPushTokens(page.pages, tokens);
    }
}

QString queryText(const QString &location)
{
    const qsizetype question = location.indexOf(u'?');
    return question < 0 ? QString() : location.mid(question);
}

} // namespace

Router::Router(RouterSettings settings, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
{
    indexNames(m_settings.routes, QString());
    m_stack = resolve(m_settings.initialLocation);
    if (m_settings.refreshListenable) {
        m_refreshConnection = connect(m_settings.refreshListenable.get(),
                                      &RefreshListenable::notified, this, &Router::refresh);
    }
}

Router::~Router()
{
    disconnect(m_refreshConnection);
    // Whoever waits for a page of this router hears it has gone.
    for (auto &[token, wait] : std::exchange(m_leaveWaits, {}))
        wait->setDone();
}

void Router::indexNames(const std::vector<Route> &routes, const QString &parentPath)
{
    for (const Route &route : routes) {
        if (route.isShell()) {
            indexNames(route.children(), parentPath);
            continue;
        }
        const QString full = joinPattern(parentPath, route.pattern().text());
        if (!route.name().isEmpty()) {
            if (m_namedPaths.contains(route.name()))
                throw std::logic_error("route name used twice: " + route.name().toStdString());
            m_namedPaths.insert(route.name(), full);
        }
        indexNames(route.children(), full);
    }
}

const RouterState &Router::state() const
{
    return topPage(m_stack).state;
}

bool Router::matchIn(const std::vector<Route> &routes, const QStringList &segments,
                     qsizetype offset, Match &match) const
{
    const QString parentFull = match.fullPath;
    for (const Route &route : routes) {
        if (route.isShell()) {
            match.chain.push_back(&route);
            match.matchedLocations.push_back(matchedPath(segments, offset));
            if (matchIn(route.children(), segments, offset, match))
                return true;
            match.chain.pop_back();
            match.matchedLocations.pop_back();
            continue;
        }
        const qsizetype start = route.pattern().isAbsolute() ? 0 : offset;
        QMap<QString, QString> captured;
        const auto covered = route.pattern().matchPrefix(segments, start, captured);
        if (!covered)
            continue;
        const qsizetype end = start + *covered;
        const QMap<QString, QString> before = match.parameters;
        match.parameters.insert(captured);
        match.chain.push_back(&route);
        match.matchedLocations.push_back(matchedPath(segments, end));
        match.fullPath = joinPattern(parentFull, route.pattern().text());
        const bool target = route.builder() || route.redirector();
        if ((end == segments.size() && target) || matchIn(route.children(), segments, end, match))
            return true;
        match.chain.pop_back();
        match.matchedLocations.pop_back();
        match.parameters = before;
        match.fullPath = parentFull;
    }
    return false;
}

std::vector<RouterPage> Router::pagesFor(const Match &match, const RouterState &leaf) const
{
    std::vector<RouterPage> root;
    std::vector<RouterPage> *target = &root;
    QString fullPath;
    const size_t last = match.chain.size() - 1;
    for (size_t i = 0; i < match.chain.size(); ++i) {
        const Route &route = *match.chain[i];
        RouterState state = leaf;
        state.matchedLocation = match.matchedLocations[i];
        if (i != last) {
            // A parent page stands at its own part of the path once the pages above it go.
            state.path = state.matchedLocation;
            state.location = state.matchedLocation + queryText(leaf.location);
        }
        if (route.isShell()) {
            state.name.clear();
            state.fullPath = fullPath;
            RouterPage shell;
            shell.screen = route.shellScreen();
            shell.identity = route.navigatorKey();
            shell.navigatorKey = route.navigatorKey();
            shell.state = std::move(state);
            target->push_back(std::move(shell));
            target = &target->back().pages;
            continue;
        }
        fullPath = joinPattern(fullPath, route.pattern().text());
        if (!route.builder())
            continue;
        state.name = route.name();
        state.fullPath = fullPath;
        const ScreenTarget built = route.builder()(state);
        RouterPage page;
        page.screen = built.screen;
        page.arguments = built.arguments;
        // The page on top also changes with its query; parents only with their own path.
        page.identity = built.screen + u'\x1f' + state.matchedLocation + u'\x1f' + built.key;
        if (i == last)
            page.identity += u'\x1f' + queryText(state.location);
        page.state = std::move(state);
        target->push_back(std::move(page));
    }
    return root;
}

RouterPage Router::errorPage(const QString &location, const std::any &extra) const
{
    const Location parsed = parseLocation(location);
    RouterPage page;
    page.screen = m_settings.errorScreen;
    page.identity = m_settings.errorScreen + u'\x1f' + location;
    page.state.location = location;
    page.state.path = parsed.path;
    page.state.matchedLocation = parsed.path;
    page.state.queryParameters = parsed.queryParameters;
    page.state.extra = extra;
    page.state.error = true;
    return page;
}

std::vector<RouterPage> Router::resolve(const QString &requested, std::any extra) const
{
    QString location = requested;
    int redirects = 0;
    // Gives false when the limit is passed.
    const auto follow = [&](const std::optional<QString> &answer) -> std::optional<bool> {
        if (!answer || *answer == location)
            return std::nullopt;
        location = *answer;
        ++redirects;
        return redirects <= m_settings.redirectLimit;
    };

    while (true) {
        const Location parsed = parseLocation(location);
        Match match;
        if (!parsed.absolute || !matchIn(m_settings.routes, parsed.segments, 0, match))
            return {errorPage(location, extra)};

        RouterState leaf;
        leaf.location = location;
        leaf.path = parsed.path;
        leaf.matchedLocation = match.matchedLocations.back();
        leaf.name = match.chain.back()->name();
        leaf.fullPath = match.fullPath;
        leaf.pathParameters = match.parameters;
        leaf.queryParameters = parsed.queryParameters;
        leaf.extra = extra;

        std::optional<bool> redirected;
        if (m_settings.redirect)
            redirected = follow(m_settings.redirect(leaf));
        for (size_t i = 0; !redirected && i < match.chain.size(); ++i) {
            const Route &route = *match.chain[i];
            if (!route.redirector())
                continue;
            RouterState own = leaf;
            own.matchedLocation = match.matchedLocations[i];
            redirected = follow(route.redirector()(own));
        }
        if (!redirected) {
            std::vector<RouterPage> pages = pagesFor(match, leaf);
            // A redirect-only route that let the location stand has nothing to show.
            if (pages.empty() || topPage(pages).isShell())
                return {errorPage(location, extra)};
            return pages;
        }
        if (!*redirected)
            return {errorPage(requested, extra)};
    }
}

void Router::replaceStack(std::vector<RouterPage> pages)
{
    m_stack = std::move(pages);
    settleLeftPages();
    Q_EMIT changed(state());
}

void Router::settleLeftPages()
{
    if (m_leaveWaits.empty())
        return;
    std::set<quint64> present;
    collectPushTokens(m_stack, present);
    for (auto it = m_leaveWaits.begin(); it != m_leaveWaits.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        const std::shared_ptr<SharedResult<void>> wait = it->second;
        it = m_leaveWaits.erase(it);
        wait->setDone();
    }
}

void Router::go(const QString &location, std::any extra)
{
    if (leaveRefused())
        return;
    replaceStack(resolve(location, std::move(extra)));
}

void Router::push(const QString &location, std::any extra)
{
    pushPage(location, std::move(extra), 0);
    Q_EMIT changed(state());
}

QCoro::Task<> Router::pushUntilLeft(const QString &location, std::any extra)
{
    const quint64 token = ++m_lastPushToken;
    auto wait = std::make_shared<SharedResult<void>>();
    m_leaveWaits.emplace(token, wait);
    pushPage(location, std::move(extra), token);
    settleLeftPages();
    Q_EMIT changed(state());
    co_await wait->wait();
}

void Router::replace(const QString &location, std::any extra)
{
    if (leaveRefused())
        return;
    if (!canPop()) {
        replaceStack(resolve(location, std::move(extra)));
        return;
    }
    removeTop();
    pushPage(location, std::move(extra), 0);
    settleLeftPages();
    Q_EMIT changed(state());
}

void Router::pushPage(const QString &location, std::any extra, quint64 token)
{
    const std::vector<RouterPage> resolved = resolve(location, std::move(extra));
    RouterPage adding = leafOnly(resolved.back());
    RouterPage *leaf = &adding;
    while (leaf->isShell() && !leaf->pages.empty())
        leaf = &leaf->pages.back();
    leaf->pushToken = token;
    std::vector<RouterPage> *target = &m_stack;
    // Descend into the shells on top that the new page shares.
    while (adding.isShell() && !target->empty() && target->back().isShell() &&
           target->back().navigatorKey == adding.navigatorKey && !adding.pages.empty()) {
        target = &target->back().pages;
        RouterPage inner = std::move(adding.pages.back());
        adding = std::move(inner);
    }
    target->push_back(std::move(adding));
}

QString Router::namedLocation(const QString &name, const QMap<QString, QString> &pathParameters,
                              const QMap<QString, QString> &queryParameters) const
{
    const auto found = m_namedPaths.constFind(name);
    if (found == m_namedPaths.constEnd()) {
        throw InvalidPathArgument(QStringLiteral("No route is named \"%1\".").arg(name),
                                  QStringLiteral("invalid_path_argument"));
    }
    QList<std::pair<QString, QString>> query;
    for (auto it = queryParameters.constBegin(); it != queryParameters.constEnd(); ++it)
        query.append({it.key(), it.value()});
    return locationWithQuery(PathPattern(*found).fill(pathParameters), query);
}

void Router::goNamed(const QString &name, const QMap<QString, QString> &pathParameters,
                     const QMap<QString, QString> &queryParameters, std::any extra)
{
    go(namedLocation(name, pathParameters, queryParameters), std::move(extra));
}

void Router::pushNamed(const QString &name, const QMap<QString, QString> &pathParameters,
                       const QMap<QString, QString> &queryParameters, std::any extra)
{
    push(namedLocation(name, pathParameters, queryParameters), std::move(extra));
}

QStringList Router::names() const
{
    return m_namedPaths.keys();
}

bool Router::canPop() const
{
    if (m_stack.size() > 1)
        return true;
    const RouterPage *page = &m_stack.back();
    while (page->isShell()) {
        if (page->pages.size() > 1)
            return true;
        if (page->pages.empty())
            return false;
        page = &page->pages.back();
    }
    return false;
}

bool Router::pop()
{
    if (!canPop() || leaveRefused())
        return false;
    removeTop();
    settleLeftPages();
    Q_EMIT changed(state());
    return true;
}

void Router::removeTop()
{
    // The innermost stack on top that has a page to spare gives it up.
    std::vector<RouterPage> *target = &m_stack;
    std::vector<RouterPage> *candidate = m_stack.size() > 1 ? &m_stack : nullptr;
    while (target->back().isShell() && !target->back().pages.empty()) {
        target = &target->back().pages;
        if (target->size() > 1)
            candidate = target;
    }
    candidate->pop_back();
}

void Router::refresh()
{
    const RouterState current = state();
    std::vector<RouterPage> resolved = resolve(current.location, current.extra);
    const RouterState &next = topPage(resolved).state;
    if (next.location == current.location && next.error == current.error)
        return;
    replaceStack(std::move(resolved));
}

void Router::setLeaveGuard(QObject *owner, std::function<bool()> mayLeave)
{
    m_guardOwner = mayLeave ? owner : nullptr;
    m_mayLeave = std::move(mayLeave);
}

bool Router::leaveRefused() const
{
    return m_guardOwner && m_mayLeave && !m_mayLeave();
}

} // namespace kelvra

#include "moc_router.cpp"
