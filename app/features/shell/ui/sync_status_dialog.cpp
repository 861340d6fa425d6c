#include "features/shell/ui/sync_status_dialog.h"

#include "features/sync/state/sync_engine_provider.h"
#include "features/sync/state/sync_failed_items_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "services/connectivity_service.h"
#include "services/sync/sync_status.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/shell/sync_view_style.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QLabel *syncStatusRowLabel(const QString &text, QWidget *parent)
{
    auto *label = plainLabel(text, parent);
    label->setStyleSheet(u"font-weight: 600;"_s);
    return label;
}

} // namespace

SyncStatusDialog::SyncStatusDialog(ProviderContainer &container, bool online, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_online(online)
    , m_tasks(std::make_unique<TaskScope>())
{
    setObjectName(u"syncStatusDialog"_s);
    setWindowTitle(u"Sync Status"_s);
    setMinimumWidth(380);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    m_titleIcon = new QLabel(this);
    m_title = plainLabel(QString(), this);
    m_title->setObjectName(u"syncStatusTitle"_s);
    m_title->setProperty("textStyle", u"headlineSmall"_s);
    titleRow->addWidget(m_titleIcon);
    titleRow->addWidget(m_title, 1);
    layout->addLayout(titleRow);

    m_switchPanel = new QFrame(this);
    m_switchPanel->setObjectName(u"forceOfflinePanel"_s);
    auto *panel = new QHBoxLayout(m_switchPanel);
    panel->setContentsMargins(12, 8, 12, 8);
    auto *panelText = new QVBoxLayout;
    panelText->setSpacing(2);
    panelText->addWidget(syncStatusRowLabel(u"Force Offline Mode"_s, m_switchPanel));
    auto *hint = plainLabel(u"Test offline functionality"_s, m_switchPanel);
    hint->setProperty("textStyle", u"bodySmall"_s);
    panelText->addWidget(hint);
    panel->addLayout(panelText, 1);
    m_switch = new QCheckBox(m_switchPanel);
    m_switch->setObjectName(u"forceOfflineSwitch"_s);
    m_switch->setAccessibleName(u"Force Offline Mode"_s);
    panel->addWidget(m_switch);
    layout->addWidget(m_switchPanel);
    connect(m_switch, &QCheckBox::toggled, this, [this](bool forced) {
        if (forced != m_container.read(forcedOfflineModeProvider))
            sync_view::setForcedOffline(m_container, forced);
    });

    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(16);
    rows->setVerticalSpacing(8);
    const auto addRow = [this, rows](const QString &text, QLabel *&value) {
        const int row = rows->rowCount();
        QLabel *label = syncStatusRowLabel(text, this);
        value = plainLabel(QString(), this);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rows->addWidget(label, row, 0);
        rows->addWidget(value, row, 1);
        return label;
    };
    addRow(u"Connection"_s, m_connection);
    addRow(u"Sync Status"_s, m_syncStatus);
    addRow(u"Pending Items"_s, m_pending);
    m_failedLabel = addRow(u"Failed Items"_s, m_failed);
    m_lastSyncLabel = addRow(u"Last Sync"_s, m_lastSync);
    layout->addLayout(rows);

    m_errorBox = new QFrame(this);
    m_errorBox->setObjectName(u"syncErrorBox"_s);
    m_errorBox->setStyleSheet(u"#syncErrorBox { background: #FDECEA; border: 1px solid %1; "
                              "border-radius: 8px; }"_s.arg(sync_view::kError.name()));
    auto *errorRow = new QHBoxLayout(m_errorBox);
    errorRow->setContentsMargins(10, 8, 10, 8);
    errorRow->addWidget(sync_view::iconLabel(LineIcon::error, sync_view::kError, 18, m_errorBox));
    m_error = plainLabel(QString(), m_errorBox);
    m_error->setWordWrap(true);
    sync_view::setColoredText(m_error, QString(), sync_view::kError);
    errorRow->addWidget(m_error, 1);
    layout->addWidget(m_errorBox);

    auto *buttons = new QHBoxLayout;
    m_retryFailed = makeButton(ButtonKind::text, u"Retry Failed"_s, this);
    m_retryFailed->setObjectName(u"retryFailedButton"_s);
    connect(m_retryFailed, &QPushButton::clicked, this, [this] {
        const auto retry = m_container.read(retryFailedSyncProvider);
        m_tasks->start(retry(), u"SyncStatusDialog.retryFailed"_s);
    });
    buttons->addWidget(m_retryFailed);
    buttons->addStretch(1);
    m_close = makeButton(ButtonKind::text, u"Close"_s, this);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_close);
    if (m_online) {
        m_syncNow = new QPushButton(u"Sync Now"_s, this);
        m_syncNow->setObjectName(u"syncNowButton"_s);
        m_syncNow->setIcon(lineIcon(LineIcon::sync, palette().buttonText().color()));
        connect(m_syncNow, &QPushButton::clicked, this, [this] {
            const auto trigger = m_container.read(triggerSyncProvider);
            m_tasks->start(trigger(), u"SyncStatusDialog.syncNow"_s);
        });
        buttons->addWidget(m_syncNow);
    }
    layout->addLayout(buttons);

    const auto changed = [this](const auto *, const auto &) { refresh(); };
    m_syncSubscription = m_container.listen(syncStatusProvider, changed);
    m_pendingSubscription = m_container.listen(pendingSyncCountProvider, changed);
    m_failedSubscription = m_container.listen(failedSyncCountProvider, changed);
    m_forcedSubscription = m_container.listen(forcedOfflineModeProvider, changed);
    refresh();
}

