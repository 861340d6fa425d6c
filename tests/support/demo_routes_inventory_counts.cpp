// Demo routes of stock counts: the count history (Demo Mart has thirty at Main floor, one with
// 3 of its 10 lines reversed and one reversed whole), one count
// with its lines, a count that makes each counted figure the new on hand and answers the
// variances, its reversal line by line, the count sheet template and a preview of the demo
// sheet; and the CSV or PDF exports of the count history and of one count. Each counted line
// is also listed in the adjustment history. A repeated Idempotency-Key answers the first
// result and books nothing.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cmath>
#include <memory>

namespace kelvra::test {

namespace {

struct DemoCountsState {
    std::shared_ptr<DemoStockBook> book;
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf;
    DemoBatchStock batches;
    Json counts = Json::array(); // newest first, each {"store", "record"} in the detail's form
    QHash<QByteArray, FakeResponse> byKey;
    int nextId = 3;
};

FakeResponse countRefusal(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

std::optional<QString> countStoreOf(const RecordedRequest &request)
{
    const std::optional<Json> store = demoRetailStoreOf(request);
    if (!store)
        return std::nullopt;
    return json::toQString(json::member(*store, "id"));
}

Json countFigure(double value)
{
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return static_cast<std::int64_t>(value);
    return value;
}

Json countBodyOf(const RecordedRequest &request)
{
    try {
        return request.json();
    } catch (...) {
        return Json::object();
    }
}

QString countLocationNameOf(const QString &locationId)
{
    if (locationId == QLatin1String("loc-11-main"))
        return QStringLiteral("Main floor");
    if (locationId == QLatin1String("loc-11-back"))
        return QStringLiteral("Back store");
    if (locationId == QLatin1String("loc-12-main"))
        return QStringLiteral("Outlet floor");
    return {};
}

double countOnHandOf(const DemoCountsState &state, const QString &store, const QString &location,
                     const Json &level)
{
    const QString variant = json::toQString(json::member(level, "variant_id"));
    return json::member(level, "on_hand").get<double>() +
           state.book->shift(store, location, variant);
}

// Demo Mart tracks batches, as its settings say.
bool countTracksBatches(const QString &store)
{
    return store == QLatin1String(demo::kMartId);
}

QList<DemoBatchShare> countSharesOf(const DemoCountsState &state, const QString &store,
                                    const QString &location, const Json &level)
{
    if (!countTracksBatches(store) || !state.batches.sharesAt)
        return {};
    return state.batches.sharesAt(store, json::toQString(json::member(level, "variant_id")),
                                  location);
}

// What a line naming no batch counts: the variant's stock there outside its active batches
// (all of it where the store keeps no batches), so a batch is never counted twice.
double countUnbatchedOnHand(const DemoCountsState &state, const QString &store,
                            const QString &location, const Json &level)
{
    double left = countOnHandOf(state, store, location, level);
    for (const DemoBatchShare &share : countSharesOf(state, store, location, level))
        left -= share.onHand;
    return std::max(0.0, left);
}

// One row of the location's count sheet: an active batch of the variant, or (empty batch
// id) its stock outside them.
struct CountSheetRow {
    QString batchId;
    QString batchNumber;
    // "not_tracked", "needs_opening_batch" (no batch yet: stock from before batch tracking),
    // "required" (batches there, none named) or the named batch's status.
    QString batchStatus;
    double onHand = 0;
};

QList<CountSheetRow> countSheetRowsOf(const DemoCountsState &state, const QString &store,
                                      const QString &location, const Json &level)
{
    QList<CountSheetRow> rows;
    const QList<DemoBatchShare> shares = countSharesOf(state, store, location, level);
    for (const DemoBatchShare &share : shares)
        rows << CountSheetRow{share.batchId, share.batchNumber, QStringLiteral("active"),
                              share.onHand};
    const double left = countUnbatchedOnHand(state, store, location, level);
    if (!countTracksBatches(store) || left > 0)
        rows << CountSheetRow{QString(), QString(),
                              !countTracksBatches(store) ? QStringLiteral("not_tracked")
                              : shares.isEmpty()         ? QStringLiteral("needs_opening_batch")
                                                         : QStringLiteral("required"),
                              left};
    return rows;
}

// The sheet row a counted line stands for: the batch it names (none when that batch holds no
// stock of the variant there), else the stock outside the batches.
std::optional<CountSheetRow> countRowOfLine(const DemoCountsState &state, const QString &store,
                                            const QString &location, const Json &level,
                                            const QString &batchId)
{
    const QList<CountSheetRow> rows = countSheetRowsOf(state, store, location, level);
    for (const CountSheetRow &row : rows) {
        if (row.batchId == batchId)
            return row;
    }
    if (batchId.isEmpty())
        return CountSheetRow{QString(), QString(), QStringLiteral("required"),
                             countUnbatchedOnHand(state, store, location, level)};
    // A batch that is not active (expired, quarantined) still holds what it holds.
    if (!state.batches.onHandAt)
        return std::nullopt;
    const std::optional<double> onHand = state.batches.onHandAt(store, batchId, location);
    if (!onHand)
        return std::nullopt;
    return CountSheetRow{batchId, QString(), QString(), *onHand};
}

Json countCountLine(const Json &level, QString adjustmentId, double expected, double counted)
{
    return Json{{"adjustment_id", adjustmentId.toStdString()},
                {"variant_id", json::member(level, "variant_id")},
                {"variant_sku", json::member(level, "sku")},
                {"variant_title", json::member(level, "variant_title")},
                {"product_title", json::member(level, "product_title")},
                {"batch_id", nullptr},
                {"batch_number", nullptr},
                {"expected", countFigure(expected)},
                {"counted", countFigure(counted)},
                {"variance", countFigure(counted - expected)},
                {"reversed", false},
                {"reversed_at", nullptr}};
}

Json countSummaryOf(const Json &count)
{
    double net = 0;
    int reversed = 0;
    for (const Json &line : count["items"]) {
        net += line["variance"].get<double>();
        if (line["reversed"] == Json(true))
            ++reversed;
    }
    return Json{{"count_id", count["count_id"]},
                {"location_id", count["location_id"]},
                {"location_name", count["location_name"]},
                {"created_at", count["created_at"]},
                {"line_count", int(count["items"].size())},
                {"net_variance", countFigure(net)},
                {"reversed_lines", reversed}};
}

// Counts taken before the seed's figures, so their lines leave the stock as it is.
void countSeed(DemoCountsState &state)
{
    const QString store = QString::fromLatin1(demo::kMartId);
    const QString main = QStringLiteral("loc-11-main");
    const struct {
        const char *id;
        int daysAgo;
        const char *variant;
        double off;
    } seeds[] = {{"cnt-2", 2, "v-3", -1}, {"cnt-1", 9, "v-1", 2}};
    for (const auto &seeded : seeds) {
        const std::optional<Json> level =
            state.levelOf(store, main, QString::fromLatin1(seeded.variant));
        if (!level)
            continue;
        const double onHand = json::member(*level, "on_hand").get<double>();
        state.counts.push_back(Json{
            {"store", demo::kMartId},
            {"record",
             {{"count_id", seeded.id},
              {"location_id", main.toStdString()},
              {"location_name", "Main floor"},
              {"created_at",
               demoNowUtc().addDays(-seeded.daysAgo).toString(Qt::ISODate).toStdString()},
              {"user", {{"id", 501}, {"name", "Demo manager"}}},
              {"notes", "Weekly shelf count"},
              {"reversed_lines", 0},
              {"items", Json::array({countCountLine(*level, QStringLiteral("adj-%1").arg(seeded.id),
                                                    onHand - seeded.off, onHand)})}}}});
    }
    // Older counts, a page and more of history; their lines, like the two above, predate the
    // seed's figures.
    const char *variants[] = {"v-1", "v-2", "v-3", "v-4", "v-5"};
    for (int older = 3; older <= 30; ++older) {
        const QString id = QStringLiteral("cnt-old-%1").arg(older, 2, 10, QLatin1Char('0'));
        const int lines = older == 5 || older == 6 ? 10 : 1 + older % 3;
        const int reversed = older == 5 ? 3 : older == 6 ? 10 : 0;
        Json items = Json::array();
        for (int at = 0; at < lines; ++at) {
            const std::optional<Json> level =
                state.levelOf(store, main, QString::fromLatin1(variants[at % 5]));
            if (!level)
                continue;
            const double onHand = json::member(*level, "on_hand").get<double>();
            Json line = countCountLine(*level, QStringLiteral("adj-%1-%2").arg(id).arg(at + 1),
                                       onHand - (at % 3 - 1), onHand);
            if (at < reversed) {
                line["reversed"] = true;
                line["reversed_at"] =
                    demoNowUtc().addDays(-older).toString(Qt::ISODate).toStdString();
            }
            items.push_back(std::move(line));
        }
        state.counts.push_back(
            Json{{"store", demo::kMartId},
                 {"record",
                  {{"count_id", id.toStdString()},
                   {"location_id", main.toStdString()},
                   {"location_name", "Main floor"},
                   {"created_at",
                    demoNowUtc().addDays(-(7 + older * 3)).toString(Qt::ISODate).toStdString()},
                   {"user", {{"id", 501}, {"name", "Demo manager"}}},
                   {"notes", "Monthly shelf count"},
                   {"reversed_lines", reversed},
                   {"items", std::move(items)}}}});
    }
}

Json *countCountOf(DemoCountsState &state, const QString &store, const QString &id)
{
    for (Json &entry : state.counts) {
        if (json::toQString(json::member(entry, "store")) == store &&
            json::toQString(json::member(entry["record"], "count_id")) == id)
            return &entry["record"];
    }
    return nullptr;
}

FakeResponse countFileAnswer(const RecordedRequest &request, const QString &stem,
                             const QStringList &csvLines)
{
    const bool pdf = request.queryValue(QStringLiteral("format")) == QLatin1String("pdf");
    FakeResponse answer =
        pdf ? FakeResponse::raw(200, "%PDF-1.4\n% " + csvLines.join(u'\n').toUtf8() + "\n%%EOF\n",
                                "application/pdf")
            : FakeResponse::raw(200, csvLines.join(u'\n').toUtf8() + '\n', "text/csv");
    answer.headers.append(
        {"Content-Disposition",
         ("attachment; filename=\"" + stem + (pdf ? ".pdf" : ".csv") + "\"").toUtf8()});
    return answer;
}

FakeResponse countCreateCount(DemoCountsState &state, const QString &store, const Json &body)
{
    const QString locationId = json::toQString(json::member(body, "location_id"));
    if (countLocationNameOf(locationId).isEmpty())
        return countRefusal(422, "The selected location is invalid.");
    const Json &items = json::member(body, "items");
    if (!items.is_array() || items.empty())
        return countRefusal(422, "At least one item is required.");
    QList<Json> levels;
    for (const Json &item : items) {
        const Json &counted = json::member(item, "counted_quantity");
        if (!counted.is_number() || counted.get<double>() < 0)
            return countRefusal(422, "Each counted quantity must be zero or more.");
        const std::optional<Json> level =
            state.levelOf(store, locationId, json::toQString(json::member(item, "variant_id")));
        if (!level)
            return countRefusal(422, "The selected variant is invalid.");
        if (!countRowOfLine(state, store, locationId, *level,
                            json::toQString(json::member(item, "batch_id"))))
            return countRefusal(422, "The batch holds no stock of this variant there.");
        levels << *level;
    }
    const QString countId = QStringLiteral("cnt-%1").arg(state.nextId++);
    Json lines = Json::array();
    Json results = Json::array();
    double total = 0;
    double absolute = 0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const Json &level = levels[qsizetype(index)];
        // A line counts its batch, or the stock outside the batches: what the sheet lists.
        const QString batchId = json::toQString(json::member(items[index], "batch_id"));
        const CountSheetRow row = *countRowOfLine(state, store, locationId, level, batchId);
        const double expected = row.onHand;
        const double counted = json::member(items[index], "counted_quantity").get<double>();
        const QString variant = json::toQString(json::member(level, "variant_id"));
        state.book->shifts[DemoStockBook::keyOf(store, locationId, variant)] += counted - expected;
        if (!batchId.isEmpty() && state.batches.change)
            state.batches.change(store, batchId, locationId, counted - expected,
                                 QStringLiteral("cycle_count"));
        const QString adjustmentId = QStringLiteral("adj-%1-%2").arg(countId).arg(index + 1);
        Json line = countCountLine(level, adjustmentId, expected, counted);
        line["batch_id"] = batchId.isEmpty() ? Json(nullptr) : Json(batchId.toStdString());
        line["batch_number"] =
            row.batchNumber.isEmpty() ? Json(nullptr) : Json(row.batchNumber.toStdString());
        // Each line is an adjustment of the history, as the server books it.
        if (state.book->recordAdjustment)
            state.book->recordAdjustment(
                store, Json{{"id", adjustmentId.toStdString()},
                            {"created_at", demoNowIso()},
                            {"reason", "cycle_count"},
                            {"adjustment_type", "set"},
                            {"location",
                             {{"id", locationId.toStdString()},
                              {"name", countLocationNameOf(locationId).toStdString()}}},
                            {"variant_id", variant.toStdString()},
                            {"variant_sku", json::member(level, "sku")},
                            {"variant_title", json::member(level, "variant_title")},
                            {"product_title", json::member(level, "product_title")},
                            {"quantity_before", countFigure(expected)},
                            {"quantity_adjusted", countFigure(counted - expected)},
                            {"quantity_after", countFigure(counted)},
                            {"notes", json::member(body, "notes")},
                            {"reference_type", "stock_count"},
                            {"reference_id", countId.toStdString()},
                            {"batch_id", line["batch_id"]},
                            {"batch_number", line["batch_number"]},
                            {"user", {{"name", "Demo manager"}}}});
        total += counted - expected;
        absolute += std::fabs(counted - expected);
        results.push_back(Json{{"variant_id", variant.toStdString()},
                               {"expected", line["expected"]},
                               {"counted", line["counted"]},
                               {"variance", line["variance"]},
                               {"adjustment_id", adjustmentId.toStdString()}});
        lines.push_back(std::move(line));
    }
    state.counts.insert(state.counts.begin(),
                        Json{{"store", store.toStdString()},
                             {"record",
                              {{"count_id", countId.toStdString()},
                               {"location_id", locationId.toStdString()},
                               {"location_name", countLocationNameOf(locationId).toStdString()},
                               {"created_at", demoNowUtc().toString(Qt::ISODate).toStdString()},
                               {"user", {{"id", 501}, {"name", "Demo manager"}}},
                               {"notes", json::member(body, "notes")},
                               {"reversed_lines", 0},
                               {"items", lines}}}});
    return FakeResponse::json(
        201, Json{{"data",
                   {{"count_id", countId.toStdString()},
                    {"location_id", locationId.toStdString()},
                    {"location_name", countLocationNameOf(locationId).toStdString()},
                    {"notes", json::member(body, "notes")},
                    {"total_lines", int(items.size())},
                    {"total_variance", countFigure(total)},
                    {"absolute_variance", countFigure(absolute)},
                    {"items", std::move(results)}}}});
}

FakeResponse countReverseCount(DemoCountsState &state, const QString &store, const QString &countId,
                               const Json &body)
{
    Json *count = countCountOf(state, store, countId);
    if (!count)
        return countRefusal(404, "Count not found.");
    const Json &ids = json::member(body, "adjustment_ids");
    if (!ids.is_array() || ids.empty())
        return countRefusal(422, "Choose at least one line to reverse.");
    const QString recount = json::toQString(json::member(body, "recount_location_id"));
    if (!recount.isEmpty() && countLocationNameOf(recount).isEmpty())
        return countRefusal(422, "The recount location is invalid.");
    for (const Json &id : ids) {
        bool found = false;
        for (const Json &line : (*count)["items"]) {
            if (line["adjustment_id"] == id && line["reversed"] != Json(true))
                found = true;
        }
        if (!found)
            return countRefusal(422, "A chosen line cannot be reversed.");
    }
    const QString location = json::toQString((*count)["location_id"]);
    Json reversed = Json::array();
    for (Json &line : (*count)["items"]) {
        bool chosen = false;
        for (const Json &id : ids)
            chosen = chosen || line["adjustment_id"] == id;
        if (!chosen)
            continue;
        const double variance = line["variance"].get<double>();
        state.book
            ->shifts[DemoStockBook::keyOf(store, location, json::toQString(line["variant_id"]))] -=
            variance;
        const QString batchId = json::toQString(line["batch_id"]);
        if (!batchId.isEmpty() && state.batches.change)
            state.batches.change(store, batchId, location, -variance,
                                 QStringLiteral("cycle_count"));
        line["reversed"] = true;
        line["reversed_at"] = demoNowUtc().toString(Qt::ISODate).toStdString();
        reversed.push_back(Json{{"adjustment_id", line["adjustment_id"]},
                                {"variant_id", line["variant_id"]},
                                {"variant_sku", line["variant_sku"]},
                                {"variant_title", line["variant_title"]},
                                {"product_title", line["product_title"]},
                                {"batch_id", line["batch_id"]},
                                {"batch_number", line["batch_number"]},
                                {"counted", line["counted"]},
                                {"variance_reversed", line["variance"]}});
    }
    (*count)["reversed_lines"] = countSummaryOf(*count)["reversed_lines"];
    return FakeResponse::json(200, Json{{"data",
                                         {{"count_id", countId.toStdString()},
                                          {"location_id", location.toStdString()},
                                          {"location_name", (*count)["location_name"]},
                                          {"items", std::move(reversed)}}}});
}

// A multipart part's content by its name; none when the body has no such part.
std::optional<QByteArray> countFormPart(const RecordedRequest &request, const QByteArray &name)
{
    const QByteArray marker = "name=\"" + name + "\"";
    const qsizetype at = request.body.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = request.body.indexOf("\r\n\r\n", at);
    if (start < 0)
        return std::nullopt;
    const qsizetype end = request.body.indexOf("\r\n--", start + 4);
    return request.body.mid(start + 4, end < 0 ? -1 : end - start - 4);
}

// A spreadsheet the demo does not read (xlsx, xls, ods): a fixed preview of the rows it would
// have matched at the location, one row it rejected and one warning.
FakeResponse countFixedPreview(DemoCountsState &state, const QString &store,
                               const QString &locationId)
{
    Json lines = Json::array();
    int row = 2;
    for (const char *variant : {"v-1", "v-3"}) {
        const std::optional<Json> level =
            state.levelOf(store, locationId, QString::fromLatin1(variant));
        if (!level)
            continue;
        const double expected = countOnHandOf(state, store, locationId, *level);
        lines.push_back(Json{{"row", row++},
                             {"variant_id", variant},
                             {"product_title", json::member(*level, "product_title")},
                             {"variant_title", json::member(*level, "variant_title")},
                             {"sku", json::member(*level, "sku")},
                             {"batch_id", nullptr},
                             {"batch_number", nullptr},
                             {"batch_status", "not_tracked"},
                             {"expected_on_hand", countFigure(expected)},
                             {"counted_quantity", countFigure(expected + 1)},
                             {"variance", 1},
                             {"edited", true},
                             {"stock_changed", false}});
    }
    return FakeResponse::json(
        200,
        Json{{"data",
              {{"format", "inventory_export"},
               {"lines", std::move(lines)},
               {"errors", Json::array({Json{{"row", 5},
                                            {"reference", "ZZ-404"},
                                            {"message", "No variant has this SKU."}}})},
               {"warnings",
                Json::array({Json{{"row", 3},
                                  {"reference", "BR-5000"},
                                  {"message", "Stock moved since the sheet was made."}}})},
               {"summary",
                {{"rows", 5}, {"errors", 1}, {"skipped_blank", 1}, {"other_location_rows", 0}}}}}});
}

// The file part's name from its header; empty when it has none.
QString countFormFileName(const RecordedRequest &request)
{
    const qsizetype at = request.body.indexOf("name=\"file\"");
    if (at < 0)
        return {};
    const qsizetype end = request.body.indexOf("\r\n", at);
    const QByteArray header = request.body.mid(at, end < 0 ? -1 : end - at);
    const qsizetype name = header.indexOf("filename=\"");
    if (name < 0)
        return {};
    const qsizetype close = header.indexOf('"', name + 10);
    return QString::fromUtf8(header.mid(name + 10, close < 0 ? -1 : close - name - 10));
}

// One row of a CSV or TSV sheet: fields split at `separator`, double quotes honoured.
QStringList countSheetFields(const QString &row, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype at = 0; at < row.size(); ++at) {
        const QChar c = row[at];
        if (quoted) {
            if (c == u'"' && at + 1 < row.size() && row[at + 1] == u'"') {
                field += u'"';
                ++at;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field.trimmed();
    return fields;
}

// The first header column named one of `names`; -1 when none.
int countSheetColumn(const QStringList &header, std::initializer_list<const char *> names)
{
    for (qsizetype at = 0; at < header.size(); ++at) {
        for (const char *name : names) {
            if (header[at].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return int(at);
        }
    }
    return -1;
}

// A text sheet read as the server reads it: the count sheet it served, an inventory export, or
// SKU (or barcode) and quantity. A row with no counted figure is left blank; an unknown SKU or
// a figure that is no count of 0 or more is a skipped row; a row whose on-hand column no longer
// matches the stock is kept with a warning. Books nothing.
FakeResponse countReadTextSheet(DemoCountsState &state, const QString &store,
                                const QString &locationId, const QByteArray &bytes, QChar separator)
{
    QStringList rows = QString::fromUtf8(bytes).split(u'\n');
    for (QString &row : rows)
        row.remove(u'\r');
    while (!rows.isEmpty() && rows.back().trimmed().isEmpty())
        rows.removeLast();
    if (rows.isEmpty())
        return countRefusal(422, "The sheet has no header row.");
    const QStringList header = countSheetFields(rows.front(), separator);
    const int sku = countSheetColumn(header, {"sku", "barcode"});
    const int counted = countSheetColumn(header, {"counted", "counted_quantity", "quantity"});
    const int onHand = countSheetColumn(header, {"on_hand", "expected_on_hand", "expected"});
    const int batchColumn = countSheetColumn(header, {"batch_number", "batch"});
    if (sku < 0 || counted < 0)
        return FakeResponse::json(
            422, Json{{"message", "The given data was invalid."},
                      {"errors",
                       {{"file", Json::array({"The sheet needs a sku and a counted column."})}}}});
    const bool export_ = countSheetColumn(header, {"available"}) >= 0;
    QHash<QString, Json> levelBySku;
    for (const char *variant : {"v-1", "v-2", "v-3", "v-4", "v-5"}) {
        const std::optional<Json> level =
            state.levelOf(store, locationId, QString::fromLatin1(variant));
        if (level) {
            levelBySku.insert(json::toQString(json::member(*level, "sku")), *level);
            levelBySku.insert(json::toQString(json::member(*level, "barcode")), *level);
        }
    }
    levelBySku.remove(QString());
    Json lines = Json::array();
    Json errors = Json::array();
    Json warnings = Json::array();
    int blank = 0;
    for (qsizetype at = 1; at < rows.size(); ++at) {
        const int row = int(at) + 1;
        const QStringList fields = countSheetFields(rows[at], separator);
        const QString code = fields.value(sku);
        const QString figure = fields.value(counted);
        if (figure.isEmpty()) {
            ++blank;
            continue;
        }
        const auto level = levelBySku.constFind(code);
        if (level == levelBySku.constEnd()) {
            errors.push_back(Json{{"row", row},
                                  {"reference", code.toStdString()},
                                  {"message", "No variant has this SKU here."}});
            continue;
        }
        bool number = false;
        const double count = figure.toDouble(&number);
        if (!number || !std::isfinite(count) || count < 0) {
            errors.push_back(
                Json{{"row", row},
                     {"reference", code.toStdString()},
                     {"message", "The counted quantity must be a number of 0 or more."}});
            continue;
        }
        // A row counts the batch it names, or the stock outside the batches, as the sheet
        // lists them.
        const QString batchNumber = batchColumn >= 0 ? fields.value(batchColumn) : QString();
        std::optional<CountSheetRow> counts;
        for (const CountSheetRow &sheetRow : countSheetRowsOf(state, store, locationId, *level)) {
            if (sheetRow.batchNumber == batchNumber)
                counts = sheetRow;
        }
        if (!counts && batchNumber.isEmpty())
            counts = countRowOfLine(state, store, locationId, *level, QString());
        if (!counts) {
            errors.push_back(Json{{"row", row},
                                  {"reference", code.toStdString()},
                                  {"message", "No active batch has this number here."}});
            continue;
        }
        const double expected = counts->onHand;
        bool listed = false;
        const double sheetOnHand = fields.value(onHand).toDouble(&listed);
        const bool moved = onHand >= 0 && listed && sheetOnHand != expected;
        if (moved)
            warnings.push_back(Json{{"row", row},
                                    {"reference", code.toStdString()},
                                    {"message", "Stock moved since the sheet was made."}});
        lines.push_back(
            Json{{"row", row},
                 {"variant_id", json::member(*level, "variant_id")},
                 {"product_title", json::member(*level, "product_title")},
                 {"variant_title", json::member(*level, "variant_title")},
                 {"sku", json::member(*level, "sku")},
                 {"batch_id",
                  counts->batchId.isEmpty() ? Json(nullptr) : Json(counts->batchId.toStdString())},
                 {"batch_number", counts->batchNumber.isEmpty()
                                      ? Json(nullptr)
                                      : Json(counts->batchNumber.toStdString())},
                 {"batch_status", counts->batchStatus.toStdString()},
                 {"expected_on_hand", countFigure(expected)},
                 {"counted_quantity", countFigure(count)},
                 {"variance", countFigure(count - expected)},
                 {"edited", !listed || count != sheetOnHand},
                 {"stock_changed", moved}});
    }
    const int rowCount = int(rows.size()) - 1;
    return FakeResponse::json(200, Json{{"data",
                                         {{"format", export_ ? "inventory_export" : "count_sheet"},
                                          {"lines", std::move(lines)},
                                          {"errors", errors},
                                          {"warnings", std::move(warnings)},
                                          {"summary",
                                           {{"rows", rowCount},
                                            {"errors", int(errors.size())},
                                            {"skipped_blank", blank},
                                            {"other_location_rows", 0}}}}}});
}

// The preview of an uploaded sheet at the location it names.
FakeResponse countPreviewSheet(DemoCountsState &state, const QString &store,
                               const RecordedRequest &request)
{
    const QString locationId =
        QString::fromUtf8(countFormPart(request, "location_id").value_or(QByteArray()));
    if (countLocationNameOf(locationId).isEmpty())
        return countRefusal(422, "The selected location is invalid.");
    const QByteArray file = countFormPart(request, "file").value_or(QByteArray());
    if (file.isEmpty())
        return countRefusal(422, "Choose a sheet to preview.");
    const QString name = countFormFileName(request).toLower();
    if (name.endsWith(QLatin1String(".csv")) || name.endsWith(QLatin1String(".txt")))
        return countReadTextSheet(state, store, locationId, file,
                                  file.left(file.indexOf('\n')).contains('\t') ? u'\t' : u',');
    if (name.endsWith(QLatin1String(".tsv")))
        return countReadTextSheet(state, store, locationId, file, u'\t');
    return countFixedPreview(state, store, locationId);
}

} // namespace

void registerDemoInventoryCountRoutes(
    FakeBackend &retail, std::shared_ptr<DemoStockBook> book,
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf,
    DemoBatchStock batches)
{
    auto state = std::make_shared<DemoCountsState>();
    state->book = std::move(book);
    state->levelOf = std::move(levelOf);
    state->batches = std::move(batches);
    countSeed(*state);

    retail.on(
        "GET", QStringLiteral("/api/v1/inventory/counts"),
        [state](const RecordedRequest &request, const RouteParams &) {
            const std::optional<QString> store = countStoreOf(request);
            if (!store)
                return countRefusal(401, "Unauthenticated.");
            const QString location = request.queryValue(QStringLiteral("location_id"));
            Json matching = Json::array();
            for (const Json &entry : state->counts) {
                if (json::toQString(json::member(entry, "store")) != *store)
                    continue;
                const Json &record = json::member(entry, "record");
                if (!location.isEmpty() && json::toQString(record["location_id"]) != location)
                    continue;
                matching.push_back(countSummaryOf(record));
            }
            if (!request.queryValue(QStringLiteral("format")).isEmpty()) {
                QStringList csv{QStringLiteral("count_id,location,created_at,lines,net_variance")};
                for (const Json &summary : matching)
                    csv << QStringList{json::toQString(summary["count_id"]),
                                       json::toQString(summary["location_name"]),
                                       json::toQString(summary["created_at"]),
                                       json::textOf(summary["line_count"]),
                                       json::textOf(summary["net_variance"])}
                               .join(u',');
                return countFileAnswer(request, QStringLiteral("stock_counts"), csv);
            }
            const int perPage = std::max(1, request.queryValue(QStringLiteral("per_page")).toInt());
            const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
            const int total = int(matching.size());
            Json data = Json::array();
            for (int at = (page - 1) * perPage; at < std::min(total, page * perPage); ++at)
                data.push_back(matching[std::size_t(at)]);
            return FakeResponse::json(
                200, Json{{"data", std::move(data)},
                          {"meta",
                           {{"current_page", page},
                            {"last_page", std::max(1, (total + perPage - 1) / perPage)},
                            {"per_page", perPage},
                            {"total", total}}}});
        });
    retail.on("GET", QStringLiteral("/api/v1/inventory/counts/:id"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  const std::optional<QString> store = countStoreOf(request);
                  if (!store)
                      return countRefusal(401, "Unauthenticated.");
                  const QString id = params.value(QStringLiteral("id"));
                  const Json *count = countCountOf(*state, *store, id);
                  if (!count)
                      return countRefusal(404, "Count not found.");
                  if (!request.queryValue(QStringLiteral("format")).isEmpty()) {
                      QStringList csv{QStringLiteral("sku,product,expected,counted,variance")};
                      for (const Json &line : (*count)["items"])
                          csv << QStringList{json::toQString(line["variant_sku"]),
                                             json::toQString(line["product_title"]),
                                             json::textOf(line["expected"]),
                                             json::textOf(line["counted"]),
                                             json::textOf(line["variance"])}
                                     .join(u',');
                      return countFileAnswer(request, QStringLiteral("stock_count_") + id, csv);
                  }
                  return FakeResponse::json(200, Json{{"data", *count}});
              });
    // After the count route, so the latest match (this one) answers "template".
    retail.on(
        "GET", QStringLiteral("/api/v1/inventory/counts/template"),
        [state](const RecordedRequest &request, const RouteParams &) {
            const std::optional<QString> store = countStoreOf(request);
            if (!store)
                return countRefusal(401, "Unauthenticated.");
            const QString location = request.queryValue(QStringLiteral("location_id"));
            if (countLocationNameOf(location).isEmpty())
                return countRefusal(422, "The selected location is invalid.");
            // Where batches are tracked a row per batch, then one for the stock
            // outside them.
            QStringList csv{QStringLiteral("sku,product,variant,batch_number,on_hand,counted")};
            for (const char *variant : {"v-1", "v-2", "v-3", "v-4", "v-5"}) {
                const QString variantId = QString::fromLatin1(variant);
                const std::optional<Json> level = state->levelOf(*store, location, variantId);
                if (!level)
                    continue;
                for (const CountSheetRow &row : countSheetRowsOf(*state, *store, location, *level))
                    csv << QStringList{json::toQString(json::member(*level, "sku")),
                                       json::toQString(json::member(*level, "product_title")),
                                       json::toQString(json::member(*level, "variant_title")),
                                       row.batchNumber,
                                       json::textOf(countFigure(row.onHand)),
                                       QString()}
                               .join(u',');
            }
            FakeResponse answer =
                FakeResponse::raw(200, csv.join(u'\n').toUtf8() + '\n', "text/csv");
            answer.headers.append(
                qMakePair(QByteArray("Content-Disposition"),
                          QByteArray("attachment; filename=\"count_sheet.csv\"")));
            return answer;
        });
    retail.on("POST", QStringLiteral("/api/v1/inventory/counts"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<QString> store = countStoreOf(request);
                  if (!store)
                      return countRefusal(401, "Unauthenticated.");
                  const QByteArray key = request.header("idempotency-key");
                  if (!key.isEmpty() && state->byKey.contains(key))
                      return state->byKey.value(key);
                  FakeResponse answer = countCreateCount(*state, *store, countBodyOf(request));
                  if (!key.isEmpty())
                      state->byKey.insert(key, answer);
                  return answer;
              });
    retail.on("POST", QStringLiteral("/api/v1/inventory/counts/:id/reverse"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  const std::optional<QString> store = countStoreOf(request);
                  if (!store)
                      return countRefusal(401, "Unauthenticated.");
                  const QByteArray key = request.header("idempotency-key");
                  if (!key.isEmpty() && state->byKey.contains(key))
                      return state->byKey.value(key);
                  FakeResponse answer = countReverseCount(
                      *state, *store, params.value(QStringLiteral("id")), countBodyOf(request));
                  if (!key.isEmpty())
                      state->byKey.insert(key, answer);
                  return answer;
              });
    retail.on("POST", QStringLiteral("/api/v1/inventory/counts/import/preview"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<QString> store = countStoreOf(request);
                  if (!store)
                      return countRefusal(401, "Unauthenticated.");
                  return countPreviewSheet(*state, *store, request);
              });
}

} // namespace kelvra::test
