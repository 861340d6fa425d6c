#pragma once
// A day picker that answers in place of the platform's calendar: the day a test set (none:
// cancelled), counting the times it was asked and remembering the days it offered.

#include "ui_common/file_picker.h"

#include <optional>
#include <tuple>

namespace kelvra::test {

class AnsweringDayPicker final : public FilePicker {
public:
    std::optional<QDate> day;
    int asked = 0;
    std::tuple<QDate, QDate, QDate> offered; // initial, first, last
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString, QStringList) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate initial, QDate first,
                                               QDate last) override
    {
        ++asked;
        offered = {initial, first, last};
        co_return day;
    }
};

} // namespace kelvra::test
