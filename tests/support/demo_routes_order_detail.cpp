// Demo routes behind the order sheet's documents: the server-made invoice of any order as a
// small PDF, and the e-mailed receipt, which the demo only acknowledges.

#include "support/demo_routes.h"

#include "support/fake_backend.h"

#include <QtCore/QList>

#include <algorithm>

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

QByteArray demoPdf(const QList<QByteArray> &pageContents, int pageWidth, int pageHeight)
{
    // Objects: the catalogue, the page tree, the two fonts, then each page and its content.
    const qsizetype pageCount = std::max<qsizetype>(1, pageContents.size());
    const auto ref = [](qsizetype object) { return QByteArray::number(object) + " 0 R"; };
    QByteArray kids;
    for (qsizetype page = 0; page < pageCount; ++page)
        kids += (page ? " " : "") + ref(5 + 2 * page);
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pageCount) + " >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>",
    };
    for (qsizetype page = 0; page < pageCount; ++page) {
        const QByteArray content = pageContents.value(page);
        const QByteArray stream =
            content.endsWith('\n') || content.isEmpty() ? content : content + '\n';
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(pageWidth) +
                       ' ' + QByteArray::number(pageHeight) + "] /Contents " + ref(6 + 2 * page) +
                       " /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> >>";
        objects << "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream +
                       "endstream";
    }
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

QByteArray demoOnePagePdf(const QByteArray &content, int pageWidth, int pageHeight)
{
    return demoPdf({content}, pageWidth, pageHeight);
}

QByteArray demoPdfText(const QString &text)
{
    QByteArray out = "(";
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'(' || code == u')' || code == u'\\') {
            out += '\\';
            out += char(code);
        } else if (code >= 0x20 && code < 0x7f) {
            out += char(code);
        } else if (code >= 0xa0 && code <= 0xff) {
            // WinAnsi agrees with Latin-1 here; written as an octal escape.
            out += '\\' + QByteArray::number(code, 8);
        } else {
            out += '?';
        }
    }
    return out + ')';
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
