#pragma once
// The system's save-file dialog for bytes made elsewhere (a server's CSV file): the user
// chooses the place, and nothing is written when they cancel. Behind an interface so a test
// answers instead of a native dialog.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QWidget;

namespace kelvra {

class SaveFileDialog {
public:
    virtual ~SaveFileDialog() = default;
    // The chosen path; none when cancelled. `extension` without a dot ("csv").
    virtual QCoro::Task<std::optional<QString>> askSavePath(QWidget *parent, QString suggestedName,
                                                            QString extension) = 0;
};

// The platform's dialog, opened without a nested event loop.
std::shared_ptr<SaveFileDialog> platformSaveFileDialog();
// Tests put theirs here; null restores the platform's.
void setSaveFileDialogForTests(std::shared_ptr<SaveFileDialog> dialog);
SaveFileDialog &saveFileDialog();

// Offers `bytes` under `suggestedName`, reduced to a clean base name ending in `extension`
// (a name may come from a server), and writes them where the user chose. False when the
// user cancelled; throws AppException when the file cannot be written.
QCoro::Task<bool> saveBytesToFile(QWidget *parent, QByteArray bytes, QString suggestedName,
                                  QString extension);
// As saveBytesToFile, answering the written file's path (shown to the user); none when the
// user cancelled.
QCoro::Task<std::optional<QString>> saveBytesToChosenFile(QWidget *parent, QByteArray bytes,
                                                          QString suggestedName, QString extension);

} // namespace kelvra
