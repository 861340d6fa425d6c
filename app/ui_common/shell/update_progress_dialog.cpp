#include "ui_common/shell/update_progress_dialog.h"

#include "foundation/state/provider_container.h"
#include "services/in_app_updater/auto_update_notifier.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

namespace kelvra {

namespace {

constexpr int kNarrowWindow = 480;
constexpr int kDialogWidth = 400;

QPushButton *button(const QString &text, ButtonKind kind, QWidget *parent)
{
    QPushButton *b = makeButton(kind, text, parent);
    b->setVisible(false);
    return b;
}

} // namespace

UpdateProgressDialog::UpdateProgressDialog(ProviderContainer &container,
                                           std::optional<QString> expectedChecksum,
                                           QString downloadUrl, QString version, QWidget *parent,
                                           ExitApplication exitApplication)
    : QDialog(parent)
    , m_container(container)
    , m_expectedChecksum(std::move(expectedChecksum))
    , m_downloadUrl(std::move(downloadUrl))
    , m_version(std::move(version))
    , m_exitApplication(exitApplication
                            ? std::move(exitApplication)
                            : ExitApplication([](int code) { QCoreApplication::exit(code); }))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);

    auto *header = new QHBoxLayout;
    m_icon = new QLabel(this);
    m_title = plainLabel(QString(), this);
    m_title->setProperty("textStyle", QStringLiteral("titleLarge"));
    header->addWidget(m_icon);
    header->addWidget(m_title, 1);
    layout->addLayout(header);

    m_versionLabel = plainLabel(QStringLiteral("Version ") + m_version, this);
    m_versionLabel->setProperty("textStyle", QStringLiteral("bodyMedium"));
    layout->addWidget(m_versionLabel);

    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar);

    m_headline = plainLabel(QString(), this);
    m_headline->setProperty("textStyle", QStringLiteral("titleMedium"));
    m_headline->setWordWrap(true);
    layout->addWidget(m_headline);
    m_message = plainLabel(QString(), this);
    m_message->setWordWrap(true);
    m_message->setProperty("muted", true);
    layout->addWidget(m_message);
    m_percent = plainLabel(QString(), this);
    layout->addWidget(m_percent);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = button(QStringLiteral("Cancel"), ButtonKind::text, this);
    m_later = button(QStringLiteral("Later"), ButtonKind::text, this);
    m_install = button(QStringLiteral("Install Now"), ButtonKind::filled, this);
    m_close = button(QStringLiteral("Close"), ButtonKind::text, this);
    m_retry = button(QStringLiteral("Retry"), ButtonKind::filled, this);
    m_restart = button(QStringLiteral("Restart Now"), ButtonKind::filled, this);
    for (QPushButton *b : {m_cancel, m_later, m_close, m_install, m_retry, m_restart})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_container.notifier(autoUpdateStateProvider)->cancelDownload();
        done(QDialog::Rejected);
    });
    connect(m_later, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_install, &QPushButton::clicked, this, [this] {
        m_tasks.start(m_container.notifier(autoUpdateStateProvider)->installUpdate(),
                      QStringLiteral("[Updater] install"));
    });
    connect(m_close, &QPushButton::clicked, this, [this] {
        m_container.notifier(autoUpdateStateProvider)->reset();
        done(QDialog::Rejected);
    });
    connect(m_retry, &QPushButton::clicked, this, [this] { startDownload(); });
    connect(m_restart, &QPushButton::clicked, this, [this] { m_exitApplication(0); });

    m_state = m_container.listen(
        autoUpdateStateProvider,
        [this](const AutoUpdateState *, const AutoUpdateState &next) { render(next); }, true);
    fitWidth();
}

UpdateProgressDialog::~UpdateProgressDialog() = default;

void UpdateProgressDialog::startDownload()
{
    m_tasks.start(m_container.notifier(autoUpdateStateProvider)
                      ->downloadUpdate(m_expectedChecksum, m_downloadUrl, m_version),
                  QStringLiteral("[Updater] download"));
}

void UpdateProgressDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // After the first frame, so the dialog is on screen before any work starts.
    QPointer<UpdateProgressDialog> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->startDownload();
    });
}

void UpdateProgressDialog::fitWidth()
{
    const QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
    const int available = window ? window->width() : kDialogWidth;
    setFixedWidth(available < kNarrowWindow ? available : kDialogWidth);
}

void UpdateProgressDialog::reject()
{
    const UpdateDownloadStatus status = m_container.read(autoUpdateStateProvider).status;
    if (status == UpdateDownloadStatus::downloading || status == UpdateDownloadStatus::verifying)
        return;
    QDialog::reject();
}

