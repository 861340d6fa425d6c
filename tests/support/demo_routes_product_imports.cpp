// Demo bulk product imports for the standalone fake backend, as the retail backend runs them.
// A spreadsheet is uploaded as the form part "file" and stored; a job is then started on the
// stored file as a dry run or a commit, and works through its rows as it is read: pending at
// the start, a third of the rows more at each read, so a file of three rows completes at the
// third read. A row needs a title and a price that is a number; it matches an existing product
// of the catalogue by the job's "match_by" keys in order (handle, SKU, barcode), and is then
// updated or skipped as "update_existing" says, else created. A commit writes through the
// catalogue's own routes, so the product list shows what it made; a dry run writes nothing.
// Rows in error are kept in the job's error sample and report, under their line in the file
// (the header is line 1). Only CSV and TXT files are read here; a spreadsheet file fails its
// job. A failed or cancelled job can be retried, a pending or processing one cancelled. A
// repeated "Idempotency-Key" answers the job it first started. The image localisation of
// imported pictures has three pending at start, one fewer at each read.

#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra::test {

namespace {

constexpr auto kDemoProductImportsPath = "/api/v1/imports/products";
constexpr int kDemoProductImportSampleSize = 20;

struct DemoProductImportRow {
    int line = 0;
    QHash<QString, QString> cells;
};

struct DemoProductImportUpload {
    std::string filePath;
    QString filename;
    QByteArray content;
};

struct DemoProductImportJob {
    std::string id;
    QByteArray store;
    QByteArray authorization;
    Json options; // the create body as sent
    QString filename;
    QByteArray content;
    std::vector<DemoProductImportRow> rows;
    std::size_t processed = 0;
    bool parsed = false;
    std::string status = "pending";
    std::string error;
    int created = 0;
    int updated = 0;
    int skipped = 0;
    int variantsCreated = 0;
    int variantsUpdated = 0;
    Json sample = Json::array();
    int errorsCount = 0;
    QStringList report; // "row,sku,error" lines
    std::string batchId;
    std::string createdAt;
    std::string startedAt;
    std::string completedAt;
};

struct DemoProductImports {
    QHash<QString, DemoProductImportUpload> uploads; // by file path
    std::vector<DemoProductImportJob> jobs;          // oldest first
    QHash<QByteArray, std::string> byKey;            // Idempotency-Key -> job id
    int nextUpload = 1;
    int nextJob = 1;
    int imageReads = 0;
};

DemoProductImportJob *demoProductImportFind(DemoProductImports &imports, const QString &id,
                                            const QByteArray &store)
{
    for (DemoProductImportJob &job : imports.jobs) {
        if (QString::fromStdString(job.id) == id && job.store == store)
            return &job;
    }
    return nullptr;
}

Json demoProductImportJson(const DemoProductImportJob &job)
{
    const int total = int(job.rows.size());
    const int processed = int(job.processed);
    const auto optional = [](const std::string &text) {
        return text.empty() ? Json() : Json(text);
    };
    const int percent =
        total == 0 ? (job.status == "completed" ? 100 : 0) : processed * 100 / total;
    return {
        {"id", job.id},
        {"store_id", job.store.toStdString()},
        {"user_id", 1},
        {"status", job.status},
        {"mode", json::member(job.options, "mode")},
        {"total_rows", total},
        {"processed_rows", processed},
        {"percent", percent},
        {"stats",
         {{"created", job.created},
          {"updated", job.updated},
          {"skipped", job.skipped},
          {"variants_created", job.variantsCreated},
          {"variants_updated", job.variantsUpdated},
          {"errors_count", job.errorsCount},
          {"errors_sample", job.sample}}},
        {"options", job.options},
        {"original_filename", job.filename.isEmpty() ? Json() : Json(job.filename.toStdString())},
        {"source_platform", json::member(job.options, "source_platform")},
        {"error", optional(job.error)},
        {"has_error_report", !job.report.isEmpty()},
        {"has_preview_report", false},
        {"batch_id", optional(job.batchId)},
        {"started_at", optional(job.startedAt)},
        {"completed_at", optional(job.completedAt)},
        {"created_at", job.createdAt},
        {"updated_at", demoNowIso()}};
}

std::optional<DemoProductImportUpload> demoProductImportFilePart(const RecordedRequest &request)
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
    static const QRegularExpression namePattern(QStringLiteral("name=\"([^\"]*)\""));
    static const QRegularExpression filePattern(QStringLiteral("filename=\"([^\"]*)\""));
    while (at >= 0) {
        qsizetype start = at + delimiter.size();
        if (body.mid(start, 2) == "--")
            break;
        start = body.indexOf("\r\n", start);
        if (start < 0)
            break;
        start += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", start);
        if (headersEnd < 0)
            break;
        const QString headers = QString::fromUtf8(body.mid(start, headersEnd - start));
        const qsizetype contentStart = headersEnd + 4;
        const qsizetype next = body.indexOf("\r\n" + delimiter, contentStart);
        if (next < 0)
            break;
        if (namePattern.match(headers).captured(1) == QLatin1String("file"))
            return DemoProductImportUpload{{},
                                           filePattern.match(headers).captured(1),
                                           body.mid(contentStart, next - contentStart)};
        at = next + 2;
    }
    return std::nullopt;
}

