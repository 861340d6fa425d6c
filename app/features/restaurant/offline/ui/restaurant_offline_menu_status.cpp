#include "features/restaurant/offline/ui/restaurant_offline_menu_status.h"

#include "features/restaurant/offline/state/restaurant_offline_views_model.h"
#include "features/restaurant/offline/ui/restaurant_offline_sales_panel.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/plain_label.h"
#include "ui_common/shell/sync_view_style.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kRestaurantOfflineMenuIconSize = 20;

// Owns the panels opened from one account button, so none outlives it unseen.
class RestaurantOfflineMenuPanels : public QObject {
public:
    explicit RestaurantOfflineMenuPanels(QObject *parent)
        : QObject(parent)
    {}
    TaskScope tasks;
};

} // namespace

RestaurantOfflineSalesMenuStatus::RestaurantOfflineSalesMenuStatus(ProviderContainer &container,
                                                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_themeRedraw(this, [this] { present(); })
{
    setObjectName(u"restaurantOfflineMenuStatus"_s);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    m_icon = new QLabel(this);
    m_icon->setObjectName(u"restaurantOfflineMenuIcon"_s);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title = plainLabel(restaurant_offline_views::menuTitle(), this);
    m_title->setObjectName(u"restaurantOfflineMenuTitle"_s);
    m_title->setProperty("textStyle", u"bodyMedium"_s);
    texts->addWidget(m_title);
    m_subtitle = plainLabel(QString(), this);
    m_subtitle->setObjectName(u"restaurantOfflineMenuSubtitle"_s);
    m_subtitle->setProperty("textStyle", u"bodySmall"_s);
    m_subtitle->setProperty("muted", true);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    // Presses go on to the menu, which takes them as the choice of this row.
    for (QLabel *label : {m_icon, m_title, m_subtitle})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_views = m_container.listen(
        restaurantOfflineViewsProvider,
        [this](const RestaurantOfflineViews *, const RestaurantOfflineViews &) { present(); });
    present();
}

RestaurantOfflineSalesMenuStatus::~RestaurantOfflineSalesMenuStatus()
{
    m_views.close();
}

QString RestaurantOfflineSalesMenuStatus::title() const
{
    return m_title->text();
}

QString RestaurantOfflineSalesMenuStatus::subtitle() const
{
    return m_subtitle->text();
}

void RestaurantOfflineSalesMenuStatus::paintEvent(QPaintEvent *)
{
    if (!underMouse())
        return;
    // The menu draws no highlight under a widget row: the row draws its own.
    QColor hover = appliedTheme().colors().onSurface;
    hover.setAlpha(20);
    QPainter painter(this);
    painter.fillRect(rect(), hover);
}

void RestaurantOfflineSalesMenuStatus::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_themeRedraw.changed(event);
}

void RestaurantOfflineSalesMenuStatus::present()
{
    m_themeRedraw.drawn();
    const RestaurantOfflineViews views = currentRestaurantOfflineViews(m_container);
    const ColorScheme &colors = appliedTheme().colors();
    m_warning = restaurant_offline_views::menuShowsWarning(views);
    sync_view::setIcon(m_icon, m_warning ? LineIcon::warning : LineIcon::offlinePin,
                       m_warning ? colors.error : colors.onSurfaceVariant,
                       kRestaurantOfflineMenuIconSize);
    const QString subtitle = restaurant_offline_views::menuSubtitle(views);
    m_subtitle->setText(subtitle);
    announceRestaurantOfflineChange(this, m_title->text() + u", "_s + subtitle);
}

void addRestaurantOfflineMenuEntry(AccountMenuOptions &options, ProviderContainer &container,
                                   QWidget *owner)
{
    auto *panels = new RestaurantOfflineMenuPanels(owner);
    const QString value = QString::fromLatin1(restaurant_offline_views::kMenuValue);
    AccountMenuItem item;
    item.value = value;
    item.label = restaurant_offline_views::menuTitle();
    item.widget = [&container](QWidget *parent) -> QWidget * {
        return new RestaurantOfflineSalesMenuStatus(container, parent);
    };
    options.extraItems.prepend(std::move(item));
    QPointer<QWidget> anchor(owner);
    QPointer<RestaurantOfflineMenuPanels> guard(panels);
    options.onExtraSelected = [anchor, guard, value, &container,
                               others = std::move(options.onExtraSelected)](const QString &chosen) {
        if (chosen != value) {
            if (others)
                others(chosen);
            return;
        }
        if (anchor && guard)
            guard->tasks.start(showRestaurantOfflineSalesPanel(anchor, container),
                               u"[RestaurantOfflineMenu] panel"_s);
    };
}

} // namespace kelvra

#include "moc_restaurant_offline_menu_status.cpp"
