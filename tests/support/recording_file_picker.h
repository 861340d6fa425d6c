#pragma once
// A file picker that answers at once with the file it was given (or nothing), keeping the
// extensions it was asked for; it picks no dates.

#include "ui_common/file_picker.h"

#include <QtCore/QStringList>

#include <optional>

namespace kelvra::test {

class RecordingFilePicker final : public FilePicker {
public:
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString,
                                                    QStringList extensions) override
    {
        asked = extensions;
        co_return next;
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate, QDate, QDate) override
    {
        co_return std::nullopt;
    }

    std::optional<PickedFile> next;
    QStringList asked;
};

} // namespace kelvra::test