QString UpdateProgressDialog::titleText() const
{
    return m_title->text();
}

QString UpdateProgressDialog::bodyText() const
{
    QStringList parts;
    for (const QLabel *label : {m_headline, m_message, m_percent}) {
        if (!label->isHidden() && !label->text().isEmpty())
            parts.append(label->text());
    }
    return parts.join(QLatin1Char('\n'));
}

QList<QPushButton *> UpdateProgressDialog::visibleButtons() const
{
    QList<QPushButton *> shown;
    for (QPushButton *b : {m_cancel, m_later, m_close, m_install, m_retry, m_restart}) {
        if (!b->isHidden())
            shown.append(b);
    }
    return shown;
}

void UpdateProgressDialog::render(const AutoUpdateState &state)
{
    using S = UpdateDownloadStatus;
    QString title;
    QString headline;
    QString message;
    QString percent;
    QStyle::StandardPixmap icon = QStyle::SP_BrowserReload;
    bool bar = false;
    bool spinner = false;
    QList<QPushButton *> shown;

    switch (state.status) {
    case S::idle:
    case S::checking:
        title = QStringLiteral("Checking for Updates");
        spinner = true;
        break;
    case S::downloading:
    case S::verifying:
        title = state.status == S::downloading ? QStringLiteral("Downloading Update")
                                               : QStringLiteral("Verifying Download");
        bar = true;
        message = state.statusMessage();
        percent = QString::number(state.progress * 100.0, 'f', 1) + QLatin1Char('%');
        icon = QStyle::SP_ArrowDown;
        shown = {m_cancel};
        break;
    case S::ready:
        title = QStringLiteral("Update Ready");
        headline = QStringLiteral("Download Complete");
        message = QStringLiteral("The update is ready to install. The app will restart "
                                 "automatically.");
        icon = QStyle::SP_DialogApplyButton;
        shown = {m_later, m_install};
        break;
    case S::installing:
        title = QStringLiteral("Installing Update");
        headline = QStringLiteral("Installing update...");
        message = QStringLiteral("Please do not close the application.");
        spinner = true;
        break;
    case S::failed:
        title = QStringLiteral("Update Failed");
        headline = QStringLiteral("Update Failed");
        message = state.errorMessage.value_or(QStringLiteral("Unknown error"));
        icon = QStyle::SP_MessageBoxCritical;
        shown = {m_close, m_retry};
        break;
    case S::completed:
        title = QStringLiteral("Update Complete");
        headline = QStringLiteral("Restart Required");
        message = QStringLiteral("The update has been installed. Please restart the application "
                                 "to apply the changes.");
        icon = QStyle::SP_MessageBoxInformation;
        shown = {m_restart};
        break;
    case S::installerStarted:
        title = QStringLiteral("Installer Started");
        headline = QStringLiteral("Closing the app");
        message = QStringLiteral("The installer is running. The app will close so it can "
                                 "finish.");
        icon = QStyle::SP_MessageBoxInformation;
        break;
    }

    m_title->setText(title);
    setWindowTitle(title);
    m_icon->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
    m_icon->setVisible(!spinner);
    m_bar->setVisible(bar || spinner);
    if (spinner) {
        m_bar->setRange(0, 0);
    } else {
        m_bar->setRange(0, 1000);
        m_bar->setValue(static_cast<int>(state.progress * 1000.0));
    }
    m_headline->setText(headline);
    m_headline->setVisible(!headline.isEmpty());
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    m_percent->setText(percent);
    m_percent->setVisible(!percent.isEmpty());
    for (QPushButton *b : {m_cancel, m_later, m_close, m_install, m_retry, m_restart})
        b->setVisible(shown.contains(b));
    if (!shown.isEmpty())
        shown.last()->setDefault(true);

    // The installer replaces this program's files, so the program has to go now.
    if (state.status == S::installerStarted && !m_exitRequested) {
        m_exitRequested = true;
        const ExitApplication exitApplication = m_exitApplication;
        QTimer::singleShot(0, this, [exitApplication] { exitApplication(0); });
    }
}

QCoro::Task<> showUpdateProgressDialog(QWidget *parent, ProviderContainer &container,
                                       std::optional<QString> expectedChecksum, QString downloadUrl,
                                       QString version)
{
    QPointer<UpdateProgressDialog> dialog = new UpdateProgressDialog(
        container, std::move(expectedChecksum), std::move(downloadUrl), std::move(version), parent);
    co_await showModal(dialog);
    if (dialog)
        dialog->deleteLater();
}

} // namespace kelvra

#include "moc_update_progress_dialog.cpp"
