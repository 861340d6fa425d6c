#pragma once
// Awaiting one answer from a picker shown in a bottom sheet, as the new order entry asks for a
// product, a variant, a saved address or a shipping method.

#include "ui_common/bottom_sheet.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <type_traits>

namespace kelvra {

// Shows `picker` in a sheet named `objectName` over `parent`'s window (at least three quarters
// of the window high when `tall`) until the picker emits `answered`, giving its value, or the
// sheet is dismissed, giving none.
template<typename Picker, typename Arg>
QCoro::Task<std::optional<std::decay_t<Arg>>>
pickInNewOrderSheet(QWidget *parent, const QString &objectName, Picker *picker,
                    void (Picker::*answered)(Arg), bool tall)
{
    QWidget *window = parent ? parent->window() : nullptr;
    QPointer<BottomSheet> sheet = new BottomSheet(window);
    sheet->setObjectName(objectName);
    if (window && tall)
        picker->setMinimumHeight(window->height() * 3 / 4);
    sheet->setContent(picker);
    auto result = std::make_shared<std::optional<std::decay_t<Arg>>>();
    QObject::connect(picker, answered, sheet, [sheet, result](Arg value) {
        *result = value;
        sheet->accept();
    });
    co_await sheet->execAsync();
    if (sheet)
        sheet->deleteLater();
    co_return *result;
}

} // namespace kelvra
