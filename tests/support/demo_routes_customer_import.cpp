// Demo customer imports for the standalone fake backend: an uploaded CSV becomes a pending job
// that is processing at the first status read and completed at the second, with one row
// skipped as a duplicate and one rejected, both listed in its error report. The template and
// the reports are CSV files. A repeated "Idempotency-Key" answers the job it first started.

#include "support/demo_routes.h"

#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <memory>

namespace kelvra::test {

namespace {

constexpr auto kDemoCustomerImportPath = "/api/v1/imports/customers";

struct DemoCustomerImportJob {
    std::string id;
    std::string filename;
    int reads = 0; // status reads so far
};

struct DemoCustomerImports {
    QHash<QString, DemoCustomerImportJob> jobs;
    QHash<QByteArray, QString> byKey; // Idempotency-Key -> job id
    int nextJob = 1;
};

Json demoCustomerImportJson(const DemoCustomerImportJob &job)
{
    constexpr int total = 12;
    const char *status = job.reads == 0 ? "pending" : job.reads == 1 ? "processing" : "completed";
    const int processed = job.reads == 0 ? 0 : job.reads == 1 ? 6 : total;
    Json stats = job.reads >= 2 ? Json{{"created", 10}, {"skipped", 1}, {"errors", 1}}
                                : Json{{"created", job.reads == 1 ? 5 : 0},
                                       {"skipped", job.reads == 1 ? 1 : 0},
                                       {"errors", 0}};
    return {{"id", job.id},
            {"status", status},
            {"total_rows", job.reads == 0 ? 0 : total},
            {"processed_rows", processed},
            {"percent", processed * 100 / total},
            {"stats", std::move(stats)},
            {"original_filename", job.filename},
            {"error", nullptr},
            {"has_error_report", job.reads >= 2}};
}

// The upload's file name as the multipart part names it.
std::string demoCustomerImportFilename(const QByteArray &body)
{
    static const QRegularExpression part(QStringLiteral("filename=\"([^\"]*)\""));
    const QRegularExpressionMatch match = part.match(QString::fromUtf8(body));
    return match.hasMatch() ? match.captured(1).toStdString() : std::string("customers.csv");
}

FakeResponse demoCustomerImportCsv(const QByteArray &text)
{
    return FakeResponse::raw(200, text, "text/csv");
}

} // namespace

void registerDemoCustomerImportRoutes(FakeBackend &retail)
{
    auto imports = std::make_shared<DemoCustomerImports>();
    const QString base = QString::fromLatin1(kDemoCustomerImportPath);

    retail.on("POST", base, [imports](const RecordedRequest &request, const RouteParams &) {
        const QByteArray key = request.header("idempotency-key");
        if (!key.isEmpty() && imports->byKey.contains(key)) {
            const DemoCustomerImportJob &first = imports->jobs[imports->byKey.value(key)];
            return FakeResponse::json(202, {{"data", demoCustomerImportJson(first)}});
        }
        DemoCustomerImportJob job;
        job.id = "imp-" + std::to_string(imports->nextJob++);
        if (!key.isEmpty())
            imports->byKey.insert(key, QString::fromStdString(job.id));
        job.filename = demoCustomerImportFilename(request.body);
        imports->jobs.insert(QString::fromStdString(job.id), job);
        return FakeResponse::json(202, {{"data", demoCustomerImportJson(job)}});
    });
    retail.on("GET", base + QStringLiteral("/:id"),
              [imports](const RecordedRequest &, const RouteParams &params) {
                  auto found = imports->jobs.find(params.value(QStringLiteral("id")));
                  if (found == imports->jobs.end())
                      return FakeResponse::json(404, {{"message", "Import not found."}});
                  ++found->reads;
                  return FakeResponse::json(200, {{"data", demoCustomerImportJson(*found)}});
              });
    retail.on("GET", base + QStringLiteral("/:id/errors.csv"),
              [imports](const RecordedRequest &, const RouteParams &params) {
                  if (!imports->jobs.contains(params.value(QStringLiteral("id"))))
                      return FakeResponse::json(404, {{"message", "Import not found."}});
                  return demoCustomerImportCsv(
                      "row,email,phone,error\n"
                      "4,mariyam.shareef@example.mv,,Skipped: a customer with this email exists\n"
                      "9,,12,The phone must be a valid number.\n");
              });
    // After ":id", so it answers first.
    retail.on("GET", base + QStringLiteral("/template"),
              [](const RecordedRequest &, const RouteParams &) {
                  return demoCustomerImportCsv(
                      "first_name,last_name,email,phone,tags,note\n"
                      "Aminath,Hassan,aminath@example.mv,+9607700000,vip,Prefers e-mail\n");
              });
}

} // namespace kelvra::test