SyncStatusDialog::~SyncStatusDialog()
{
    m_syncSubscription.close();
    m_pendingSubscription.close();
    m_failedSubscription.close();
    m_forcedSubscription.close();
    m_tasks->end();
}

const TaskScope &SyncStatusDialog::tasks() const
{
    return *m_tasks;
}

QString SyncStatusDialog::titleText() const
{
    return m_title->text();
}
QString SyncStatusDialog::connectionText() const
{
    return m_connection->text();
}
QString SyncStatusDialog::syncStatusText() const
{
    return m_syncStatus->text();
}
QString SyncStatusDialog::pendingText() const
{
    return m_pending->text();
}
QString SyncStatusDialog::failedText() const
{
    return m_failed->isHidden() ? QString() : m_failed->text();
}
QString SyncStatusDialog::lastSyncText() const
{
    return m_lastSync->isHidden() ? QString() : m_lastSync->text();
}
QString SyncStatusDialog::errorText() const
{
    return m_errorBox->isHidden() ? QString() : m_error->text();
}

void SyncStatusDialog::refresh()
{
    const bool forced = m_container.read(forcedOfflineModeProvider);
    const SyncStatus sync = m_container.read(syncStatusProvider);
    const AsyncValue<std::int64_t> pending = m_container.read(pendingSyncCountProvider);
    const AsyncValue<std::int64_t> failed = m_container.read(failedSyncCountProvider);

    if (m_online) {
        sync_view::setIcon(m_titleIcon, LineIcon::cloudDone, sync_view::kOnline, 24);
        sync_view::setColoredText(m_title, u"Online"_s, sync_view::kOnline);
    } else if (forced) {
        sync_view::setIcon(m_titleIcon, LineIcon::cloudOff, sync_view::kForcedOffline, 24);
        sync_view::setColoredText(m_title, u"Forced Offline"_s, sync_view::kForcedOffline);
    } else {
        sync_view::setIcon(m_titleIcon, LineIcon::cloudOff, sync_view::kOffline, 24);
        sync_view::setColoredText(m_title, u"Offline Mode"_s, sync_view::kOffline);
    }

    {
        const QSignalBlocker quiet(m_switch);
        m_switch->setChecked(forced);
    }
    m_switchPanel->setStyleSheet(
        forced ? u"#forceOfflinePanel { background: #F3E5F5; border: 1px solid %1; "
                 "border-radius: 8px; }"_s.arg(sync_view::kForcedOffline.name())
               : u"#forceOfflinePanel { border: 1px solid palette(mid); border-radius: 8px; }"_s);

    if (m_online)
        sync_view::setColoredText(m_connection, u"Connected"_s, sync_view::kOnline);
    else
        sync_view::setColoredText(m_connection, u"Disconnected"_s, sync_view::kOffline);

    switch (sync.state()) {
    case SyncState::idle:
        sync_view::setColoredText(m_syncStatus, u"Idle"_s, sync_view::kIdle);
        break;
    case SyncState::syncing:
        sync_view::setColoredText(m_syncStatus, u"Syncing..."_s, sync_view::kSyncing);
        break;
    case SyncState::error:
        sync_view::setColoredText(m_syncStatus, u"Error"_s, sync_view::kError);
        break;
    }

    if (pending.hasError()) {
        sync_view::setColoredText(m_pending, u"Error"_s, sync_view::kError);
    } else if (pending.isLoading() || !pending.hasValue()) {
        sync_view::setColoredText(m_pending, u"..."_s, sync_view::kIdle);
    } else {
        const std::int64_t count = *pending.valueOrNull();
        sync_view::setColoredText(m_pending, QString::number(count),
                                  count < 1 ? sync_view::kIdle : sync_view::kOffline);
    }

    const std::int64_t failedCount =
        failed.hasValue() && !failed.hasError() ? *failed.valueOrNull() : 0;
    m_failedLabel->setHidden(failedCount < 1);
    m_failed->setHidden(failedCount < 1);
    m_retryFailed->setHidden(failedCount < 1);
    sync_view::setColoredText(m_failed, QString::number(failedCount), sync_view::kError);

    const bool synced = sync.lastSyncAt().has_value();
    m_lastSyncLabel->setHidden(!synced);
    m_lastSync->setHidden(!synced);
    if (synced) {
        const QDateTime now = m_container.read(clockProvider)->now();
        sync_view::setColoredText(m_lastSync, formatTimeAgo(*sync.lastSyncAt(), now),
                                  palette().windowText().color());
    }

    const bool failedRun = sync.errorMessage().has_value() && !sync.errorMessage()->isEmpty();
    m_errorBox->setHidden(!failedRun);
    if (failedRun)
        m_error->setText(*sync.errorMessage());
}

} // namespace kelvra

#include "moc_sync_status_dialog.cpp"
