#include "ui_common/save_file_dialog.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/file_save.h"
#include "ui_common/show_modal.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QFileDialog>

namespace kelvra {

namespace {

class PlatformSaveFileDialog final : public SaveFileDialog {
public:
    QCoro::Task<std::optional<QString>> askSavePath(QWidget *parent, QString suggestedName,
                                                    QString extension) override
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        QPointer<QFileDialog> dialog = new QFileDialog(
            parent, QStringLiteral("Save file"), QDir(folder).filePath(suggestedName),
            QStringLiteral("%1 files (*.%2)").arg(extension.toUpper(), extension));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(extension);
        const int result = co_await showModal(dialog);
        if (!dialog)
            co_return std::nullopt;
        const QStringList chosen = dialog->selectedFiles();
        dialog->deleteLater();
        if (result != QDialog::Accepted || chosen.isEmpty())
            co_return std::nullopt;
        co_return chosen.first();
    }
};

std::shared_ptr<SaveFileDialog> &saveFileDialogOverride()
{
    static std::shared_ptr<SaveFileDialog> dialog;
    return dialog;
}

} // namespace

std::shared_ptr<SaveFileDialog> platformSaveFileDialog()
{
    static const std::shared_ptr<SaveFileDialog> dialog =
        std::make_shared<PlatformSaveFileDialog>();
    return dialog;
}

void setSaveFileDialogForTests(std::shared_ptr<SaveFileDialog> dialog)
{
    saveFileDialogOverride() = std::move(dialog);
}

SaveFileDialog &saveFileDialog()
{
    if (const std::shared_ptr<SaveFileDialog> &dialog = saveFileDialogOverride())
        return *dialog;
    return *platformSaveFileDialog();
}

QCoro::Task<bool> saveBytesToFile(QWidget *parent, QByteArray bytes, QString suggestedName,
                                  QString extension)
{
    auto saving = saveBytesToChosenFile(parent, std::move(bytes), std::move(suggestedName),
                                        std::move(extension));
    const std::optional<QString> path = co_await std::move(saving);
    co_return path.has_value();
}

QCoro::Task<std::optional<QString>> saveBytesToChosenFile(QWidget *parent, QByteArray bytes,
                                                          QString suggestedName, QString extension)
{
    const QString name = cleanFileName(suggestedName, extension);
    auto asking = saveFileDialog().askSavePath(parent, name, extension);
    const std::optional<QString> path = co_await std::move(asking);
    if (!path)
        co_return std::nullopt;
    // The user chose this place (the dialog asked before replacing a file), so it is
    // written whole or not at all.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppException(QStringLiteral("Could not write %1: %2")
                               .arg(QDir::toNativeSeparators(*path), file.errorString()));
    co_return QDir::toNativeSeparators(*path);
}

} // namespace kelvra
