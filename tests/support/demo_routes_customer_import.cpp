// Demo customer imports for the standalone fake backend, as the retail backend runs them: the
// uploaded CSV (the multipart part "file" of the client's form) is read into rows, and the job
// works through them as it is polled, pending at the upload, half of the rows processed at the
// first status read and the rest at the second. Each valid row becomes a customer through the
// customer routes (so the customer list shows it), a row whose e-mail or phone an existing
// customer has is skipped, and a row without an e-mail or phone, or with one that is not one,
// is rejected; skipped and rejected rows are listed in the job's error report under their row,
// the row's line in the file with the header as line 1. A file without an email or phone
// column fails the job. The template is a CSV file. A repeated "Idempotency-Key" answers the
// job it first started. Registered after the customer routes, which create the rows.

#include "support/demo_routes.h"

#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra::test {

namespace {

constexpr auto kDemoCustomerImportPath = "/api/v1/imports/customers";

// One data row of the file: its line (the header is line 1) and its cells by column name.
struct DemoCustomerImportRow {
    int line = 0;
    QHash<QString, QString> cells;
};

struct DemoCustomerImportJob {
    std::string id;
    std::string filename;
    // The uploader's credentials: the rows are created as that staff member.
    QByteArray authorization;
    std::vector<DemoCustomerImportRow> rows;
    std::size_t processed = 0;
    int reads = 0; // status reads so far
    int created = 0;
    int skipped = 0;
    int errors = 0;
    // The job's own failure; empty while it has none.
    std::string error;
    QStringList report; // "row,email,phone,error" lines
};

struct DemoCustomerImports {
    QHash<QString, DemoCustomerImportJob> jobs;
    QHash<QByteArray, QString> byKey; // Idempotency-Key -> job id
    int nextJob = 1;
};

const char *demoCustomerImportStatus(const DemoCustomerImportJob &job)
{
    if (!job.error.empty())
        return "failed";
    if (job.reads == 0)
        return "pending";
    return job.processed < job.rows.size() ? "processing" : "completed";
}

Json demoCustomerImportJson(const DemoCustomerImportJob &job)
{
    const int total = int(job.rows.size());
    const int processed = int(job.processed);
    const bool finished = job.reads > 0 && processed == total;
    return {{"id", job.id},
            {"status", demoCustomerImportStatus(job)},
            {"total_rows", total},
            {"processed_rows", processed},
            {"percent", total == 0 ? (finished ? 100 : 0) : processed * 100 / total},
            {"stats", {{"created", job.created}, {"skipped", job.skipped}, {"errors", job.errors}}},
            {"original_filename", job.filename},
            {"error", job.error.empty() ? Json() : Json(job.error)},
            {"has_error_report", !job.report.isEmpty()}};
}

// The parts of a multipart/form-data body under the boundary its content type names: the
// content of the part named `field`, and its file name.
struct DemoCustomerImportPart {
    QByteArray content;
    QString filename;
};

std::optional<DemoCustomerImportPart> demoCustomerImportPart(const RecordedRequest &request,
                                                             const QByteArray &field)
{
    static const QRegularExpression boundaryPattern(QStringLiteral("boundary=\"?([^\";]+)\"?"),
                                                    QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch boundary =
        boundaryPattern.match(QString::fromLatin1(request.header("content-type")));
    if (!boundary.hasMatch())
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary.captured(1).toLatin1();
    const QByteArray &body = request.body;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        qsizetype start = at + delimiter.size();
        if (body.mid(start, 2) == "--")
            break; // the closing delimiter
        start = body.indexOf("\r\n", start);
        if (start < 0)
            break;
        start += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", start);
        if (headersEnd < 0)
            break;
        const QByteArray headers = body.mid(start, headersEnd - start);
        const qsizetype contentStart = headersEnd + 4;
        const qsizetype next = body.indexOf("\r\n" + delimiter, contentStart);
        if (next < 0)
            break;
        static const QRegularExpression namePattern(QStringLiteral("name=\"([^\"]*)\""));
        static const QRegularExpression filePattern(QStringLiteral("filename=\"([^\"]*)\""));
        const QString text = QString::fromUtf8(headers);
        if (namePattern.match(text).captured(1).toUtf8() == field)
            return DemoCustomerImportPart{body.mid(contentStart, next - contentStart),
                                          filePattern.match(text).captured(1)};
        at = next + 2;
    }
    return std::nullopt;
}

// CSV records with their first line (from 1): quoted fields may hold commas, doubled quotes and
// line breaks; a byte-order mark is skipped.
std::vector<std::pair<int, QStringList>> demoCustomerImportRecords(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    std::vector<std::pair<int, QStringList>> records;
    QStringList cells;
    QString cell;
    bool quoted = false;
    int line = 1;
    int recordLine = 1;
    const auto endRecord = [&] {
        cells << cell;
        cell.clear();
        const bool blank = std::all_of(cells.cbegin(), cells.cend(), [](const QString &each) {
            return each.trimmed().isEmpty();
        });
        if (!blank)
            records.emplace_back(recordLine, cells);
        cells.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                if (c == u'\n')
                    ++line;
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            cells << cell;
            cell.clear();
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endRecord();
            recordLine = ++line;
        } else {
            cell += c;
        }
    }
    if (!cell.isEmpty() || !cells.isEmpty())
        endRecord();
    return records;
}

