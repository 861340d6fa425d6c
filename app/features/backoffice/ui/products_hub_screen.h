#pragma once
// The products hub: the catalogue, its collections and the top movers under tabs, each only
// once its page is built. Opens on the tab it is given (by its place among all three: 0
// catalogue, 1 collections, 2 top movers), or on the first when that one is not built; new
// arguments while shown move to their tab and hand the dates on.

#include "features/backoffice/ui/embedded_page_factory.h"
#include "ui_common/router/built_screens.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

#include <optional>

namespace kelvra {

class HubTabs;
class ProviderContainer;
class Router;
class TopMoversScreen;

class ProductsHubScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTopMoversTab = 2;

    ProductsHubScreen(ProviderContainer &container, Router &router,
                      const EmbeddedPageFactory &makePage, const BuiltScreens &built,
                      int initialTab, std::optional<QDateTime> start = std::nullopt,
                      std::optional<QDateTime> end = std::nullopt, QWidget *parent = nullptr);

    void setArguments(int tab, std::optional<QDateTime> start, std::optional<QDateTime> end);

    HubTabs *tabs() const { return m_tabs; }
    // Null until its tab has been shown.
    TopMoversScreen *topMovers() const { return m_topMovers; }

private:
    int shownIndex(int tab) const;

    HubTabs *m_tabs;
    QList<int> m_shownIndex; // by place among all tabs; -1 when not built
    TopMoversScreen *m_topMovers = nullptr;
    int m_tab;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
};

} // namespace kelvra
