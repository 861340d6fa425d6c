#include "ui_common/file_picker.h"

#include "ui_common/show_modal.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QTimeEdit>

namespace kelvra {

namespace {

QCoro::Task<QList<PickedFile>> platformPickFiles(QWidget *parent, QString title,
                                                 QStringList extensions, bool allowMultiple)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    QPointer<QFileDialog> dialog = new QFileDialog(
        parent, title, QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
        QStringLiteral("%1 (%2)").arg(title, patterns.join(QLatin1Char(' '))));
    dialog->setFileMode(allowMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const int result = co_await showModal(dialog);
    if (!dialog)
        co_return QList<PickedFile>();
    const QStringList chosen = dialog->selectedFiles();
    dialog->deleteLater();
    QList<PickedFile> files;
    if (result != QDialog::Accepted)
        co_return files;
    for (const QString &path : chosen) {
        const QFileInfo info(path);
        files.append(PickedFile{info.absoluteFilePath(), info.fileName(), info.size()});
    }
    co_return files;
}

class PlatformFilePicker final : public FilePicker {
public:
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *parent, QString title,
                                                    QStringList extensions) override
    {
        auto picking = platformPickFiles(parent, std::move(title), std::move(extensions), false);
        const QList<PickedFile> files = co_await std::move(picking);
        if (files.isEmpty())
            co_return std::nullopt;
        co_return files.first();
    }

    QCoro::Task<QList<PickedFile>> pickFiles(QWidget *parent, QString title, QStringList extensions,
                                             bool allowMultiple) override
    {
        auto picking =
            platformPickFiles(parent, std::move(title), std::move(extensions), allowMultiple);
        co_return co_await std::move(picking);
    }

    QCoro::Task<std::optional<QDate>> pickDate(QWidget *parent, QDate initial, QDate first,
                                               QDate last) override
    {
        QPointer<QDialog> dialog = new QDialog(parent);
        dialog->setWindowTitle(QStringLiteral("Select date"));
        auto *layout = new QVBoxLayout(dialog);
        auto *calendar = new QCalendarWidget(dialog);
        calendar->setDateRange(first, last);
        calendar->setSelectedDate(initial);
        layout->addWidget(calendar);
        auto *buttons =
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        layout->addWidget(buttons);
        const int result = co_await showModal(dialog);
        if (!dialog)
            co_return std::nullopt;
        const QDate picked = calendar->selectedDate();
        dialog->deleteLater();
        if (result != QDialog::Accepted)
            co_return std::nullopt;
        co_return picked;
    }
};

std::shared_ptr<FilePicker> &filePickerOverride()
{
    static std::shared_ptr<FilePicker> picker;
    return picker;
}

} // namespace

QCoro::Task<QList<PickedFile>> FilePicker::pickFiles(QWidget *parent, QString title,
                                                     QStringList extensions, bool)
{
    auto picking = pickFile(parent, std::move(title), std::move(extensions));
    const std::optional<PickedFile> file = co_await std::move(picking);
    QList<PickedFile> files;
    if (file)
        files.append(*file);
    co_return files;
}

std::shared_ptr<FilePicker> platformFilePicker()
{
    static const std::shared_ptr<FilePicker> picker = std::make_shared<PlatformFilePicker>();
    return picker;
}

void setFilePickerForTests(std::shared_ptr<FilePicker> picker)
{
    filePickerOverride() = std::move(picker);
}

FilePicker &filePicker()
{
    if (const std::shared_ptr<FilePicker> &picker = filePickerOverride())
        return *picker;
    return *platformFilePicker();
}

QCoro::Task<std::optional<QTime>> pickTimeOfDay(QWidget *parent, QTime initial, QString objectName)
{
    auto *dialog = new QDialog(parent);
    QPointer<QDialog> alive(dialog);
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(QStringLiteral("Select a time"));
    auto *layout = new QVBoxLayout(dialog);
    auto *edit = new QTimeEdit(initial, dialog);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    layout->addWidget(edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    const int code = co_await showModal(dialog);
    if (!alive)
        co_return std::nullopt;
    const QTime picked = edit->time();
    dialog->deleteLater();
    if (code != QDialog::Accepted)
        co_return std::nullopt;
    co_return picked;
}

} // namespace kelvra
