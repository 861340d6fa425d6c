#include "features/shell/ui/account_menu_button.h"

#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/session_context.h"
#include "ui_common/shell/account_menu_text.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

AccountMenuButton::AccountMenuButton(ProviderContainer &container, AccountMenuButtonOptions options,
                                     QWidget *parent)
    : AccountButton(parent)
    , m_container(container)
    , m_customAvatar(std::move(options.customAvatar))
    , m_radius(std::max(1, options.avatarRadius))
{
    setObjectName(u"accountMenuButton"_s);
    const QString tip = options.tooltip.isEmpty() ? u"Account & settings"_s : options.tooltip;
    setToolTip(tip);
    setAccessibleName(tip);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    m_controller = new AccountMenuController(container, this, std::move(options.menu));
    connect(this, &QToolButton::clicked, this, [this] { openMenu(); });
    m_subscription = m_container.listenSelect(
        sessionContextProvider, [](const AuthState &state) { return avatarLetter(state); },
        [this](const QString *, const QString &letter) {
            m_letter = letter;
            update();
        });
    m_letter = avatarLetter(m_container.read(sessionContextProvider));
}

AccountMenuButton::~AccountMenuButton()
{
    m_subscription.close();
}

AccountMenu *AccountMenuButton::openMenu()
{
    return m_controller->openMenu(this);
}

QSize AccountMenuButton::sizeHint() const
{
    return QSize(2 * m_radius + 8, 2 * m_radius + 8);
}

void AccountMenuButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(QPointF(width() / 2.0 - m_radius, height() / 2.0 - m_radius),
                        QSizeF(2.0 * m_radius, 2.0 * m_radius));
    if (!m_customAvatar.isNull()) {
        QPainterPath clip;
        clip.addEllipse(circle);
        painter.setClipPath(clip);
        painter.drawPixmap(circle.toRect(), m_customAvatar);
        return;
    }
    const ColorScheme &colors = appliedTheme().colors();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.primaryContainer);
    painter.drawEllipse(circle);
    QFont font = appliedTheme().font(TextStyleRole::titleMedium);
    font.setPixelSize(std::max(1, qRound(m_radius * 0.7)));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colors.onPrimaryContainer);
    painter.drawText(circle, Qt::AlignCenter, m_letter);
}

} // namespace kelvra

#include "moc_account_menu_button.cpp"
