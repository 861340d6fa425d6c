#pragma once
// The platform's colour picker behind an interface, so a test answers instead of a dialog:
// a colour wheel with an editable colour code, opened with a title and a starting colour.

#include <QtCore/QString>
#include <QtGui/QColor>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QWidget;

namespace kelvra {

class ColourPicker {
public:
    virtual ~ColourPicker() = default;
    // The chosen colour; none when dismissed or when the dialog went with its parent.
    virtual QCoro::Task<std::optional<QColor>> pickColour(QWidget *parent, QString title,
                                                          QColor initial) = 0;
};

// Tests put theirs here; null restores the platform's.
void setColourPickerForTests(std::shared_ptr<ColourPicker> picker);
ColourPicker &colourPicker();

} // namespace kelvra