QString demoCustomerImportCsvField(QString text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Why the row cannot become a customer; none when it can.
std::optional<QString> demoCustomerImportRowError(const DemoCustomerImportRow &row)
{
    static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    static const QRegularExpression phone(QStringLiteral("^\\+?[0-9][0-9 ()-]{5,}[0-9]$"));
    const QString mail = row.cells.value(QStringLiteral("email")).trimmed();
    const QString number = row.cells.value(QStringLiteral("phone")).trimmed();
    if (mail.isEmpty() && number.isEmpty())
        return QStringLiteral("An email or a phone is required.");
    if (!mail.isEmpty() && !email.match(mail).hasMatch())
        return QStringLiteral("The email must be a valid email address.");
    if (!number.isEmpty() && !phone.match(number).hasMatch())
        return QStringLiteral("The phone must be a valid number.");
    return std::nullopt;
}

Json demoCustomerImportBody(const DemoCustomerImportRow &row)
{
    Json body = Json::object();
    for (const char *key : {"first_name", "last_name", "email", "phone", "note"}) {
        const QString value = row.cells.value(QString::fromLatin1(key)).trimmed();
        if (!value.isEmpty())
            body[key] = value.toStdString();
    }
    Json tags = Json::array();
    for (const QString &tag : row.cells.value(QStringLiteral("tags"))
                                  .split(QRegularExpression(QStringLiteral("[;|]")))) {
        if (!tag.trimmed().isEmpty())
            tags.push_back(tag.trimmed().toStdString());
    }
    body["tags"] = std::move(tags);
    const QString marketing = row.cells.value(QStringLiteral("accepts_marketing")).trimmed();
    body["accepts_marketing"] =
        QStringList{QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("yes")}.contains(
            marketing.toLower());
    body["custom_fields"] = Json::object();
    return body;
}

// Creates the row through the customer routes, as the uploader, and counts how it went.
void demoCustomerImportProcess(FakeBackend &retail, DemoCustomerImportJob &job,
                               const DemoCustomerImportRow &row)
{
    const auto reject = [&](const QString &why, int &count) {
        ++count;
        job.report
            << QStringList{QString::number(row.line),
                           demoCustomerImportCsvField(row.cells.value(QStringLiteral("email"))),
                           demoCustomerImportCsvField(row.cells.value(QStringLiteral("phone"))),
                           demoCustomerImportCsvField(why)}
                   .join(u',');
    };
    if (const std::optional<QString> error = demoCustomerImportRowError(row)) {
        reject(*error, job.errors);
        return;
    }
    RecordedRequest create;
    create.method = "POST";
    create.path = QStringLiteral("/api/v1/customers");
    create.rawPath = create.path.toUtf8();
    create.headers.insert("authorization", job.authorization);
    create.headers.insert("content-type", "application/json");
    create.body = QByteArray::fromStdString(demoCustomerImportBody(row).dump());
    const FakeResponse made = retail.dispatch(create);
    if (made.status == 201)
        ++job.created;
    else if (made.status == 409)
        reject(QStringLiteral("Skipped: a customer with this email or phone exists"), job.skipped);
    else
        reject(json::toQString(json::member(made.body, "message")), job.errors);
}

// The job as the upload leaves it: the file's rows, or the reason it cannot be imported.
DemoCustomerImportJob demoCustomerImportJob(const DemoCustomerImportPart &file)
{
    DemoCustomerImportJob job;
    job.filename =
        file.filename.isEmpty() ? std::string("customers.csv") : file.filename.toStdString();
    const std::vector<std::pair<int, QStringList>> records =
        demoCustomerImportRecords(file.content);
    QStringList columns;
    if (!records.empty()) {
        for (const QString &name : records.front().second)
            columns << name.trimmed().toLower().replace(u' ', u'_');
    }
    for (std::size_t i = 1; i < records.size(); ++i) {
        DemoCustomerImportRow row;
        row.line = records[i].first;
        for (qsizetype c = 0; c < columns.size(); ++c)
            row.cells.insert(columns[c], records[i].second.value(c));
        job.rows.push_back(std::move(row));
    }
    if (!columns.contains(QStringLiteral("email")) && !columns.contains(QStringLiteral("phone")))
        job.error = "The file has no email or phone column.";
    return job;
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
        if (!request.header("authorization").startsWith("Bearer "))
            return FakeResponse::json(401, {{"message", "Unauthenticated."}});
        const QByteArray key = request.header("idempotency-key");
        if (!key.isEmpty() && imports->byKey.contains(key)) {
            const DemoCustomerImportJob &first = imports->jobs[imports->byKey.value(key)];
            return FakeResponse::json(202, {{"data", demoCustomerImportJson(first)}});
        }
        const std::optional<DemoCustomerImportPart> file =
            demoCustomerImportPart(request, QByteArrayLiteral("file"));
        if (!file)
            return FakeResponse::json(
                422, {{"message", "The file field is required."},
                      {"errors", {{"file", Json::array({"The file field is required."})}}}});
        DemoCustomerImportJob job = demoCustomerImportJob(*file);
        job.id = "imp-" + std::to_string(imports->nextJob++);
        job.authorization = request.header("authorization");
        if (!key.isEmpty())
            imports->byKey.insert(key, QString::fromStdString(job.id));
        imports->jobs.insert(QString::fromStdString(job.id), job);
        return FakeResponse::json(202, {{"data", demoCustomerImportJson(job)}});
    });
    retail.on("GET", base + QStringLiteral("/:id"),
              [imports, &retail](const RecordedRequest &, const RouteParams &params) {
                  auto found = imports->jobs.find(params.value(QStringLiteral("id")));
                  if (found == imports->jobs.end())
                      return FakeResponse::json(404, {{"message", "Import not found."}});
                  DemoCustomerImportJob &job = *found;
                  ++job.reads;
                  if (job.error.empty()) {
                      // Half of the rows at the first read, the rest at the second.
                      const std::size_t until =
                          job.reads == 1 ? job.rows.size() / 2 : job.rows.size();
                      for (; job.processed < until; ++job.processed)
                          demoCustomerImportProcess(retail, job, job.rows[job.processed]);
                  }
                  return FakeResponse::json(200, {{"data", demoCustomerImportJson(job)}});
              });
    retail.on("GET", base + QStringLiteral("/:id/errors.csv"),
              [imports](const RecordedRequest &, const RouteParams &params) {
                  const auto found = imports->jobs.constFind(params.value(QStringLiteral("id")));
                  if (found == imports->jobs.constEnd())
                      return FakeResponse::json(404, {{"message", "Import not found."}});
                  return demoCustomerImportCsv(
                      (QStringList{QStringLiteral("row,email,phone,error")} + found->report)
                          .join(u'\n')
                          .toUtf8() +
                      '\n');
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
