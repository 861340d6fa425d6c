// Demo exports of the back-office lists: the products list and the stock levels as the server
// renders them, CSV or PDF bytes named by Content-Disposition. The products export is the
// products list's own answer (with its filters) rendered as a file.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cmath>
#include <memory>

namespace kelvra::test {

namespace {

FakeResponse exportFileOf(const RecordedRequest &request, const QString &stem,
                          const QStringList &rows)
{
    const bool pdf = request.queryValue(QStringLiteral("format")) == QLatin1String("pdf");
    const QByteArray text = rows.join(u'\n').toUtf8() + '\n';
    FakeResponse answer =
        pdf ? FakeResponse::raw(200, "%PDF-1.4\n% " + text + "%%EOF\n", "application/pdf")
            : FakeResponse::raw(200, text, "text/csv");
    answer.headers.append(
        qMakePair(QByteArray("Content-Disposition"),
                  ("attachment; filename=\"" + stem + (pdf ? ".pdf" : ".csv") + "\"").toUtf8()));
    return answer;
}

QString exportCsvField(const Json &value)
{
    QString text = json::toQString(value);
    if (text.contains(u',') || text.contains(u'"'))
        text = u'"' + text.replace(u"\""_qs, u"\"\""_qs) + u'"';
    return text;
}

} // namespace

void registerDemoInventoryExportRoutes(
    FakeBackend &retail, std::shared_ptr<DemoStockBook> book,
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf)
{
    retail.onFilter(
        "GET", QStringLiteral("/api/v1/products"),
        [](const RecordedRequest &request, const RouteParams &, const FakeBackend::Next &next) {
            if (request.queryValue(QStringLiteral("format")).isEmpty())
                return next();
            const FakeResponse listed = next();
            if (listed.status != 200)
                return listed;
            const Json &answer = listed.body;
            QStringList rows{QStringLiteral("title,status,vendor")};
            for (const Json &product : json::member(answer, "data"))
                rows << QStringList{exportCsvField(json::member(product, "title")),
                                    exportCsvField(json::member(product, "status")),
                                    exportCsvField(json::member(product, "vendor"))}
                            .join(u',');
            return exportFileOf(request, QStringLiteral("products"), rows);
        });

    retail.on(
        "GET", QStringLiteral("/api/v1/inventory"),
        [book, levelOf](const RecordedRequest &request, const RouteParams &) {
            const std::optional<Json> store = demoRetailStoreOf(request);
            if (!store)
                return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
            if (request.queryValue(QStringLiteral("format")).isEmpty())
                return FakeResponse::json(422, Json{{"message", "The format field is required."}});
            const QString storeId = json::toQString(json::member(*store, "id"));
            QStringList columns;
            for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded)) {
                if (key == QLatin1String("columns[]"))
                    columns << value;
            }
            if (columns.isEmpty())
                columns = {QStringLiteral("product"), QStringLiteral("sku"),
                           QStringLiteral("available")};
            const QString only = request.queryValue(QStringLiteral("location_id"));
            const bool low = request.queryValue(QStringLiteral("low_stock")) == u"true"_qs;
            const bool out = request.queryValue(QStringLiteral("out_of_stock")) == u"true"_qs;
            const QStringList locations =
                storeId == QLatin1String(demo::kMartId)
                    ? QStringList{QStringLiteral("loc-11-main"), QStringLiteral("loc-11-back")}
                    : QStringList{QStringLiteral("loc-12-main")};
            QStringList rows{QStringLiteral("location,") + columns.join(u',')};
            for (const QString &location : locations) {
                if (!only.isEmpty() && location != only)
                    continue;
                for (const char *variant : {"v-1", "v-2", "v-3", "v-4", "v-5"}) {
                    std::optional<Json> level =
                        levelOf(storeId, location, QString::fromLatin1(variant));
                    if (!level)
                        continue;
                    const double available =
                        json::member(*level, "available").get<double>() +
                        book->shift(storeId, location, QString::fromLatin1(variant));
                    if ((low && available > 5) || (out && available > 0))
                        continue;
                    (*level)["available"] = available;
                    (*level)["product"] = (*level)["product_title"];
                    QStringList cells{exportCsvField((*level)["location_name"])};
                    for (const QString &column : columns)
                        cells << exportCsvField(json::member(*level, column.toStdString()));
                    rows << cells.join(u',');
                }
            }
            return exportFileOf(request, QStringLiteral("inventory"), rows);
        });
}

} // namespace kelvra::test
