#pragma once
// One row of the inbox: icon (with a dot while unread), title, up to two lines of subtitle
// and the notification's age. Pressing it (mouse, Enter or Space) emits `tapped`.

#include "data/models/app_notification_model.h"
#include "features/notifications/state/notification_text.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QFrame>

#include <optional>

class QLabel;

namespace kelvra {

class NotificationTile : public QFrame {
    Q_OBJECT
public:
    NotificationTile(AppNotification notification, const QDateTime &now, QWidget *parent = nullptr);

    const AppNotification &notification() const { return m_notification; }
    NotificationIconKind iconKind() const { return m_iconKind; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; } // null without a subtitle
    QLabel *timeLabel() const { return m_time; }
    bool showsUnreadMark() const { return m_notification.isUnread(); }

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void elideSubtitle();

    AppNotification m_notification;
    NotificationIconKind m_iconKind;
    std::optional<QString> m_subtitleText;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_time = nullptr;
};

} // namespace kelvra
