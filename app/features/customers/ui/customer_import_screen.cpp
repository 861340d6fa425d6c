#include "features/customers/ui/customer_import_screen.h"

#include "features/customers/state/customer_admin_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/file_picker.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/save_file_dialog.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kCustomerImportMaxWidth = 760;

QFrame *customerImportPanel(QWidget *parent, const QString &objectName, QLabel **title)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(objectName);
    panel->setProperty("card", true);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    *title = plainLabel(QString(), panel);
    (*title)->setProperty("textStyle", u"titleMedium"_s);
    column->addWidget(*title);
    return panel;
}

// A 16 px ring laid over the button's icon place; shown instead of the icon while busy.
ProgressRing *customerImportButtonRing(QPushButton *button, const QColor &color)
{
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(14, 0, 0, 0);
    auto *ring = new ProgressRing(16, 2.0, color, button);
    layout->addWidget(ring, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch(1);
    ring->hide();
    return ring;
}

void customerImportSetBusy(QPushButton *button, ProgressRing *ring, bool busy, const QIcon &icon)
{
    ring->setVisible(busy);
    // The icon's place stays so the text does not move under the ring.
    if (busy) {
        QPixmap blank(button->iconSize());
        blank.fill(Qt::transparent);
        button->setIcon(QIcon(blank));
    } else {
        button->setIcon(icon);
    }
}

QLabel *customerImportCount(QWidget *parent, QBoxLayout *row, const QString &objectName)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setObjectName(objectName);
    row->addWidget(label);
    return label;
}

} // namespace

CustomerImportScreen::CustomerImportScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(std::make_unique<CustomerImportController>(container))
{
    setObjectName(u"customerImportScreen"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this);
    m_back = bar->addButton(
        {.objectName = u"customerImportBack"_s, .icon = LineIcon::arrowBack, .toolTip = u"Back"_s});
    bar->addTitle(u"Import customers"_s);
    outer->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget(scroll);
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 16);
    auto *body = new QWidget(page);
    body->setMaximumWidth(kCustomerImportMaxWidth);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    centre->addStretch(1);
    centre->addWidget(body, 100);
    centre->addStretch(1);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);

    column->addWidget(buildImportPanel(body));

    m_banner = new QFrame(body);
    m_banner->setObjectName(u"customerImportErrorBanner"_s);
    auto *bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(12, 10, 12, 10);
    m_errorText = plainLabel(QString(), m_banner);
    m_errorText->setObjectName(u"customerImportErrorText"_s);
    m_errorText->setWordWrap(true);
    bannerRow->addWidget(m_errorText, 1);
    column->addWidget(m_banner);

    column->addWidget(buildProgressPanel(body));
    column->addStretch(1);

    connect(m_back, &QToolButton::clicked, this, [this] { close(); });
    connect(m_template, &QPushButton::clicked, this,
            [this] { m_tasks.start(downloadTemplate(), u"customerImportTemplate"_s); });
    connect(m_choose, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickFile(), u"customerImportPick"_s); });
    connect(m_removeFile, &QToolButton::clicked, this, [this] { m_controller->removeFile(); });
    connect(m_import, &QPushButton::clicked, this,
            [this] { m_tasks.start(startImport(), u"customerImportStart"_s); });
    connect(m_downloadErrors, &QPushButton::clicked, this,
            [this] { m_tasks.start(downloadErrors(), u"customerImportErrors"_s); });
    connect(m_done, &QPushButton::clicked, this, [this] { close(); });

    m_controller->onChanged = [this] { refresh(); };
    m_permissionWatch = container.listen(canWriteCustomerPowerFieldsProvider,
                                         [this](const bool *, const bool &) { refresh(); });
    refresh();
}

CustomerImportScreen::~CustomerImportScreen()
{
    m_tasks.end();
    m_controller->onChanged = nullptr;
}

