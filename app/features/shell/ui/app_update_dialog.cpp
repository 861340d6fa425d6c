#include "features/shell/ui/app_update_dialog.h"

#include "features/root/state/app_config_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/plain_label.h"
#include "ui_common/shell/update_links.h"
#include "ui_common/shell/update_progress_dialog.h"
#include "ui_common/shell/update_version_box.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace kelvra {

// "&&" shows one ampersand on a button instead of making "I" a shortcut key.
static const QString kUpdateDialogDownload = QStringLiteral("Download && Install");

namespace {

// Orange has no role in the theme; the other severities take theirs from it.
const QColor kUpdateWarningOrange(0xef, 0x6c, 0x00);

struct UpdateSeverityLook {
    QStyle::StandardPixmap icon;
    QColor colour;
    const char *title;
    const char *message;
};

UpdateSeverityLook lookOf(UpdateSeverity severity)
{
    const ColorScheme &c = appliedTheme().colors();
    switch (severity) {
    case UpdateSeverity::critical:
        return {QStyle::SP_MessageBoxCritical, c.error, "Critical Update Required",
                "A critical update is required. Please update to continue using the app."};
    case UpdateSeverity::required:
        return {QStyle::SP_MessageBoxWarning, kUpdateWarningOrange, "Update Required",
                "An important update is available. Please update soon to continue using all "
                "features."};
    case UpdateSeverity::recommended:
        return {QStyle::SP_MessageBoxQuestion, c.primary, "Update Recommended",
                "A recommended update is available with new features and improvements."};
    case UpdateSeverity::optional:
        break;
    }
    return {QStyle::SP_MessageBoxInformation, c.secondary, "Update Available",
            "A new version is available with minor improvements."};
}

} // namespace

OpenExternalUrl systemUrlOpener()
{
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

AppUpdateDialog::AppUpdateDialog(ProviderContainer &container, AppConfigState state,
                                 QWidget *parent, OpenExternalUrl openUrl)
    : QDialog(parent)
    , m_container(container)
    , m_state(std::move(state))
    , m_openUrl(std::move(openUrl))
{
    const UpdateAction action = m_state.updateAction();
    const UpdateSeverityLook look = lookOf(m_state.severity);
    const int windowWidth = parent ? parent->window()->width() : 480;
    setFixedWidth(windowWidth < 480 ? windowWidth : 400);

    auto *outer = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(look.icon).pixmap(32, 32));
    header->addWidget(icon);
    m_title = plainLabel(QString::fromUtf8(look.title), this);
    setStyleProperty(m_title, "textStyle", QStringLiteral("titleLarge"));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(look.colour.name()));
    header->addWidget(m_title, 1);
    outer->addLayout(header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(updateVersionBox({{QStringLiteral("Current Version"), m_state.currentVersion},
                                        {QStringLiteral("Latest Version"), m_state.latestVersion}},
                                       content));
    m_message = plainLabel(QString::fromUtf8(look.message), content);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    if (QWidget *notes = releaseNotesSection(m_state.releaseNotes, 150, content)) {
        m_notes = notes->findChild<QLabel *>(QStringLiteral("releaseNotes"));
        layout->addWidget(notes);
    }
    if (action == UpdateAction::forceUpdate) {
        QLabel *notice = plainLabel(
            QStringLiteral("This update is required to continue using the app."), content);
        setStyleProperty(notice, "error", true);
        layout->addWidget(notice);
    }
    layout->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto *row = new QHBoxLayout;
    row->addStretch();
    auto addButton = [&](const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setAutoDefault(false);
        row->addWidget(b);
        m_buttons.append(b);
        return b;
    };
    if (action == UpdateAction::suggestUpdate) {
        connect(addButton(QStringLiteral("Skip This Version")), &QPushButton::clicked, this,
                [this] {
                    auto holder = m_container.notifier(appConfigProvider);
                    m_tasks.start(holder->skipCurrentUpdate(),
                                  QStringLiteral("[AppConfig] skip version"));
                    done(QDialog::Rejected);
                });
    }
    if (action != UpdateAction::forceUpdate) {
        const bool prompt = action == UpdateAction::promptUpdate;
        connect(addButton(prompt ? QStringLiteral("Remind me later") : QStringLiteral("Later")),
                &QPushButton::clicked, this, [this] {
                    m_tasks.start(remindLaterAndClose(), QStringLiteral("[AppConfig] later"));
                });
    }
    const bool inApp = useInAppDownloader(m_state.downloadUrl);
    QPushButton *main = addButton(inApp ? kUpdateDialogDownload : QStringLiteral("Update Now"));
    main->setIcon(style()->standardIcon(inApp ? QStyle::SP_ArrowDown : QStyle::SP_DirLinkIcon));
    main->setStyleSheet(QStringLiteral("background: %1; color: %2; padding: 4px 12px;")
                            .arg(look.colour.name(), appliedTheme().colors().onError.name()));
    connect(main, &QPushButton::clicked, this,
            [this] { m_tasks.start(launchUpdate(), QStringLiteral("[AppConfig] update")); });
    outer->addLayout(row);
}

QString AppUpdateDialog::titleText() const
{
    return m_title->text();
}

QString AppUpdateDialog::messageText() const
{
    return m_message->text();
}

QString AppUpdateDialog::releaseNotesShown() const
{
    return m_notes ? m_notes->text() : QString();
}

QPushButton *AppUpdateDialog::button(const QString &text) const
{
    for (QPushButton *b : m_buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

void AppUpdateDialog::reject()
{
    if (m_state.canDismissUpdate())
        QDialog::reject();
}

QCoro::Task<> AppUpdateDialog::remindLaterAndClose()
{
    const QPointer<AppUpdateDialog> self(this);
    if (m_state.updateAction() == UpdateAction::promptUpdate) {
        auto holder = m_container.notifier(appConfigProvider);
        try {
            co_await holder->remindLater();
        } catch (...) {
            co_return; // not remembered: the dialog stays open
        }
    }
    if (self && self->isVisible())
        self->done(QDialog::Rejected);
}

QCoro::Task<> AppUpdateDialog::launchUpdate()
{
    const std::optional<QString> url = m_state.downloadUrl;
    if (useInAppDownloader(url)) {
        QWidget *navigator = parentWidget();
        ProviderContainer &container = m_container;
        const std::optional<QString> checksum = m_state.downloadChecksum;
        const QString version = m_state.latestVersion.value_or(QStringLiteral("unknown"));
        done(QDialog::Accepted);
        co_await showUpdateProgressDialog(navigator, container, checksum, *url, version);
        co_return;
    }
    // A store address, or the public download page when none is known; stays open.
    m_openUrl(QUrl(url && !url->isEmpty() ? *url : kPublicDownloadPage));
}

QCoro::Task<> showUpdateDialogIfNeeded(QWidget *parent, ProviderContainer &container)
{
    const AppConfigState state = container.read(appConfigProvider);
    const UpdateAction action = state.updateAction();
    if (action != UpdateAction::suggestUpdate && action != UpdateAction::promptUpdate)
        co_return;
    const QPointer<AppUpdateDialog> dialog(new AppUpdateDialog(container, state, parent));
    co_await showModal(dialog.data());
    if (dialog)
        dialog->deleteLater();
}

} // namespace kelvra

#include "moc_app_update_dialog.cpp"
