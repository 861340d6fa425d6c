#include "features/shell/ui/force_update_screen.h"

#include "features/root/state/app_config_provider.h"
#include "foundation/state/provider_container.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/shell/update_links.h"
#include "ui_common/shell/update_progress_dialog.h"
#include "ui_common/shell/update_version_box.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace kelvra {

// "&&" shows one ampersand on a button instead of making "I" a shortcut key.
static const QString kForceUpdateDownload = QStringLiteral("Download && Install");

ForceUpdateScreen::ForceUpdateScreen(ProviderContainer &container, AppConfigState state,
                                     QWidget *parent, OpenExternalUrl openUrl)
    : QWidget(parent)
    , m_container(container)
    , m_state(std::move(state))
    , m_openUrl(std::move(openUrl))
{
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    auto *outer = new QVBoxLayout(this);
    outer->addStretch();
    auto *column = new QWidget(this);
    column->setMaximumWidth(520);
    auto *layout = new QVBoxLayout(column);

    auto *icon = new QLabel(column);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(72, 72));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel *heading = plainLabel(QStringLiteral("Update required to continue"), column);
    setStyleProperty(heading, "textStyle", QStringLiteral("headlineSmall"));
    heading->setAlignment(Qt::AlignHCenter);
    layout->addWidget(heading);
    QLabel *text = plainLabel(QStringLiteral("This version of Kelvra POS is no longer supported. "
                                             "Please install the latest update to keep using the "
                                             "app."),
                              column);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    layout->addWidget(text);
    layout->addWidget(updateVersionBox({{QStringLiteral("Installed"), m_state.currentVersion},
                                        {QStringLiteral("Minimum"), m_state.minimumVersion},
                                        {QStringLiteral("Latest"), m_state.latestVersion}},
                                       column));
    if (QWidget *notes = releaseNotesSection(m_state.releaseNotes, 180, column))
        layout->addWidget(notes);

    m_install =
        new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), kForceUpdateDownload, column);
    setButtonKind(m_install, ButtonKind::filled);
    setStyleProperty(m_install, "destructive", true);
    connect(m_install, &QPushButton::clicked, this,
            [this] { m_tasks.start(launchUpdate(), QStringLiteral("[AppConfig] update")); });
    layout->addWidget(m_install);
    m_recheck = new QPushButton(QStringLiteral("I have updated — re-check"), column);
    m_recheck->setFlat(true);
    connect(m_recheck, &QPushButton::clicked, this, [this] {
        m_tasks.start(m_container.notifier(appConfigProvider)->fetchConfig(),
                      QStringLiteral("[AppConfig] re-check"));
    });
    layout->addWidget(m_recheck);

    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch();
}

QCoro::Task<> ForceUpdateScreen::launchUpdate()
{
    const std::optional<QString> url = m_state.downloadUrl;
    if (useInAppDownloader(url)) {
        co_await showUpdateProgressDialog(
            this, m_container, m_state.downloadChecksum, *url,
            m_state.latestVersion.value_or(QStringLiteral("unknown")));
    } else if (url && !url->isEmpty()) {
        m_openUrl(QUrl(*url));
    }
}

} // namespace kelvra

#include "moc_force_update_screen.cpp"