QFrame *CustomerImportScreen::buildImportPanel(QWidget *parent)
{
    QLabel *title = nullptr;
    QFrame *panel = customerImportPanel(parent, u"customerImportPanel"_s, &title);
    title->setText(u"Customer CSV"_s);
    auto *column = static_cast<QVBoxLayout *>(panel->layout());

    QLabel *explanation =
        plainLabel(u"Import creates new customers. Rows matching an existing email or phone are "
                   "skipped and included in the error report."_s,
                   panel);
    explanation->setWordWrap(true);
    explanation->setProperty("muted", true);
    column->addWidget(explanation);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_template = makeButton(ButtonKind::outlined, u"Download template"_s, panel);
    m_template->setObjectName(u"customerImportTemplate"_s);
    m_templateRing = customerImportButtonRing(m_template, QColor());
    buttons->addWidget(m_template);
    m_choose = makeButton(ButtonKind::outlined, u"Choose CSV"_s, panel);
    m_choose->setObjectName(u"customerImportChoose"_s);
    buttons->addWidget(m_choose);
    buttons->addStretch(1);
    column->addLayout(buttons);

    m_fileRow = new QWidget(panel);
    m_fileRow->setObjectName(u"customerImportFile"_s);
    auto *fileRow = new QHBoxLayout(m_fileRow);
    fileRow->setContentsMargins(0, 0, 0, 0);
    auto *fileIcon = new QLabel(m_fileRow);
    fileIcon->setObjectName(u"customerImportFileIcon"_s);
    fileRow->addWidget(fileIcon);
    m_fileName = plainLabel(QString(), m_fileRow);
    m_fileName->setObjectName(u"customerImportFileName"_s);
    fileRow->addWidget(m_fileName, 1);
    m_fileSize = plainLabel(QString(), m_fileRow);
    m_fileSize->setObjectName(u"customerImportFileSize"_s);
    m_fileSize->setProperty("muted", true);
    fileRow->addWidget(m_fileSize);
    m_removeFile = new QToolButton(m_fileRow);
    m_removeFile->setObjectName(u"customerImportRemoveFile"_s);
    m_removeFile->setToolTip(u"Remove file"_s);
    m_removeFile->setAutoRaise(true);
    fileRow->addWidget(m_removeFile);
    column->addWidget(m_fileRow);

    m_import = makeButton(ButtonKind::filled, u"Import customers"_s, panel);
    m_import->setObjectName(u"customerImportStart"_s);
    m_importRing = customerImportButtonRing(m_import, appliedTheme().colors().onPrimary);
    column->addWidget(m_import, 0, Qt::AlignLeft);

    m_permission = plainLabel(u"Customer write permission is required to import."_s, panel);
    m_permission->setObjectName(u"customerImportPermission"_s);
    m_permission->setProperty("error", true);
    m_permission->setWordWrap(true);
    column->addWidget(m_permission);
    return panel;
}

QFrame *CustomerImportScreen::buildProgressPanel(QWidget *parent)
{
    m_progress = customerImportPanel(parent, u"customerImportProgress"_s, &m_progressTitle);
    m_progressTitle->setObjectName(u"customerImportProgressTitle"_s);
    auto *column = static_cast<QVBoxLayout *>(m_progress->layout());

    m_filename = plainLabel(QString(), m_progress);
    m_filename->setObjectName(u"customerImportJobFile"_s);
    m_filename->setProperty("textStyle", u"bodySmall"_s);
    column->addWidget(m_filename);

    m_bar = new QProgressBar(m_progress);
    m_bar->setObjectName(u"customerImportBar"_s);
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    column->addWidget(m_bar);

    m_rows = plainLabel(QString(), m_progress);
    m_rows->setObjectName(u"customerImportRows"_s);
    column->addWidget(m_rows);

    auto *counts = new QHBoxLayout;
    counts->setSpacing(24);
    m_created = customerImportCount(m_progress, counts, u"customerImportCreated"_s);
    m_skipped = customerImportCount(m_progress, counts, u"customerImportSkipped"_s);
    m_errors = customerImportCount(m_progress, counts, u"customerImportErrors"_s);
    counts->addStretch(1);
    column->addLayout(counts);

    m_jobError = plainLabel(QString(), m_progress);
    m_jobError->setObjectName(u"customerImportJobError"_s);
    m_jobError->setProperty("error", true);
    m_jobError->setWordWrap(true);
    column->addWidget(m_jobError);

    m_actions = new QWidget(m_progress);
    auto *actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    m_downloadErrors = makeButton(ButtonKind::outlined, u"Download row errors"_s, m_actions);
    m_downloadErrors->setObjectName(u"customerImportDownloadErrors"_s);
    m_errorsRing = customerImportButtonRing(m_downloadErrors, QColor());
    actions->addWidget(m_downloadErrors);
    actions->addStretch(1);
    m_done = makeButton(ButtonKind::filled, u"Done"_s, m_actions);
    m_done->setObjectName(u"customerImportDone"_s);
    actions->addWidget(m_done);
    column->addWidget(m_actions);
    return m_progress;
}

