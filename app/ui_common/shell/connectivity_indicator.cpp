#include "ui_common/shell/connectivity_indicator.h"

#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "services/connectivity_service.h"
#include "services/sync/sync_status.h"
#include "ui_common/plain_label.h"
#include "ui_common/shell/chrome.h"
#include "ui_common/shell/sync_view_style.h"
#include "ui_common/snack_bar.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kIndicatorIconSize = 16;

} // namespace

ConnectivityIndicator::ConnectivityIndicator(ProviderContainer &container, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
{
    setObjectName(u"connectivityIndicator"_s);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setToolTip(u"Tap for sync status, long press to switch forced offline mode"_s);
    setStyleSheet(
        u"#connectivityIndicator { border: 1px solid palette(mid); border-radius: 14px; }"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(6);
    m_icon = new QLabel(this);
    m_icon->setObjectName(u"connectivityIcon"_s);
    m_label = plainLabel(QString(), this);
    m_label->setObjectName(u"connectivityLabel"_s);
    m_badge = plainLabel(QString(), this);
    m_badge->setObjectName(u"connectivityBadge"_s);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setMinimumWidth(18);
    m_badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_badge->setStyleSheet(u"QLabel { background: %1; color: white; border-radius: 9px; "
                           "padding: 0 5px; font-weight: 600; }"_s.arg(sync_view::kOffline.name()));
    row->addWidget(m_icon);
    row->addWidget(m_label);
    row->addWidget(m_badge);

    m_pressTimer = container.read(clockProvider)->createTimer();

    const auto changed = [this](const auto *, const auto &) { refresh(); };
    m_statusSubscription = m_container.listen(connectivityStatusProvider, changed);
    m_syncSubscription = m_container.listen(syncStatusProvider, changed);
    m_pendingSubscription = m_container.listen(pendingSyncCountProvider, changed);
    m_forcedSubscription = m_container.listen(forcedOfflineModeProvider, changed);
    refresh();
}

ConnectivityIndicator::~ConnectivityIndicator()
{
    m_statusSubscription.close();
    m_syncSubscription.close();
    m_pendingSubscription.close();
    m_forcedSubscription.close();
}

QString ConnectivityIndicator::labelText() const
{
    return m_label->isHidden() ? QString() : m_label->text();
}

QString ConnectivityIndicator::badgeText() const
{
    return m_badge->isHidden() ? QString() : m_badge->text();
}

void ConnectivityIndicator::refresh()
{
    const AsyncValue<ConnectivityStatus> status = m_container.read(connectivityStatusProvider);
    const bool forced = m_container.read(forcedOfflineModeProvider);
    const SyncStatus sync = m_container.read(syncStatusProvider);
    const AsyncValue<std::int64_t> pending = m_container.read(pendingSyncCountProvider);

    const ConnectivityStatus *current = status.valueOrNull();
    m_online = !forced && current && *current == ConnectivityStatus::online;

    if (status.hasError()) {
        m_look = Look::failed;
    } else if (!current) {
        m_look = Look::waiting;
    } else if (sync.state() == SyncState::syncing) {
        m_look = Look::syncing;
    } else if (m_online) {
        m_look = Look::online;
    } else {
        m_look = forced ? Look::forcedOffline : Look::offline;
    }

    const bool decided = m_look != Look::waiting && m_look != Look::failed;
    switch (m_look) {
    case Look::waiting:
        sync_view::setIcon(m_icon, LineIcon::sync, sync_view::kIdle, kIndicatorIconSize);
        break;
    case Look::failed:
        sync_view::setIcon(m_icon, LineIcon::error, sync_view::kError, kIndicatorIconSize);
        break;
    case Look::syncing:
        sync_view::setIcon(m_icon, LineIcon::sync, sync_view::kSyncing, kIndicatorIconSize);
        break;
    case Look::online:
        sync_view::setIcon(m_icon, LineIcon::cloudDone, sync_view::kOnline, kIndicatorIconSize);
        break;
    case Look::forcedOffline:
        sync_view::setIcon(m_icon, LineIcon::cloudOff, sync_view::kForcedOffline,
                           kIndicatorIconSize);
        break;
    case Look::offline:
        sync_view::setIcon(m_icon, LineIcon::cloudOff, sync_view::kOffline, kIndicatorIconSize);
        break;
    }

    m_label->setHidden(!decided);
    m_badge->setHidden(true);
    if (!decided)
        return;
    if (m_online)
        sync_view::setColoredText(m_label, u"Online"_s, sync_view::kOnline);
    else if (forced)
        sync_view::setColoredText(m_label, u"Forced Offline"_s, sync_view::kForcedOffline);
    else
        sync_view::setColoredText(m_label, u"Offline"_s, sync_view::kOffline);
    // A count still loading or failed shows no badge.
    if (pending.hasValue() && !pending.hasError() && !pending.isLoading() &&
        *pending.valueOrNull() > 0) {
        m_badge->setText(QString::number(*pending.valueOrNull()));
        m_badge->setHidden(false);
    }
    setAccessibleName(m_label->text());
}

void ConnectivityIndicator::tap()
{
    chrome::openSyncStatus(m_container, m_online, window());
}

void ConnectivityIndicator::longPress()
{
    const bool forced = !m_container.read(forcedOfflineModeProvider);
    sync_view::setForcedOffline(m_container, forced);
    SnackBarOptions options;
    options.duration = std::chrono::seconds(2);
    options.clock = m_container.read(clockProvider);
    SnackBar *bar = SnackBar::show(this,
                                   forced ? u"Forced offline mode enabled (long press to disable)"_s
                                          : u"Forced offline mode disabled"_s,
                                   options);
    const QColor tint = forced ? sync_view::kForcedOffline : sync_view::kOnline;
    bar->setStyleSheet(u"background: %1; color: white;"_s.arg(tint.name()));
}

void ConnectivityIndicator::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    m_pressFired = false;
    m_pressTimer->start(std::chrono::milliseconds(kLongPressMs), false, [this] {
        m_pressFired = true;
        longPress();
    });
    event->accept();
}

void ConnectivityIndicator::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    const bool wasActive = m_pressTimer->isActive();
    m_pressTimer->stop();
    event->accept();
    if (wasActive && !m_pressFired && rect().contains(event->position().toPoint()))
        tap();
}

void ConnectivityIndicator::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        tap();
        return;
    }
    QFrame::keyPressEvent(event);
}

void ConnectivityIndicator::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    longPress();
}

} // namespace kelvra

#include "moc_connectivity_indicator.cpp"
