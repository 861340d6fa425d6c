#include "features/restaurant/offline/ui/restaurant_offline_banner.h"

#include "features/restaurant/offline/state/restaurant_offline_views_model.h"
#include "features/restaurant/offline/ui/restaurant_offline_sales_panel.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/fitted_text.h"
#include "ui_common/shell/sync_view_style.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kRestaurantOfflineBannerIconSize = 20;

} // namespace

RestaurantOfflineBanner::RestaurantOfflineBanner(ProviderContainer &container, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_themeRedraw(this, [this] { present(); })
{
    setObjectName(u"restaurantOfflineBanner"_s);
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(12);
    m_icon = new QLabel(this);
    m_icon->setObjectName(u"restaurantOfflineBannerIcon"_s);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_text = new ElidedLabel(QString(), kTextLines, this);
    m_text->setObjectName(u"restaurantOfflineBannerText"_s);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QFont bold = m_text->font();
    bold.setWeight(QFont::DemiBold);
    m_text->setFont(bold);
    row->addWidget(m_text, 1);
    m_details = makeButton(ButtonKind::outlined, u"Details"_s, this);
    m_details->setObjectName(u"restaurantOfflineBannerDetails"_s);
    m_details->setAutoDefault(false);
    row->addWidget(m_details, 0, Qt::AlignVCenter);
    connect(m_details, &QPushButton::clicked, this, [this] {
        m_tasks.start(showRestaurantOfflineSalesPanel(this, m_container),
                      u"[RestaurantOfflineBanner] details"_s);
    });

    m_views = m_container.listen(
        restaurantOfflineViewsProvider,
        [this](const RestaurantOfflineViews *, const RestaurantOfflineViews &) { present(); });
    present();
}

RestaurantOfflineBanner::~RestaurantOfflineBanner()
{
    m_views.close();
}

QString RestaurantOfflineBanner::text() const
{
    return m_text->text();
}

void RestaurantOfflineBanner::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    m_themeRedraw.changed(event);
}

void RestaurantOfflineBanner::present()
{
    m_themeRedraw.drawn();
    const RestaurantOfflineViews views = currentRestaurantOfflineViews(m_container);
    const bool shown = restaurant_offline_views::bannerShown(views);
    setHidden(!shown);
    if (!shown)
        return;
    const ColorScheme &colors = appliedTheme().colors();
    m_error = restaurant_offline_views::bannerIsError(views);
    const QColor background = m_error ? colors.error : colors.secondaryContainer;
    const QColor foreground = m_error ? colors.onError : colors.onSecondaryContainer;
    setStyleSheet(u"#restaurantOfflineBanner { background: %1; }"
                  "#restaurantOfflineBanner QLabel { color: %2; }"
                  "#restaurantOfflineBanner QPushButton { color: %2; border: 1px solid %2;"
                  " background: transparent; padding: 6px 16px; border-radius: 8px; }"_s.arg(
                      background.name(), foreground.name()));
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, foreground);
    m_text->setPalette(palette);
    sync_view::setIcon(m_icon, LineIcon::cloudOff, foreground, kRestaurantOfflineBannerIconSize);

    const QString text = restaurant_offline_views::bannerText(views);
    m_text->setText(text);
    m_text->setToolTip(text);
    announceRestaurantOfflineChange(this, text);
}

} // namespace kelvra

#include "moc_restaurant_offline_banner.cpp"
