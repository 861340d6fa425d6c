#include "ui_common/shell/offline_mode_banner.h"

#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "services/sync/sync_status.h"
#include "ui_common/plain_label.h"
#include "ui_common/shell/sync_view_style.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace kelvra {

OfflineModeBanner::OfflineModeBanner(ProviderContainer &container, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
{
    setObjectName(u"offlineModeBanner"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(u"#offlineModeBanner { background: %1; }"_s.arg(sync_view::kOffline.name()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    row->addWidget(sync_view::iconLabel(LineIcon::cloudOff, Qt::white, 18, this));
    m_text = plainLabel(u"Offline Mode - Orders will sync when online"_s, this);
    m_text->setStyleSheet(u"color: white; font-weight: 600;"_s);
    row->addWidget(m_text, 1);
    m_badge = plainLabel(QString(), this);
    m_badge->setObjectName(u"offlineBannerBadge"_s);
    m_badge->setStyleSheet(
        u"QLabel { background: white; color: %1; border-radius: 10px; "
        "padding: 2px 8px; font-weight: 600; }"_s.arg(sync_view::kOffline.name()));
    row->addWidget(m_badge);

    const auto changed = [this](const auto *, const auto &) { refresh(); };
    m_offlineSubscription = m_container.listen(isOfflineModeProvider, changed);
    m_pendingSubscription = m_container.listen(pendingSyncCountProvider, changed);
    refresh();
}

OfflineModeBanner::~OfflineModeBanner()
{
    m_offlineSubscription.close();
    m_pendingSubscription.close();
}

QString OfflineModeBanner::text() const
{
    return m_text->text();
}

QString OfflineModeBanner::badgeText() const
{
    return m_badge->isHidden() ? QString() : m_badge->text();
}

void OfflineModeBanner::refresh()
{
    const bool offline = m_container.read(isOfflineModeProvider);
    setHidden(!offline);
    const AsyncValue<std::int64_t> pending = m_container.read(pendingSyncCountProvider);
    const bool counted = pending.hasValue() && !pending.hasError() && !pending.isLoading() &&
                         *pending.valueOrNull() > 0;
    m_badge->setHidden(!counted);
    if (counted)
        m_badge->setText(QString::number(*pending.valueOrNull()) + u" pending"_s);
}

} // namespace kelvra

#include "moc_offline_mode_banner.cpp"
