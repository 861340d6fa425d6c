#pragma once
// The full-width bar above the selling screen's content while the till is offline: sales go
// on and are sent later; the pending count as a badge. Hidden while online.

#include "foundation/state/subscription.h"

#include <QtWidgets/QFrame>

class QLabel;

namespace kelvra {

class ProviderContainer;

class OfflineModeBanner : public QFrame {
    Q_OBJECT
public:
    explicit OfflineModeBanner(ProviderContainer &container, QWidget *parent = nullptr);
    ~OfflineModeBanner() override;

    QString text() const;
    // "3 pending"; empty when there is no badge.
    QString badgeText() const;

private:
    void refresh();

    ProviderContainer &m_container;
    QLabel *m_text = nullptr;
    QLabel *m_badge = nullptr;
    Subscription m_offlineSubscription;
    Subscription m_pendingSubscription;
};

} // namespace kelvra
