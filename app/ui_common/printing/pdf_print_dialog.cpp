#include "ui_common/printing/pdf_print_dialog.h"

#include "ui_common/printing/qt_system_printing.h"
#include "ui_common/show_modal.h"

#include <QtCore/QBuffer>
#include <QtCore/QPointer>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtPdf/QPdfDocument>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

#include <memory>
#include <optional>

namespace kelvra {

namespace {

// The first page's size in points; none when the bytes are no readable document.
std::optional<QSizeF> pdfPrintFirstPageSize(const QByteArray &pdf)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() == 0)
        return std::nullopt;
    const QSizeF size = document.pagePointSize(0);
    if (size.isEmpty())
        return std::nullopt;
    return size;
}

} // namespace

QCoro::Task<bool> printPdfWithSystemDialog(QWidget *parent, QByteArray pdf, QString jobName)
{
    const std::optional<QSizeF> pageSize = pdfPrintFirstPageSize(pdf);
    if (!pageSize)
        co_return false;
    // Outlives the dialog's await: the dialog writes the user's choices into it.
    const auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    // A page size is kept upright; a wide first page turns the layout instead.
    const bool wide = pageSize->width() > pageSize->height();
    const QPageSize paper(wide ? pageSize->transposed() : *pageSize, QPageSize::Point, QString(),
                          QPageSize::FuzzyMatch);
    printer->setPageLayout(QPageLayout(paper, wide ? QPageLayout::Landscape : QPageLayout::Portrait,
                                       QMarginsF(), QPageLayout::Point));
    QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get(), parent);
    dialog->setObjectName(QStringLiteral("pdfPrintDialog"));
    dialog->setWindowTitle(jobName);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    if (dialog)
        dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return false;
    co_return QtSystemPrinting::paintPdf(*printer, pdf);
}

} // namespace kelvra
