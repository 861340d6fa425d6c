#include "ui_common/colour_picker.h"

#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtWidgets/QColorDialog>

namespace kelvra {

namespace {

class PlatformColourPicker final : public ColourPicker {
public:
    QCoro::Task<std::optional<QColor>> pickColour(QWidget *parent, QString title,
                                                  QColor initial) override
    {
        QPointer<QColorDialog> dialog = new QColorDialog(initial, parent);
        dialog->setWindowTitle(title);
        dialog->setOption(QColorDialog::DontUseNativeDialog);
        dialog->setMaximumSize(440, 620);
        const int result = co_await showModal(dialog);
        if (!dialog)
            co_return std::nullopt;
        const QColor chosen = dialog->selectedColor();
        dialog->deleteLater();
        if (result != QDialog::Accepted || !chosen.isValid())
            co_return std::nullopt;
        co_return chosen;
    }
};

std::shared_ptr<ColourPicker> &colourPickerOverride()
{
    static std::shared_ptr<ColourPicker> picker;
    return picker;
}

} // namespace

void setColourPickerForTests(std::shared_ptr<ColourPicker> picker)
{
    colourPickerOverride() = std::move(picker);
}

ColourPicker &colourPicker()
{
    static PlatformColourPicker platform;
    if (const std::shared_ptr<ColourPicker> &given = colourPickerOverride())
        return *given;
    return platform;
}

} // namespace kelvra
