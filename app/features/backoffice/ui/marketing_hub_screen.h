#pragma once
// The marketing hub: "Loyalty", "Discounts" and "Gift cards" under tabs, in that order; opens on
// the first shown. A tab is there only when its page is built: the area that builds one
// registers the page's screen (ScreenRegistry::addScreen) and names it, and the hub, among its
// module's built screens; the hub then takes the page from the registry.

#include "features/backoffice/ui/embedded_page_factory.h"
#include "ui_common/line_icon.h"
#include "ui_common/router/built_screens.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

namespace kelvra {

class HubTabs;

struct MarketingHubTab {
    QString title;
    QString screen; // the route table's name of the page
    LineIcon icon;
};

// Every tab the hub can hold, in its order.
const QList<MarketingHubTab> &marketingHubTabs();

class MarketingHubScreen : public QWidget {
    Q_OBJECT
public:
    MarketingHubScreen(const EmbeddedPageFactory &makePage, const BuiltScreens &built,
                       QWidget *parent = nullptr);

    HubTabs *tabs() const { return m_tabs; }

private:
    HubTabs *m_tabs;
};

} // namespace kelvra
