#pragma once
// A save dialog that answers at once with the suggested name inside its own temporary folder
// (or nothing, when told to cancel), keeping what it was asked.

#include "ui_common/save_file_dialog.h"

#include <QtCore/QDir>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <optional>

namespace kelvra::test {

class RecordingSaveFileDialog final : public SaveFileDialog {
public:
    QCoro::Task<std::optional<QString>> askSavePath(QWidget *, QString suggestedName,
                                                    QString extension) override
    {
        suggested << suggestedName;
        extensions << extension;
        if (cancel)
            co_return std::nullopt;
        co_return QDir(folder.filePath(into)).filePath(suggestedName);
    }

    QTemporaryDir folder;
    // A folder inside `folder` the answers point into; empty for `folder` itself.
    QString into;
    bool cancel = false;
    QStringList suggested;
    QStringList extensions;
};

} // namespace kelvra::test
