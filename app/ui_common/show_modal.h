#pragma once
// Awaiting a dialog without a nested event loop: QDialog::exec() would run other coroutines
// and timers re-entrantly underneath the caller.

#include <qcoro/qcorotask.h>

class QDialog;

namespace kelvra {

// Opens `dialog` window-modal (QDialog::open) and resolves with its result code once it is
// finished, or with QDialog::Rejected if it is destroyed first. The caller keeps ownership;
// the result arrives after the dialog's signals are done, so it may be deleted right away.
QCoro::Task<int> showModal(QDialog *dialog);

} // namespace kelvra
