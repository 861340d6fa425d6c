// Demo routes of the back office's session screens: the session's Z-report as a small PDF
// named by the backend, and the step-up approval a force close asks for (the demo manager's
// PIN or the demo password).

#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QString>

namespace kelvra::test {

namespace {

// A one-page PDF with a line of text: enough for a viewer to open.
QByteArray demoZReportPdf(const QString &sessionId)
{
    const QByteArray text = "Z-Report " + sessionId.toLatin1();
    const QByteArray stream = "BT /F1 18 Tf 72 720 Td (" + text + ") Tj ET";
    QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R"
        " /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream +
            "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

void registerDemoSessionAdminRoutes(FakeBackend &retail)
{
    retail.on("GET", QStringLiteral("/api/v1/reports/z-report/:id/pdf"),
              [](const RecordedRequest &request, const RouteParams &params) {
                  const QString id = params.value(QStringLiteral("id"));
                  const QString paper = request.queryValue(QStringLiteral("paper"));
                  return FakeResponse::raw(200, demoZReportPdf(id), "application/pdf")
                      .withHeader("Content-Disposition",
                                  "attachment; filename=\"z-report_" + id.toUtf8() + "_" +
                                      (paper.isEmpty() ? QByteArray("a4") : paper.toUtf8()) +
                                      ".pdf\"");
              });
    retail.on("POST", QStringLiteral("/api/v1/auth/pos/step-up"),
              [](const RecordedRequest &request, const RouteParams &) {
                  Json body;
                  try {
                      body = request.json();
                  } catch (...) {
                  }
                  const bool approved =
                      body.is_object() &&
                      (json::member(body, "manager_pin") == demo::kRetailManagerPin ||
                       json::member(body, "password") == demo::kPassword);
                  if (!approved)
                      return FakeResponse::json(422, Json{{"message", "Invalid manager PIN"}});
                  return FakeResponse::json(
                      200, Json{{"data", {{"token", "demo-step-up-token"}, {"expires_in", 300}}}});
              });
}

} // namespace kelvra::test
