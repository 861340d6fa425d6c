#include "features/notifications/ui/notification_tile.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kIconBox = 40;
constexpr int kSubtitleLines = 2;

LineIcon lineIconFor(NotificationIconKind kind)
{
    switch (kind) {
    case NotificationIconKind::receipt:
        return LineIcon::longReceipt;
    case NotificationIconKind::warehouse:
        return LineIcon::warehouse;
    case NotificationIconKind::payments:
        return LineIcon::payments;
    case NotificationIconKind::bell:
        break;
    }
    return LineIcon::bell;
}

// The kind's icon in a tinted circle, with the unread dot at its top right.
class TileIcon : public QWidget {
public:
    TileIcon(NotificationIconKind kind, bool unread, QWidget *parent)
        : QWidget(parent)
        , m_icon(lineIconFor(kind))
        , m_unread(unread)
    {
        setFixedSize(kIconBox, kIconBox);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorScheme &colors = appliedTheme().colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.primaryContainer);
        painter.drawEllipse(rect());
        paintLineIcon(painter, QRectF(10, 10, 20, 20), m_icon, colors.onPrimaryContainer);
        if (m_unread) {
            painter.setPen(QPen(colors.surface, 2));
            painter.setBrush(colors.error);
            painter.drawEllipse(QRectF(kIconBox - 12, 1, 10, 10));
        }
    }

private:
    LineIcon m_icon;
    bool m_unread;
};

} // namespace

NotificationTile::NotificationTile(AppNotification notification, const QDateTime &now,
                                   QWidget *parent)
    : QFrame(parent)
    , m_notification(std::move(notification))
    , m_iconKind(notificationIconKind(m_notification.type()))
    , m_subtitleText(notificationSubtitle(m_notification))
{
    setObjectName(u"notificationTile"_s);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);
    row->addWidget(new TileIcon(m_iconKind, m_notification.isUnread(), this), 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = plainLabel(notificationTitle(m_notification), this);
    m_title->setObjectName(u"notificationTitle"_s);
    QFont titleFont = appliedTheme().font(TextStyleRole::titleSmall);
    titleFont.setWeight(m_notification.isUnread() ? QFont::Bold : QFont::Medium);
    m_title->setFont(titleFont);
    texts->addWidget(m_title);
    if (m_subtitleText) {
        m_subtitle = plainLabel(*m_subtitleText, this);
        m_subtitle->setObjectName(u"notificationSubtitle"_s);
        m_subtitle->setProperty("textStyle", u"bodySmall"_s);
        m_subtitle->setProperty("muted", true);
        m_subtitle->setMinimumWidth(40);
        m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(m_subtitle);
    }
    row->addLayout(texts, 1);

    m_time = plainLabel(notificationTimeText(m_notification.createdAt(), now), this);
    m_time->setObjectName(u"notificationTime"_s);
    m_time->setProperty("textStyle", u"labelSmall"_s);
    m_time->setProperty("muted", true);
    m_time->setVisible(!m_time->text().isEmpty());
    row->addWidget(m_time, 0, Qt::AlignTop);
}

void NotificationTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT tapped();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void NotificationTile::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        Q_EMIT tapped();
        return;
    }
    QFrame::keyPressEvent(event);
}

void NotificationTile::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    elideSubtitle();
}

void NotificationTile::elideSubtitle()
{
    if (!m_subtitle || !m_subtitleText)
        return;
    // Before its first layout the label has no width to cut to.
    m_subtitle->setText(m_subtitle->width() <= 0 ? *m_subtitleText
                                                 : elidedLines(*m_subtitleText, m_subtitle->font(),
                                                               m_subtitle->width(), kSubtitleLines)
                                                       .join(u'\n'));
}

} // namespace kelvra

#include "moc_notification_tile.cpp"
