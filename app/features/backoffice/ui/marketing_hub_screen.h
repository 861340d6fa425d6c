#pragma once
// The marketing hub: loyalty, discount codes and gift cards under tabs; opens on the first.

#include "features/backoffice/ui/embedded_page_factory.h"

#include <QtWidgets/QWidget>

namespace kelvra {

class HubTabs;

class MarketingHubScreen : public QWidget {
    Q_OBJECT
public:
    explicit MarketingHubScreen(const EmbeddedPageFactory &makePage, QWidget *parent = nullptr);

    HubTabs *tabs() const { return m_tabs; }

private:
    HubTabs *m_tabs;
};

} // namespace kelvra
