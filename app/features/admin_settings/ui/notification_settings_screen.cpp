#include "features/admin_settings/ui/notification_settings_screen.h"

#include "data/api/failure_sentence.h"
#include "features/admin_settings/state/notification_device_controller.h"
#include "features/notifications/state/notification_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *notificationPageIcon(LineIcon icon, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, appliedTheme().colors().onSurfaceVariant, 24));
    return label;
}

// A row: icon, title over an optional subtitle, and whatever stands at its end.
QWidget *notificationPageRow(LineIcon icon, const QString &title, QLabel **subtitle,
                             QWidget *trailing, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->addWidget(notificationPageIcon(icon, row));
    auto *texts = new QVBoxLayout;
    texts->addWidget(plainLabel(title, row));
    if (subtitle) {
        *subtitle = plainLabel(QString(), row);
        (*subtitle)->setProperty("muted", true);
        (*subtitle)->setWordWrap(true);
        texts->addWidget(*subtitle);
    }
    layout->addLayout(texts, 1);
    if (trailing) {
        trailing->setParent(row);
        layout->addWidget(trailing);
    }
    return row;
}

} // namespace

NotificationSettingsScreen::NotificationSettingsScreen(ProviderContainer &container,
                                                       QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"notificationSettingsScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new AppBar(this, {.margins = {16, 8, 8, 8}, .themed = false});
    bar->addTitle(u"Notifications"_s, {.themed = false, .textStyle = u"titleLarge"_s});
    outer->addWidget(bar);

    // The preference: loading, error with a retry, or the switch.
    auto *preferenceEnd = new QWidget(this);
    auto *endRow = new QHBoxLayout(preferenceEnd);
    endRow->setContentsMargins(0, 0, 0, 0);
    m_preferenceLoading = plainLabel(u"…"_s, preferenceEnd);
    m_preferenceLoading->setObjectName(u"notificationPreferenceLoading"_s);
    endRow->addWidget(m_preferenceLoading);
    m_preferenceSwitch = new QCheckBox(preferenceEnd);
    m_preferenceSwitch->setObjectName(u"notificationPreferenceSwitch"_s);
    m_preferenceSwitch->setAccessibleName(u"Push notifications"_s);
    endRow->addWidget(m_preferenceSwitch);
    m_preferenceRetry = new QToolButton(preferenceEnd);
    m_preferenceRetry->setObjectName(u"notificationPreferenceRetry"_s);
    m_preferenceRetry->setAutoRaise(true);
    m_preferenceRetry->setIcon(lineIcon(LineIcon::refresh, colors.onSurfaceVariant));
    m_preferenceRetry->setAccessibleName(u"Refresh"_s);
    endRow->addWidget(m_preferenceRetry);
    QWidget *preferenceRow = notificationPageRow(LineIcon::bell, u"Push notifications"_s,
                                                 &m_preferenceSubtitle, preferenceEnd, this);
    m_preferenceIcon = preferenceRow->findChild<QLabel *>();
    outer->addWidget(preferenceRow);
    outer->addWidget(divider(this));

    const bool supported = container.read(isPushSupportedProvider);
    QLabel *supportedText = plainLabel(supported ? u"Yes"_s : u"No (polling only)"_s, this);
    supportedText->setObjectName(u"notificationPushSupported"_s);
    outer->addWidget(notificationPageRow(LineIcon::mobile, u"FCM supported on this platform"_s,
                                         nullptr, supportedText, this));
    QLabel *tokenSubtitle = nullptr;
    outer->addWidget(
        notificationPageRow(LineIcon::key, u"FCM token"_s, &tokenSubtitle, nullptr, this));
    tokenSubtitle->setText(supported ? u"Not registered yet"_s
                                     : u"Not applicable on Windows / Linux"_s);
    tokenSubtitle->setObjectName(u"notificationPushToken"_s);

    auto *recheckRow = new TapFrame([this] { recheck(); }, this);
    recheckRow->setObjectName(u"notificationRecheck"_s);
    auto *recheckLayout = new QVBoxLayout(recheckRow);
    recheckLayout->setContentsMargins(0, 0, 0, 0);
    QLabel *recheckSubtitle = nullptr;
    recheckLayout->addWidget(notificationPageRow(LineIcon::refresh, u"Re-check unread now"_s,
                                                 &recheckSubtitle, nullptr, recheckRow));
    recheckSubtitle->setText(u"Forces an immediate poll of /notifications/unread-count"_s);
    outer->addWidget(recheckRow);

    m_count = plainLabel(u"—"_s, this);
    m_count->setObjectName(u"notificationUnreadCount"_s);
    outer->addWidget(
        notificationPageRow(LineIcon::envelope, u"Current unread count"_s, nullptr, m_count, this));
    outer->addStretch(1);

    connect(m_preferenceSwitch, &QCheckBox::clicked, this, [this](bool on) { toggle(on); });
    connect(m_preferenceRetry, &QToolButton::clicked, this,
            [this] { m_container.invalidate(pushPreferenceProvider); });
    const QPointer<NotificationSettingsScreen> self(this);
    m_preference = container.listen(
        pushPreferenceProvider,
        [self](const AsyncValue<bool> *, const AsyncValue<bool> &) {
            if (self)
                self->showPreference();
        },
        true);
    // Only the count row follows the poller's counts.
    m_counts = container.listen(
        unreadCountProvider,
        [self](const AsyncValue<int> *, const AsyncValue<int> &) {
            if (self)
                self->showCount();
        },
        true);
    showPreference();
    showCount();
}

