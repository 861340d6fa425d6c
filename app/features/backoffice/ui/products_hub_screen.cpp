#include "features/backoffice/ui/products_hub_screen.h"

#include "features/backoffice/ui/hub_tabs.h"
#include "features/backoffice/ui/top_movers_screen.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

ProductsHubScreen::ProductsHubScreen(ProviderContainer &container, Router &router,
                                     const EmbeddedPageFactory &makePage, const BuiltScreens &built,
                                     int initialTab, std::optional<QDateTime> start,
                                     std::optional<QDateTime> end, QWidget *parent)
    : QWidget(parent)
    , m_tabs(new HubTabs(this))
    , m_tab(initialTab)
    , m_start(std::move(start))
    , m_end(std::move(end))
{
    setObjectName(u"productsHubScreen"_s);
    const QColor color = appliedTheme().colors().onSurfaceVariant;
    const auto add = [&](const QString &screen, const QString &label, HubTabs::PageMaker maker,
                         const QIcon &icon) {
        if (!built.contains(screen)) {
            m_shownIndex.append(-1);
            return;
        }
        m_shownIndex.append(m_tabs->count());
        m_tabs->addTab(label, std::move(maker), icon);
    };
    add(
        u"ProductsAdminScreen"_s, u"Products"_s,
        [makePage]() -> QWidget * {
            return makePage ? makePage(u"ProductsAdminScreen"_s, {}) : nullptr;
        },
        lineIcon(LineIcon::productBox, color));
    add(
        u"CollectionsAdminScreen"_s, u"Collections"_s,
        [makePage]() -> QWidget * {
            return makePage ? makePage(u"CollectionsAdminScreen"_s, {}) : nullptr;
        },
        lineIcon(LineIcon::collections, color));
    ProviderContainer *containerPtr = &container;
    Router *routerPtr = &router;
    add(
        u"TopMoversScreen"_s, u"Top movers"_s,
        [this, containerPtr, routerPtr]() -> QWidget * {
            m_topMovers = new TopMoversScreen(*containerPtr, *routerPtr, m_start, m_end);
            return m_topMovers;
        },
        lineIcon(LineIcon::trendingUp, color));
    m_tabs->start(shownIndex(initialTab));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tabs);
}

int ProductsHubScreen::shownIndex(int tab) const
{
    return tab >= 0 && tab < m_shownIndex.size() ? std::max(0, m_shownIndex[tab]) : 0;
}

void ProductsHubScreen::setArguments(int tab, std::optional<QDateTime> start,
                                     std::optional<QDateTime> end)
{
    m_start = std::move(start);
    m_end = std::move(end);
    if (m_topMovers)
        m_topMovers->setPeriodArguments(m_start, m_end);
    if (tab != m_tab) {
        m_tab = tab;
        m_tabs->setCurrentIndex(shownIndex(tab));
    }
}

} // namespace kelvra

#include "moc_products_hub_screen.cpp"
