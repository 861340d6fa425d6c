// Demo routes behind the order sheet's documents: the server-made invoice of any order as a
// small PDF, and the e-mailed receipt, which the demo only acknowledges.

#include "support/demo_routes.h"

#include "support/fake_backend.h"

namespace kelvra::test {
namespace {

// A one-page PDF naming the order, enough for a viewer or a print dialog.
QByteArray demoOrderInvoicePdf(const QString &orderId)
{
    const QByteArray text = "Invoice " + orderId.toLatin1().replace('(', '_').replace(')', '_');
    const QByteArray stream = "BT /F1 18 Tf 72 720 Td (" + text + ") Tj ET";
    return demoOnePagePdf(stream, 612, 792);
}

} // namespace

QByteArray demoOnePagePdf(const QByteArray &content, int pageWidth, int pageHeight)
{
    const QByteArray stream = content.endsWith('\n') ? content : content + '\n';
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(pageWidth) + ' ' +
            QByteArray::number(pageHeight) +
            "] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

void registerDemoOrderDetailRoutes(FakeBackend &retail)
{
    retail.on("GET", QStringLiteral("/api/v1/orders/:id/invoice"),
              [](const RecordedRequest &, const RouteParams &params) {
                  return FakeResponse::raw(200, demoOrderInvoicePdf(params.value("id")),
                                           "application/pdf");
              });
    retail.on("POST", QStringLiteral("/api/v1/orders/:id/send-receipt"),
              [](const RecordedRequest &, const RouteParams &) {
                  return FakeResponse::json(200, {{"message", "Receipt sent."}});
              });
}

} // namespace kelvra::test
