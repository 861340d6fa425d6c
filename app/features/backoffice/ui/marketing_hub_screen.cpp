#include "features/backoffice/ui/marketing_hub_screen.h"

#include "features/backoffice/ui/hub_tabs.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

MarketingHubScreen::MarketingHubScreen(const EmbeddedPageFactory &makePage, QWidget *parent)
    : QWidget(parent)
    , m_tabs(new HubTabs(this))
{
    setObjectName(u"marketingHubScreen"_s);
    const QColor color = appliedTheme().colors().onSurfaceVariant;
    auto page = [makePage](const QString &screen) {
        return
            [makePage, screen]() -> QWidget * { return makePage ? makePage(screen, {}) : nullptr; };
    };
    m_tabs->addTab(u"Loyalty"_s, page(u"LoyaltyManagementScreen"_s),
                   lineIcon(LineIcon::premium, color));
    m_tabs->addTab(u"Discounts"_s, page(u"DiscountCodesManagementScreen"_s),
                   lineIcon(LineIcon::offer, color));
    m_tabs->addTab(u"Gift cards"_s, page(u"GiftCardsManagementScreen"_s),
                   lineIcon(LineIcon::giftCard, color));
    m_tabs->start(0);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tabs);
}

} // namespace kelvra

#include "moc_marketing_hub_screen.cpp"