NotificationSettingsScreen::~NotificationSettingsScreen()
{
    m_tasks.end();
}

void NotificationSettingsScreen::showPreference()
{
    const AsyncValue<bool> preference = m_container.read(pushPreferenceProvider);
    // A reload after a save shows the loading row until the backend's value is back.
    const bool loading = preference.isLoading();
    const bool failed = !loading && preference.hasError();
    m_preferenceLoading->setVisible(loading);
    m_preferenceRetry->setVisible(failed);
    m_preferenceSwitch->setVisible(!loading && !failed);
    m_preferenceIcon->setPixmap(lineIconPixmap(failed ? LineIcon::error : LineIcon::bell,
                                               appliedTheme().colors().onSurfaceVariant, 24));
    if (failed) {
        m_preferenceSubtitle->setText(u"Could not load preference: "_s +
                                      failureSentence(preference.error()));
    } else if (!loading) {
        m_preferenceSubtitle->setText(u"Receive storefront order alerts on this device"_s);
        m_preferenceSwitch->setChecked(preference.value());
    } else {
        m_preferenceSubtitle->clear();
    }
    m_preferenceSubtitle->setVisible(!loading);
    m_preferenceSwitch->setEnabled(!m_updating);
}

void NotificationSettingsScreen::showCount()
{
    const AsyncValue<int> count = m_container.read(unreadCountProvider);
    if (count.hasValue())
        m_count->setText(QString::number(count.value()));
    else if (count.hasError())
        m_count->setText(u"error"_s);
    else
        m_count->setText(u"—"_s);
}

void NotificationSettingsScreen::toggle(bool enabled)
{
    if (m_updating)
        return;
    m_updating = true;
    showPreference();
    m_tasks.start(
        [](QPointer<NotificationSettingsScreen> self, ProviderContainer *container,
           bool on) -> QCoro::Task<> {
            std::exception_ptr failure;
            try {
                co_await savePushPreference(*container, on);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self)
                co_return;
            if (failure)
                SnackBar::show(self, u"Failed to update preference: "_s + failureSentence(failure));
            self->m_updating = false;
            self->showPreference();
        }(QPointer<NotificationSettingsScreen>(this), &m_container, enabled),
        u"[NotificationSettings] toggle"_s);
}

void NotificationSettingsScreen::recheck()
{
    m_tasks.start(
        [](QPointer<NotificationSettingsScreen> self,
           ProviderContainer *container) -> QCoro::Task<> {
            co_await pollUnreadCountNow(*container);
            if (self) {
                SnackBarOptions options;
                options.duration = std::chrono::seconds(4);
                SnackBar::show(self, u"Polled"_s, options);
            }
        }(QPointer<NotificationSettingsScreen>(this), &m_container),
        u"[NotificationSettings] poll"_s);
}

} // namespace kelvra

#include "moc_notification_settings_screen.cpp"
