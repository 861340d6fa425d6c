#include "features/shell/ui/notification_bell_button.h"

#include "features/notifications/state/notification_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kBellIconSize = 24;

} // namespace

NotificationBellButton::NotificationBellButton(ProviderContainer &container, Router &router,
                                               QWidget *parent)
    : QToolButton(parent)
    , m_container(container)
    , m_router(&router)
{
    setObjectName(u"notificationBellButton"_s);
    setToolTip(u"Notifications"_s);
    setAccessibleName(u"Notifications"_s);
    setAutoRaise(true);
    setIconSize(QSize(kBellIconSize, kBellIconSize));
    connect(this, &QToolButton::clicked, this, [this] {
        if (m_router)
            m_router->go(u"/backoffice/notifications"_s);
    });
    m_subscription = m_container.listen(
        unreadCountProvider,
        [this](const AsyncValue<int> *, const AsyncValue<int> &next) {
            setCount(unreadCountOf(next));
        },
        true);
    if (m_count < 0)
        setCount(unreadCountOf(m_container.read(unreadCountProvider)));
}

NotificationBellButton::~NotificationBellButton()
{
    m_subscription.close();
}

QString NotificationBellButton::badgeText() const
{
    if (m_count <= 0)
        return {};
    return m_count >= 100 ? u"99+"_s : QString::number(m_count);
}

QSize NotificationBellButton::sizeHint() const
{
    return QSize(kBellIconSize + 20, kBellIconSize + 16);
}

void NotificationBellButton::setCount(int count)
{
    if (count == m_count)
        return;
    const bool ringingChanged = (count > 0) != (m_count > 0) || m_count < 0;
    m_count = count;
    if (ringingChanged) {
        const ColorScheme &colors = appliedTheme().colors();
        setIcon(lineIcon(isRinging() ? LineIcon::bellActive : LineIcon::bell, colors.onSurface));
    }
    update();
}

void NotificationBellButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    const QString text = badgeText();
    if (text.isEmpty())
        return;
    const ColorScheme &colors = appliedTheme().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = appliedTheme().font(TextStyleRole::labelSmall);
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    const qreal height = 16;
    const qreal width = std::max<qreal>(height, textWidth + 8);
    // The icon is centred; the badge sits on its top right corner.
    const QPointF iconTopRight((this->width() + kBellIconSize) / 2.0,
                               (this->height() - kBellIconSize) / 2.0);
    const QRectF badge(iconTopRight.x() - width / 2 - 2, iconTopRight.y() - 4, width, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.error);
    painter.drawRoundedRect(badge, height / 2, height / 2);
    painter.setPen(colors.onError);
    painter.drawText(badge, Qt::AlignCenter, text);
}

} // namespace kelvra

#include "moc_notification_bell_button.cpp"
