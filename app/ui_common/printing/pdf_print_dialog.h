#pragma once
// The system print dialog for a finished PDF, as a document viewer offers it: the printer
// starts on the document's own page size and each page is painted as it is, fitted to the
// paper the user ends up choosing.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace kelvra {

// Opened window-modal over `parent`, without a nested event loop. True once printed; false
// when the user cancelled, the document cannot be read or the printer refused the job.
QCoro::Task<bool> printPdfWithSystemDialog(QWidget *parent, QByteArray pdf, QString jobName);

} // namespace kelvra