void CustomerImportScreen::refresh()
{
    const CustomerImportController &c = *m_controller;
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = devicePixelRatioF();

    const QIcon download = lineIcon(LineIcon::download, colors.primary, colors.onSurfaceVariant);
    m_template->setEnabled(c.canDownloadTemplate());
    customerImportSetBusy(m_template, m_templateRing, c.isDownloading(), download);
    m_choose->setEnabled(c.canChooseFile());
    m_choose->setIcon(lineIcon(LineIcon::uploadFile, colors.primary, colors.onSurfaceVariant));

    m_fileRow->setVisible(c.chosenFile().has_value());
    if (const auto &file = c.chosenFile()) {
        m_fileRow->findChild<QLabel *>(u"customerImportFileIcon"_s)
            ->setPixmap(lineIconPixmap(LineIcon::note, colors.onSurfaceVariant, 20, ratio));
        m_fileName->setText(file->name);
        m_fileSize->setText(CustomerImportController::fileSizeText(file->size));
    }
    m_removeFile->setIcon(lineIcon(LineIcon::close, colors.onSurface, colors.onSurfaceVariant));
    m_removeFile->setEnabled(c.canRemoveFile());

    const bool importBusy = c.isStarting() || c.isJobInProgress();
    m_import->setText(c.importLabel());
    m_import->setEnabled(c.canStartImport());
    m_importRing->setColor(colors.onPrimary);
    customerImportSetBusy(m_import, m_importRing, importBusy,
                          lineIcon(LineIcon::cloudUpload, colors.onPrimary, colors.onSurface));
    m_permission->setVisible(!c.mayImport());

    m_banner->setVisible(c.errorText().has_value());
    m_errorText->setText(c.errorText().value_or(QString()));
    m_banner->setStyleSheet(
        u"#customerImportErrorBanner { background: %1; border: 1px solid %2; border-radius: "
        "8px; } #customerImportErrorBanner QLabel { color: %2; }"_s.arg(
            QColor(colors.error.red(), colors.error.green(), colors.error.blue(), 28)
                .name(QColor::HexArgb),
            colors.error.name()));

    const std::optional<CustomerImportModel> &job = c.job();
    m_progress->setVisible(job.has_value());
    m_themeRedraw.drawn();
    if (!job)
        return;
    m_progressTitle->setText(u"Import "_s + job->status());
    m_filename->setVisible(job->filename().has_value());
    m_filename->setText(job->filename().value_or(QString()));
    const int percent = int(std::clamp<std::int64_t>(job->percent(), 0, 100));
    m_bar->setValue(job->isInProgress() ? percent : 100);
    const QColor barColor = job->isFailed() ? colors.error : colors.primary;
    m_bar->setProperty("failed", job->isFailed());
    m_bar->setStyleSheet(u"QProgressBar { border: none; border-radius: 3px; background: %1; } "
                         "QProgressBar::chunk { border-radius: 3px; background: %2; }"_s.arg(
                             colors.surfaceContainerHighest.name(), barColor.name()));
    m_rows->setText(QString::number(job->processedRows()) + u" of "_s +
                    QString::number(job->totalRows()) + u" rows processed"_s);
    m_created->setText(u"Created: "_s + QString::number(job->created()));
    m_skipped->setText(u"Skipped: "_s + QString::number(job->skipped()));
    m_errors->setText(u"Errors: "_s + QString::number(job->errors()));
    m_jobError->setVisible(job->error().has_value());
    m_jobError->setText(job->error().value_or(QString()));

    m_actions->setVisible(job->hasErrorReport() || job->isComplete() || job->isFailed());
    m_downloadErrors->setVisible(job->hasErrorReport());
    m_downloadErrors->setEnabled(!c.isDownloading());
    customerImportSetBusy(m_downloadErrors, m_errorsRing, c.isDownloading(), download);
}

void CustomerImportScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_themeRedraw.changed(event);
}

void CustomerImportScreen::close()
{
    if (m_close)
        m_close();
}

CustomerImportController::SaveBytes CustomerImportScreen::saver()
{
    QPointer<QWidget> anchor(this);
    return [anchor](QByteArray bytes, QString name) -> QCoro::Task<bool> {
        // The names are ours or built from a server's job id: both end in ".csv".
        return saveBytesToFile(anchor, std::move(bytes), std::move(name), u"csv"_s);
    };
}

QCoro::Task<> CustomerImportScreen::pickFile()
{
    if (!m_controller->canChooseFile())
        co_return;
    QPointer<CustomerImportScreen> self(this);
    auto picking = filePicker().pickFile(this, u"Customer CSV"_s, {u"csv"_s});
    const std::optional<PickedFile> picked = co_await std::move(picking);
    if (!self || !picked || !m_controller->canChooseFile())
        co_return;
    m_controller->chooseFile(picked->path, picked->name, picked->size);
}

QCoro::Task<> CustomerImportScreen::startImport()
{
    auto running = m_controller->startImport();
    co_await std::move(running);
}

QCoro::Task<> CustomerImportScreen::downloadTemplate()
{
    QPointer<CustomerImportScreen> self(this);
    auto running = m_controller->downloadTemplate(saver());
    const bool saved = co_await std::move(running);
    if (self && saved)
        SnackBar::show(this, u"Customer template saved"_s);
}

QCoro::Task<> CustomerImportScreen::downloadErrors()
{
    QPointer<CustomerImportScreen> self(this);
    auto running = m_controller->downloadErrors(saver());
    const bool saved = co_await std::move(running);
    if (self && saved)
        SnackBar::show(this, u"Error report saved"_s);
}

} // namespace kelvra

#include "moc_customer_import_screen.cpp"
