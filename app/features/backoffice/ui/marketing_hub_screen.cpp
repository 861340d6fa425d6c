#include "features/backoffice/ui/marketing_hub_screen.h"

#include "features/backoffice/ui/hub_tabs.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

const QList<MarketingHubTab> &marketingHubTabs()
{
    static const QList<MarketingHubTab> tabs{
        {u"Loyalty"_s, u"LoyaltyManagementScreen"_s, LineIcon::premium},
        {u"Discounts"_s, u"DiscountCodesManagementScreen"_s, LineIcon::offer},
        {u"Gift cards"_s, u"GiftCardsManagementScreen"_s, LineIcon::giftCard},
    };
    return tabs;
}

MarketingHubScreen::MarketingHubScreen(const EmbeddedPageFactory &makePage,
                                       const BuiltScreens &built, QWidget *parent)
    : QWidget(parent)
    , m_tabs(new HubTabs(this))
{
    setObjectName(u"marketingHubScreen"_s);
    const QColor color = appliedTheme().colors().onSurfaceVariant;
    for (const MarketingHubTab &tab : marketingHubTabs()) {
        if (!built.contains(tab.screen))
            continue;
        m_tabs->addTab(
            tab.title,
            [makePage, screen = tab.screen]() -> QWidget * {
                return makePage ? makePage(screen, {}) : nullptr;
            },
            lineIcon(tab.icon, color));
    }
    m_tabs->start(0);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tabs);
}

} // namespace kelvra

#include "moc_marketing_hub_screen.cpp"
