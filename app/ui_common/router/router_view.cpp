#include "ui_common/router/router_view.h"

#include "foundation/router/router.h"
#include "foundation/router/router_page.h"

#include <QtCore/QTimer>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

#include <utility>

namespace kelvra {

namespace {

void unmount(QStackedWidget *host, QWidget *widget)
{
    if (!widget)
        return;
    host->removeWidget(widget);
    widget->hide();
    // The page may be the one whose button started this navigation.
    widget->deleteLater();
}

} // namespace

RouterView::RouterView(Router &router, ScreenRegistry registry, QWidget *parent,
                       FirstMount firstMount)
    : QWidget(parent)
    , m_router(&router)
    , m_registry(std::move(registry))
    , m_root(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("routerView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_root);
    connect(&router, &Router::changed, this, &RouterView::sync);
    if (firstMount == FirstMount::staged) {
        m_staging = true;
        QTimer::singleShot(0, this, &RouterView::syncNextStage);
        return;
    }
    sync();
}

RouterView::~RouterView()
{}

QWidget *RouterView::currentPage() const
{
    const std::vector<Mounted> *stack = &m_mounted;
    const Mounted *top = nullptr;
    while (!stack->empty()) {
        top = &stack->back();
        stack = &top->children;
    }
    return top ? top->widget.data() : nullptr;
}

void RouterView::sync()
{
    if (m_router)
        syncStack(m_root, m_mounted, m_router->stack());
}

void RouterView::syncNextStage()
{
    m_stageDeferred = false;
    for (auto &[host, widget] : std::exchange(m_madeThisStage, {})) {
        if (widget)
            host->addWidget(widget);
    }
    sync();
    if (m_stageDeferred)
        QTimer::singleShot(0, this, &RouterView::syncNextStage);
    else
        m_staging = false;
}

void RouterView::syncStack(QStackedWidget *host, std::vector<Mounted> &mounted,
                           const std::vector<RouterPage> &pages)
{
    size_t kept = 0;
    while (kept < mounted.size() && kept < pages.size() &&
           mounted[kept].identity == pages[kept].identity && mounted[kept].widget) {
        ++kept;
    }
    for (size_t i = mounted.size(); i > kept; --i)
        unmount(host, mounted[i - 1].widget);
    mounted.resize(kept);
    for (size_t i = 0; i < kept; ++i) {
        if (mounted[i].content)
            syncStack(mounted[i].content, mounted[i].children, pages[i].pages);
    }
    for (size_t i = kept; i < pages.size(); ++i)
        mounted.push_back(mount(host, pages[i]));
    if (!mounted.empty() && host->indexOf(mounted.back().widget) >= 0)
        host->setCurrentWidget(mounted.back().widget);
}

RouterView::Mounted RouterView::mount(QStackedWidget *host, const RouterPage &page)
{
    Mounted mounted;
    mounted.identity = page.identity;
    if (!page.isShell()) {
        mounted.widget = m_registry.createPage(page, *m_router, host);
        if (m_staging) {
            // Under its stack at once, hidden: a widget that moves after its first polish is
            // polished again.
            if (mounted.widget->parentWidget() != host)
                mounted.widget->setParent(host);
            m_madeThisStage.emplace_back(host, mounted.widget);
            m_stageDeferred = true;
        } else {
            host->addWidget(mounted.widget);
        }
        return mounted;
    }
    mounted.content = new QStackedWidget;
    mounted.content->setObjectName(QStringLiteral("shellContent"));
    mounted.widget = m_registry.createShell(page, *m_router, mounted.content);
    // The shell joins the view before its pages are made: moving a built page to a new
    // parent re-applies the style sheet to every widget in it.
    host->addWidget(mounted.widget);
    if (m_staging && !page.pages.empty())
        m_stageDeferred = true;
    else
        syncStack(mounted.content, mounted.children, page.pages);
    return mounted;
}

} // namespace kelvra

#include "moc_router_view.cpp"
