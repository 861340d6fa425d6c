#pragma once
// The cash drawer pages' shared dialogs: the modal frame every drawer dialog opens in, and a
// session's X (mid-shift) or Z (end-of-session) report fetched from the server and shown as a
// PDF drawn on this device, to print or save.

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

class QDialog;
class QWidget;

namespace kelvra {

class ProviderContainer;

// Opens `dialog` modal over its window and answers its result once it has closed. A click
// outside never closes it; the dialog itself refuses Escape while it is saving. The caller keeps
// ownership and releases the dialog's fields only after this returns.
QCoro::Task<int> cashDialog(QDialog *dialog);

// Fetches the Z report (`final`) or the X report of `sessionId` and shows it until closed. A
// failure shows "Cash report failed: " and its reason in a snack bar over `screen`; once
// `screen` is gone nothing is shown.
QCoro::Task<> showCashReport(QWidget *screen, ProviderContainer &container, bool final,
                             QString sessionId);

} // namespace kelvra
