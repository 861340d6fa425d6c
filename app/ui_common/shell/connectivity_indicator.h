#pragma once
// The connectivity chip of the selling screen's top bar: connection and replay at a glance,
// the pending count as a badge. A tap (click, Enter) opens the sync status; a long press
// (or a right click) flips the forced offline switch.

#include "foundation/state/subscription.h"

#include <QtWidgets/QFrame>

#include <memory>

class QLabel;

namespace kelvra {

class ClockTimer;
class ProviderContainer;

class ConnectivityIndicator : public QFrame {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;

    enum class Look { waiting, failed, syncing, online, forcedOffline, offline };

    explicit ConnectivityIndicator(ProviderContainer &container, QWidget *parent = nullptr);
    ~ConnectivityIndicator() override;

    Look look() const { return m_look; }
    // "Online", "Forced Offline", "Offline"; empty while waiting or failed.
    QString labelText() const;
    // The pending count; empty when there is no badge.
    QString badgeText() const;
    // Online as the chip shows it: the switch off and the status online.
    bool isOnline() const { return m_online; }

    void tap();
    void longPress();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void refresh();

    ProviderContainer &m_container;
    QLabel *m_icon = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_badge = nullptr;
    Subscription m_statusSubscription;
    Subscription m_syncSubscription;
    Subscription m_pendingSubscription;
    Subscription m_forcedSubscription;
    std::unique_ptr<ClockTimer> m_pressTimer;
    bool m_pressFired = false;
    Look m_look = Look::waiting;
    bool m_online = false;
};

} // namespace kelvra