// CSV records with their first line (from 1); quoted fields may hold commas, doubled quotes
// and line breaks; a byte-order mark is skipped and blank records are left out.
std::vector<std::pair<int, QStringList>> demoProductImportRecords(QByteArray bytes)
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
        if (std::any_of(cells.cbegin(), cells.cend(),
                        [](const QString &each) { return !each.trimmed().isEmpty(); }))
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

QString demoProductImportCsvField(QString text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Reads the stored file into rows; a file the demo cannot read fails the job.
void demoProductImportParse(DemoProductImportJob &job)
{
    job.parsed = true;
    const QString lower = job.filename.toLower();
    if (lower.endsWith(QLatin1String(".xls")) || lower.endsWith(QLatin1String(".xlsx"))) {
        job.error = "The demo server reads CSV files only.";
        return;
    }
    const std::vector<std::pair<int, QStringList>> records = demoProductImportRecords(job.content);
    QStringList columns;
    if (!records.empty()) {
        for (const QString &name : records.front().second)
            columns << name.trimmed().toLower().replace(u' ', u'_');
    }
    if (!columns.contains(QStringLiteral("title"))) {
        job.error = "The file has no title column.";
        return;
    }
    for (std::size_t i = 1; i < records.size(); ++i) {
        DemoProductImportRow row;
        row.line = records[i].first;
        for (qsizetype c = 0; c < columns.size(); ++c)
            row.cells.insert(columns[c], records[i].second.value(c).trimmed());
        job.rows.push_back(std::move(row));
    }
}

std::optional<QString> demoProductImportRowError(const DemoProductImportRow &row)
{
    if (row.cells.value(QStringLiteral("title")).isEmpty())
        return QStringLiteral("The title is required.");
    bool number = false;
    const double price = row.cells.value(QStringLiteral("price")).toDouble(&number);
    if (!row.cells.value(QStringLiteral("price")).isEmpty() && (!number || price < 0))
        return QStringLiteral("The price must be a number of 0 or more.");
    return std::nullopt;
}

RecordedRequest demoProductImportCatalogueRequest(const DemoProductImportJob &job,
                                                  const char *method, const QString &path)
{
    RecordedRequest request;
    request.method = method;
    request.path = path;
    request.rawPath = path.toUtf8();
    request.headers.insert("authorization", job.authorization);
    request.headers.insert("x-store-id", job.store);
    request.headers.insert("content-type", "application/json");
    return request;
}

// A routed answer's JSON, whether the route wrote it as JSON or as text.
Json demoProductImportAnswerJson(const FakeResponse &answer)
{
    if (!answer.body.is_null() || answer.rawBody.isEmpty())
        return answer.body;
    const Json parsed = json::parse(answer.rawBody);
    return parsed.is_discarded() ? Json() : parsed;
}

// The catalogue's product that the row names by the first match key that finds one.
Json demoProductImportMatch(FakeBackend &retail, const DemoProductImportJob &job,
                            const DemoProductImportRow &row)
{
    const Json &keys = json::member(job.options, "match_by");
    if (!keys.is_array())
        return Json();
    for (const Json &key : keys) {
        const QString name = json::toQString(key);
        const QString value = row.cells.value(name);
        if (value.isEmpty())
            continue;
        RecordedRequest search =
            demoProductImportCatalogueRequest(job, "GET", QStringLiteral("/api/v1/products"));
        search.query.addQueryItem(QStringLiteral("search"), value);
        search.query.addQueryItem(QStringLiteral("status"), QStringLiteral("all"));
        search.query.addQueryItem(QStringLiteral("per_page"), QStringLiteral("100"));
        search.rawQuery = search.query.toString(QUrl::FullyEncoded).toUtf8();
        const FakeResponse found = retail.dispatch(search);
        const Json products = json::member(demoProductImportAnswerJson(found), "data");
        if (!products.is_array())
            continue;
        for (const Json &product : products) {
            if (name == QLatin1String("handle")) {
                if (json::toQString(json::member(product, "slug")) == value ||
                    json::toQString(json::member(product, "handle")) == value)
                    return product;
                continue;
            }
            const Json &variants = json::member(product, "variants");
            if (!variants.is_array())
                continue;
            for (const Json &variant : variants) {
                if (json::toQString(json::member(variant, name.toStdString())) == value)
                    return product;
            }
        }
    }
    return Json();
}

Json demoProductImportProductBody(const DemoProductImportRow &row)
{
    Json body = Json::object();
    for (const char *key : {"title", "vendor", "product_type"}) {
        const QString value = row.cells.value(QString::fromLatin1(key));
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
    return body;
}

void demoProductImportProcess(FakeBackend &retail, DemoProductImportJob &job,
                              const DemoProductImportRow &row)
{
    const auto fail = [&](const QString &why) {
        ++job.errorsCount;
        const QString sku = row.cells.value(QStringLiteral("sku"));
        if (int(job.sample.size()) < kDemoProductImportSampleSize)
            job.sample.push_back({{"row", row.line},
                                  {"sku", sku.isEmpty() ? Json() : Json(sku.toStdString())},
                                  {"message", why.toStdString()}});
        job.report << QStringList{QString::number(row.line), demoProductImportCsvField(sku),
                                  demoProductImportCsvField(why)}
                          .join(u',');
    };
    if (const std::optional<QString> error = demoProductImportRowError(row)) {
        fail(*error);
        return;
    }
    const bool commit = json::toQString(json::member(job.options, "mode")) == "commit";
    const Json existing = demoProductImportMatch(retail, job, row);
    if (!existing.is_null()) {
        if (json::toQString(json::member(job.options, "update_existing")) == "skip") {
            ++job.skipped;
            return;
        }
        if (commit) {
            RecordedRequest update = demoProductImportCatalogueRequest(
                job, "PUT",
                QStringLiteral("/api/v1/products/") +
                    json::toQString(json::member(existing, "id")));
            update.body = QByteArray::fromStdString(demoProductImportProductBody(row).dump());
            const FakeResponse answer = retail.dispatch(update);
            if (answer.status >= 300) {
                fail(json::messageOr(demoProductImportAnswerJson(answer),
                                     QStringLiteral("The product was not saved.")));
                return;
            }
        }
        ++job.updated;
        ++job.variantsUpdated;
        return;
    }
    if (commit) {
        Json body = demoProductImportProductBody(row);
        Json variant{{"price", row.cells.value(QStringLiteral("price")).toDouble()}};
        for (const char *key : {"sku", "barcode"}) {
            const QString value = row.cells.value(QString::fromLatin1(key));
            if (!value.isEmpty())
                variant[key] = value.toStdString();
        }
        const QString quantity = row.cells.value(QStringLiteral("inventory_quantity"));
        if (!quantity.isEmpty())
            variant["inventory_quantity"] = quantity.toInt();
        body["variants"] = Json::array({variant});
        body["status"] = "active";
        RecordedRequest create =
            demoProductImportCatalogueRequest(job, "POST", QStringLiteral("/api/v1/products"));
        create.body = QByteArray::fromStdString(body.dump());
        const FakeResponse answer = retail.dispatch(create);
        if (answer.status >= 300) {
            fail(json::messageOr(demoProductImportAnswerJson(answer),
                                 QStringLiteral("The product was not saved.")));
            return;
        }
    }
    ++job.created;
    ++job.variantsCreated;
}

// One read's worth of work: the file read at the first, a third of the rows at each.
void demoProductImportAdvance(FakeBackend &retail, DemoProductImportJob &job)
{
    if (job.status != "pending" && job.status != "processing")
        return;
    if (!job.parsed) {
        demoProductImportParse(job);
        job.startedAt = demoNowIso();
        if (!job.error.empty()) {
            job.status = "failed";
            job.completedAt = demoNowIso();
            return;
        }
    }
    job.status = "processing";
    const std::size_t step = std::max<std::size_t>(1, (job.rows.size() + 2) / 3);
    const std::size_t until = std::min(job.rows.size(), job.processed + step);
    for (; job.processed < until; ++job.processed)
        demoProductImportProcess(retail, job, job.rows[job.processed]);
    if (job.processed == job.rows.size()) {
        job.status = "completed";
        job.completedAt = demoNowIso();
    }
}

void demoProductImportReset(DemoProductImportJob &job)
{
    job.rows.clear();
    job.processed = 0;
    job.parsed = false;
    job.status = "pending";
    job.error.clear();
    job.created = job.updated = job.skipped = 0;
    job.variantsCreated = job.variantsUpdated = 0;
    job.sample = Json::array();
    job.errorsCount = 0;
    job.report.clear();
    job.startedAt.clear();
    job.completedAt.clear();
}

FakeResponse demoProductImportFailure(int status, const char *message)
{
    return FakeResponse::json(status, {{"message", message}});
}

FakeResponse demoProductImportInvalid(const char *field, const char *message)
{
    return FakeResponse::json(422, {{"message", message}, {"errors", {{field, {message}}}}});
}

bool demoProductImportSignedIn(const RecordedRequest &request)
{
    return request.header("authorization").startsWith("Bearer ");
}

std::optional<FakeResponse> demoProductImportRefusal(const Json &body,
                                                     const DemoProductImports &imports)
{
    if (!body.is_object())
        return demoProductImportInvalid("file_path", "The file path field is required.");
    if (!imports.uploads.contains(json::toQString(json::member(body, "file_path"))))
        return demoProductImportInvalid("file_path", "The selected file path is invalid.");
    const QString mode = json::toQString(json::member(body, "mode"));
    if (mode != QLatin1String("dry_run") && mode != QLatin1String("commit"))
        return demoProductImportInvalid("mode", "The selected mode is invalid.");
    const QString strategy = json::toQString(json::member(body, "update_existing"));
    if (strategy != QLatin1String("update") && strategy != QLatin1String("skip"))
        return demoProductImportInvalid("update_existing",
                                        "The selected update existing is invalid.");
    const Json &keys = json::member(body, "match_by");
    if (!keys.is_array() || keys.empty())
        return demoProductImportInvalid("match_by", "The match by field is required.");
    for (const Json &key : keys) {
        const QString name = json::toQString(key);
        if (name != QLatin1String("handle") && name != QLatin1String("sku") &&
            name != QLatin1String("barcode"))
            return demoProductImportInvalid("match_by", "The selected match by is invalid.");
    }
    return std::nullopt;
}

FakeResponse demoProductImportCsv(const QByteArray &text)
{
    return FakeResponse::raw(200, text, "text/csv");
}

} // namespace

QByteArray demoProductImportTemplate()
{
    return "handle,title,vendor,product_type,tags,sku,barcode,price,inventory_quantity\n"
           "island-green-tea,Island green tea 100 g,Kelvra Foods,Tea,tea;hot,TEA-GREEN-100,"
           "8909100000101,45.00,24\n"
           "coconut-chips,Coconut chips 150 g,Kelvra Foods,Snacks,snack,CHIPS-COCO-150,"
           "8909100000118,32.50,40\n"
           "sample-row,Sample row with a price in words,Kelvra Foods,Snacks,,SAMPLE-1,,twelve,5\n";
}

void registerDemoProductImportRoutes(FakeBackend &retail)
{
    auto imports = std::make_shared<DemoProductImports>();
    const QString base = QString::fromLatin1(kDemoProductImportsPath);

    retail.on("GET", base, [imports](const RecordedRequest &request, const RouteParams &) {
        if (!demoProductImportSignedIn(request))
            return demoProductImportFailure(401, "Unauthenticated.");
        const QByteArray store = request.header("x-store-id");
        const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
        int perPage = request.queryValue(QStringLiteral("per_page")).toInt();
        perPage = perPage > 0 ? std::min(perPage, 100) : 20;
        std::vector<const DemoProductImportJob *> mine;
        for (auto job = imports->jobs.crbegin(); job != imports->jobs.crend(); ++job) {
            if (job->store == store)
                mine.push_back(&*job);
        }
        const int total = int(mine.size());
        const int lastPage = std::max(1, (total + perPage - 1) / perPage);
        Json data = Json::array();
        for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
            data.push_back(demoProductImportJson(*mine[std::size_t(i)]));
        return FakeResponse::json(200, {{"data", std::move(data)},
                                        {"meta",
                                         {{"current_page", page},
                                          {"last_page", lastPage},
                                          {"per_page", perPage},
                                          {"total", total}}}});
    });

    retail.on(
        "POST", base + QStringLiteral("/uploads"),
        [imports](const RecordedRequest &request, const RouteParams &) {
            if (!demoProductImportSignedIn(request))
                return demoProductImportFailure(401, "Unauthenticated.");
            std::optional<DemoProductImportUpload> file = demoProductImportFilePart(request);
            if (!file)
                return demoProductImportInvalid("file", "The file field is required.");
            static const QRegularExpression accepted(QStringLiteral("\\.(csv|txt|xls|xlsx)$"),
                                                     QRegularExpression::CaseInsensitiveOption);
            if (!accepted.match(file->filename).hasMatch())
                return demoProductImportInvalid(
                    "file", "The file must be a file of type: csv, txt, xls, xlsx.");
            file->filePath = "imports/products/" + std::to_string(imports->nextUpload++) + "/" +
                             QString(file->filename).replace(u'/', u'_').toStdString();
            imports->uploads.insert(QString::fromStdString(file->filePath), *file);
            return FakeResponse::json(201, {{"data",
                                             {{"file_path", file->filePath},
                                              {"original_filename", file->filename.toStdString()},
                                              {"storage_disk", "local"}}}});
        });

    retail.on("POST", base, [imports](const RecordedRequest &request, const RouteParams &) {
        if (!demoProductImportSignedIn(request))
            return demoProductImportFailure(401, "Unauthenticated.");
        const QByteArray store = request.header("x-store-id");
        const QByteArray key = request.header("idempotency-key");
        if (!key.isEmpty() && imports->byKey.contains(key)) {
            if (const DemoProductImportJob *first = demoProductImportFind(
                    *imports, QString::fromStdString(imports->byKey.value(key)), store))
                return FakeResponse::json(201, {{"data", demoProductImportJson(*first)}});
        }
        const Json body = request.json();
        if (std::optional<FakeResponse> refused = demoProductImportRefusal(body, *imports))
            return *refused;
        const DemoProductImportUpload &upload =
            imports->uploads[json::toQString(json::member(body, "file_path"))];
        DemoProductImportJob job;
        job.id = "pi-" + std::to_string(imports->nextJob++);
        job.store = store;
        job.authorization = request.header("authorization");
        job.options = body;
        const QString named = json::toQString(json::member(body, "original_filename"));
        job.filename = named.isEmpty() ? upload.filename : named;
        job.content = upload.content;
        job.batchId = "batch-" + job.id;
        job.createdAt = demoNowIso();
        if (!key.isEmpty())
            imports->byKey.insert(key, job.id);
        imports->jobs.push_back(job);
        return FakeResponse::json(201, {{"data", demoProductImportJson(job)}});
    });

    retail.on("GET", base + QStringLiteral("/:id"),
              [imports, &retail](const RecordedRequest &request, const RouteParams &params) {
                  if (!demoProductImportSignedIn(request))
                      return demoProductImportFailure(401, "Unauthenticated.");
                  DemoProductImportJob *job = demoProductImportFind(
                      *imports, params.value(QStringLiteral("id")), request.header("x-store-id"));
                  if (!job)
                      return demoProductImportFailure(404, "Import not found.");
                  demoProductImportAdvance(retail, *job);
                  return FakeResponse::json(200, {{"data", demoProductImportJson(*job)}});
              });

    retail.on("POST", base + QStringLiteral("/:id/retry"),
              [imports](const RecordedRequest &request, const RouteParams &params) {
                  if (!demoProductImportSignedIn(request))
                      return demoProductImportFailure(401, "Unauthenticated.");
                  DemoProductImportJob *job = demoProductImportFind(
                      *imports, params.value(QStringLiteral("id")), request.header("x-store-id"));
                  if (!job)
                      return demoProductImportFailure(404, "Import not found.");
                  if (job->status != "failed" && job->status != "cancelled")
                      return demoProductImportFailure(
                          422, "Only failed or cancelled imports can be retried.");
                  demoProductImportReset(*job);
                  return FakeResponse::json(200, {{"data", demoProductImportJson(*job)}});
              });

    retail.on("POST", base + QStringLiteral("/:id/cancel"),
              [imports](const RecordedRequest &request, const RouteParams &params) {
                  if (!demoProductImportSignedIn(request))
                      return demoProductImportFailure(401, "Unauthenticated.");
                  DemoProductImportJob *job = demoProductImportFind(
                      *imports, params.value(QStringLiteral("id")), request.header("x-store-id"));
                  if (!job)
                      return demoProductImportFailure(404, "Import not found.");
                  if (job->status != "pending" && job->status != "processing")
                      return demoProductImportFailure(
                          422, "Only queued or running imports can be cancelled.");
                  job->status = "cancelled";
                  job->completedAt = demoNowIso();
                  return FakeResponse::json(200, {{"data", demoProductImportJson(*job)}});
              });

    retail.on(
        "GET", base + QStringLiteral("/:id/errors.csv"),
        [imports](const RecordedRequest &request, const RouteParams &params) {
            if (!demoProductImportSignedIn(request))
                return demoProductImportFailure(401, "Unauthenticated.");
            const DemoProductImportJob *job = demoProductImportFind(
                *imports, params.value(QStringLiteral("id")), request.header("x-store-id"));
            if (!job)
                return demoProductImportFailure(404, "Import not found.");
            if (job->report.isEmpty())
                return demoProductImportFailure(404, "This import has no error report.");
            return demoProductImportCsv(
                (QStringList{QStringLiteral("row,sku,error")} + job->report).join(u'\n').toUtf8() +
                '\n');
        });

    // After ":id", so these answer first.
    retail.on("GET", base + QStringLiteral("/template"),
              [](const RecordedRequest &request, const RouteParams &) {
                  if (!demoProductImportSignedIn(request))
                      return demoProductImportFailure(401, "Unauthenticated.");
                  return demoProductImportCsv(demoProductImportTemplate());
              });
    retail.on("GET", base + QStringLiteral("/platforms"),
              [](const RecordedRequest &request, const RouteParams &) {
                  if (!demoProductImportSignedIn(request))
                      return demoProductImportFailure(401, "Unauthenticated.");
                  return FakeResponse::json(
                      200, {{"data",
                             {{"platforms", Json::array({{{"key", "shopify"},
                                                          {"label", "Shopify"},
                                                          {"multi_row_variants", true}},
                                                         {{"key", "woocommerce"},
                                                          {"label", "WooCommerce"},
                                                          {"multi_row_variants", true}},
                                                         {{"key", "square"},
                                                          {"label", "Square"},
                                                          {"multi_row_variants", false}}})}}}});
              });
    retail.on("GET", base + QStringLiteral("/image-sync"),
              [imports](const RecordedRequest &request, const RouteParams &) {
                  if (!demoProductImportSignedIn(request))
                      return demoProductImportFailure(401, "Unauthenticated.");
                  constexpr int total = 12;
                  const int pending = std::max(0, 3 - imports->imageReads++);
                  return FakeResponse::json(200,
                                            {{"data",
                                              {{"total", total},
                                               {"pending", pending},
                                               {"localized", total - pending},
                                               {"percent", (total - pending) * 100 / total}}}});
              });
}

} // namespace kelvra::test
