#pragma once
// Where a screen of any area opens the e-receipt dialog. The checkout feature registers its
// dialog here at start-up; without it a request opens nothing.

#include "ui_common/printing/pos_receipt_dialog_model.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace kelvra {

class ProviderContainer;

using PosReceiptDialogShow = std::function<QCoro::Task<>(
    QWidget *parent, ProviderContainer &container, PosReceiptDialogArgs args)>;

// Made at static-initialisation time by the file that builds the dialog.
class PosReceiptDialogRegistration {
public:
    explicit PosReceiptDialogRegistration(PosReceiptDialogShow show);
};

// Opens the dialog window-modal, waits until it closes and shows the result's snack bar on
// `parent`'s window. `container` must outlive the dialog.
QCoro::Task<> showPosReceiptDialog(QWidget *parent, ProviderContainer &container,
                                   PosReceiptDialogArgs args);

} // namespace kelvra
