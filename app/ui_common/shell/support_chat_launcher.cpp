#include "ui_common/shell/support_chat_launcher.h"

#include "foundation/config/env_config_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/line_icon.h"
#include "ui_common/shell/support_chat_button_location.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <exception>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra {
namespace {

constexpr int kLauncherIconSize = 18;
constexpr int kLauncherGap = 6;
constexpr int kPadding = 12;
constexpr qreal kLauncherRadius = 10;
constexpr int kShadow = 4; // room below the tab for the elevation shadow

QFont tabFont()
{
    QFont font = appliedTheme().font(TextStyleRole::labelLarge);
    font.setWeight(QFont::DemiBold);
    return font;
}

QPainterPath leftRounded(const QRectF &r)
{
    QPainterPath path;
    path.moveTo(r.right(), r.top());
    path.lineTo(r.left() + kLauncherRadius, r.top());
    path.arcTo(QRectF(r.left(), r.top(), 2 * kLauncherRadius, 2 * kLauncherRadius), 90, 90);
    path.lineTo(r.left(), r.bottom() - kLauncherRadius);
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * kLauncherRadius, 2 * kLauncherRadius,
                      2 * kLauncherRadius),
               180, 90);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    return path;
}

} // namespace

SupportChatLauncher::SupportChatLauncher(ProviderContainer &container, QWidget *parent)
    : QAbstractButton(parent)
    , m_container(container)
    , m_number(container.read(envConfigProvider).supportWhatsAppNumber)
{
    setObjectName(u"support-chat-launcher"_s);
    setText(u"Support"_s);
    setToolTip(u"Message Kelvra Support on WhatsApp: "_s + m_number);
    setAccessibleName(u"Support"_s);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] { openWhatsApp(); });
}

SupportChatLauncher::~SupportChatLauncher()
{
    if (m_page)
        m_page->removeEventFilter(this);
}

bool SupportChatLauncher::openWhatsApp()
{
    const QPointer<SupportChatLauncher> self(this);
    const QUrl uri = m_container.read(envConfigProvider).supportWhatsAppUri();
    const ExternalUrlOpener open = m_container.read(externalUrlOpenerProvider);
    bool launched = false;
    try {
        launched = open && open(uri);
    } catch (const std::exception &) {
        launched = false; // the platform could not start a handler
    }
    if (launched || !self)
        return launched;
    SnackBarOptions options;
    options.duration = 4s;
    options.clock = m_container.read(clockProvider);
    SnackBar::show(this,
                   u"Could not open WhatsApp. Check your browser or WhatsApp installation, then "
                   u"message Kelvra Support at "_s +
                       m_number + u"."_s,
                   std::move(options));
    return false;
}

void SupportChatLauncher::attachTo(QWidget *page, int contentTop)
{
    if (m_page)
        m_page->removeEventFilter(this);
    m_page = page;
    m_contentTop = contentTop;
    if (!page)
        return;
    setParent(page);
    page->installEventFilter(this);
    place();
    show();
    raise();
}

void SupportChatLauncher::place()
{
    if (!m_page)
        return;
    FloatingLayoutGeometry geometry;
    geometry.pageSize = m_page->size();
    geometry.launcherSize = QSizeF(kWidth, height());
    geometry.contentTop = m_contentTop;
    geometry.contentBottom = m_page->height();
    const QPointF at = SupportChatButtonLocation::getOffset(geometry);
    move(qRound(at.x()), qRound(at.y()));
}

bool SupportChatLauncher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::Resize)
        place();
    return QAbstractButton::eventFilter(watched, event);
}

QSize SupportChatLauncher::sizeHint() const
{
    const int textWidth = QFontMetrics(tabFont()).horizontalAdvance(text());
    return QSize(kWidth,
                 kPadding + kLauncherIconSize + kLauncherGap + textWidth + kPadding + kShadow);
}

void SupportChatLauncher::paintEvent(QPaintEvent *)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tab(0, 0, kWidth, height() - kShadow);

    // Elevation: a soft shadow below.
    painter.setPen(Qt::NoPen);
    for (int i = kShadow; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, 14));
        painter.drawPath(leftRounded(tab.translated(0, i)));
    }
    QColor fill = colors.primary;
    if (isDown())
        fill = fill.darker(115);
    else if (underMouse())
        fill = fill.lighter(108);
    painter.setBrush(fill);
    painter.drawPath(leftRounded(tab));

    // The row "icon, Support" turned a quarter turn clockwise: it reads top to bottom.
    painter.translate(tab.left() + tab.width(), tab.top());
    painter.rotate(90);
    const qreal rowHeight = tab.width();
    paintLineIcon(painter,
                  QRectF(kPadding, (rowHeight - kLauncherIconSize) / 2.0, kLauncherIconSize,
                         kLauncherIconSize),
                  LineIcon::chat, colors.onPrimary);
    painter.setFont(tabFont());
    painter.setPen(colors.onPrimary);
    painter.drawText(
        QRectF(kPadding + kLauncherIconSize + kLauncherGap, 0, tab.height(), rowHeight),
        Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace kelvra

#include "moc_support_chat_launcher.cpp"
