#pragma once
// The bell of the back-office shell: shows the unread count (a badge, "99+" from 100) and
// opens the inbox.

#include "foundation/state/subscription.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QToolButton>

namespace kelvra {

class ProviderContainer;
class Router;

class NotificationBellButton : public QToolButton {
    Q_OBJECT
public:
    NotificationBellButton(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~NotificationBellButton() override;

    int count() const { return m_count; }
    // Empty at 0.
    QString badgeText() const;
    bool isRinging() const { return m_count > 0; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setCount(int count);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    Subscription m_subscription;
    int m_count = -1;
};

} // namespace kelvra
