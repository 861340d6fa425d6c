#pragma once
// A colour picker that answers in place of the platform's dialog: the colour a test set (none:
// dismissed), remembering the titles and starting colours it was opened with.

#include "ui_common/colour_picker.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra::test {

class AnsweringColourPicker final : public ColourPicker {
public:
    QCoro::Task<std::optional<QColor>> pickColour(QWidget *, QString title, QColor initial) override
    {
        titles << title;
        starts << initial;
        co_return answer;
    }
    std::optional<QColor> answer;
    QStringList titles;
    QList<QColor> starts;
};

} // namespace kelvra::test
