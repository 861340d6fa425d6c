#include "data/api/endpoints/reports_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "foundation/constants/api_constants.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"

#include <cctype>

#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>
#include <QtCore/QUrl>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr qsizetype kReportsJsonErrorLimit = 400;
constexpr int kReportsCustomerTop = 25;
constexpr int kReportsBatchLimit = 100;
constexpr int kReportsCashMovementsPerPage = 50;
constexpr int kReportsSaleProfitabilityPerPage = 50;
constexpr int kReportsLowStockLimit = 200;
constexpr int kReportsDeadStockLimit = 200;
constexpr int kReportsOutOfStockLimit = 500;

QString reportsPath(const char *report)
{
    return ReportsApi::reportPath(QString::fromLatin1(report));
}

ReportQuery period(const QString &from, const QString &to)
{
    ReportQuery query;
    query.add(u"from"_s, from).add(u"to"_s, to);
    return query;
}

ReportQuery periodAndSource(const QString &from, const QString &to, const QString &source)
{
    ReportQuery query = period(from, to);
    query.add(u"source"_s, source);
    return query;
}

// The network layer joins a header the answer repeats into one value, ", " between the copies.
// A comma outside quotes that starts another value of the header's kind marks such a header.
bool reportsHeaderRepeats(const QByteArray &value, const QRegularExpression &valueStart)
{
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && quoted) {
            ++i;
        } else if (c == ',' && !quoted &&
                   valueStart.match(QString::fromLatin1(value.mid(i + 1)).trimmed()).hasMatch()) {
            return true;
        }
    }
    return false;
}

// The media type of a content-type value: before any ";", trimmed, lower case.
QByteArray reportsMediaType(const QByteArray &contentType)
{
    const qsizetype end = contentType.indexOf(';');
    return (end < 0 ? contentType : contentType.left(end)).trimmed().toLower();
}

// The sentence of a JSON refusal ({"message": …}), cut as the refusal texts are; none when
// the body gives none: its raw text is no message for the user.
std::optional<QString> reportsRefusalMessage(const QByteArray &body)
{
    try {
        const Json parsed = json::parse(body);
        const Json &message = json::member(parsed, "message");
        if (!parsed.is_object() || !message.is_string() ||
            QString::fromStdString(message.get<std::string>()).trimmed().isEmpty())
            return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
    return ReportsApi::jsonErrorText(body);
}

// A file's headers are read only when each came once: two names or two types leave the file
// unknown.
void reportsRequireSingleHeaders(const HttpHeaders &headers)
{
    static const QRegularExpression mediaType(
        u"^[A-Za-z0-9!#$%&'*+.^_`|~-]+/[A-Za-z0-9!#$%&'*+.^_`|~-]+\\s*(;|$)"_s);
    static const QRegularExpression dispositionType(u"^[A-Za-z0-9!#$%&'*+^_`|~-]+\\s*(;|$)"_s);
    const std::pair<const char *, const QRegularExpression *> checked[] = {
        {"content-disposition", &dispositionType}, {"content-type", &mediaType}};
    for (const auto &[name, valueStart] : checked) {
        if (reportsHeaderRepeats(headers.value(name), *valueStart)) {
            throw FormatException(u"The server sent more than one \""_s +
                                  QString::fromLatin1(name) + u"\" header."_s);
        }
    }
}

} // namespace

ReportsApi::ReportsApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QString ReportsApi::reportPath(const QString &report)
{
    QStringList segments;
    for (const QString &segment : report.split(u'/', Qt::SkipEmptyParts))
        segments.append(QString::fromLatin1(QUrl::toPercentEncoding(segment)));
    return u"/api/v1/reports/"_s + segments.join(u'/');
}

QCoro::Task<Json> ReportsApi::getJson(QString path, ReportQuery query)
{
    auto client = m_client;
    auto request = client->get(path, query.sent());
    const HttpResponse response = co_await std::move(request);
    if (!response.body.is_object())
        co_return Json::object();
    co_return response.body;
}

QCoro::Task<Json> ReportsApi::getAccountingReport(QString report, ReportQuery query,
                                                  QString listMember)
{
    std::optional<Json> answer;
    bool missing = false;
    try {
        answer = co_await getJson(reportPath(report), std::move(query));
    } catch (const RequestFailure &failure) {
        if (failure.status() != 404)
            throw;
        missing = true;
    }
    if (missing)
        throw UnsupportedReportException("This report requires the updated retail backend.");
    const Json *data = answer->contains("data") ? &(*answer)["data"] : nullptr;
    const std::string list = listMember.toStdString();
    const bool valid = data && data->is_object() && data->contains(list) &&
                       (*data)[list].is_array() && data->contains("totals") &&
                       (*data)["totals"].is_object();
    if (!valid)
        throw FormatException(u"The server returned an invalid accounting report."_s);
    co_return *answer;
}

QCoro::Task<ReportExportBytes> ReportsApi::download(QString path, ReportQuery query, QString format,
                                                    QString fallback,
                                                    std::optional<QByteArray> accept)
{
    RequestOptions options;
    options.extra[kResponseBytesFlag] = true;
    if (accept)
        options.headers.insert("Accept", *accept);
    auto client = m_client;
    auto request = client->get(path, query.sent(), std::move(options));
    const HttpResponse response = co_await std::move(request);

    reportsRequireSingleHeaders(response.headers);
    co_return exportedFile(response, format, fallback);
}

ReportExportBytes ReportsApi::exportedFile(const HttpResponse &response, const QString &format,
                                           const QString &fallback)
{
    const QString name =
        fileNameFromDisposition(response.headers.value("content-disposition")).value_or(fallback);
    const QByteArray type = reportsMediaType(response.headers.value("content-type"));
    const bool pdf = format == u"pdf"_s;
    const QString noFile = u"The server sent no "_s + (pdf ? u"PDF"_s : u"CSV"_s) + u" file."_s;
    if (type == "application/json" || type.endsWith("+json"))
        throw ReportExportException(reportsRefusalMessage(response.bytes).value_or(noFile));
    // A type that names no kind is judged by the body: a PDF says so in its first bytes.
    const bool untyped = type.isEmpty() || type == "application/octet-stream";
    const bool looksPdf = response.bytes.startsWith("%PDF-");
    static const QByteArrayList csvTypes{"text/csv", "application/csv",
                                         "text/comma-separated-values", "text/plain",
                                         "application/vnd.ms-excel"};
    const bool asked = pdf ? type == "application/pdf" || (untyped && looksPdf)
                           : csvTypes.contains(type) || (untyped && !looksPdf);
    if (!asked)
        throw ReportExportException(noFile);
    return ReportExportBytes{response.bytes, name};
}

QCoro::Task<Json> ReportsApi::getSalesSummary(QString from, QString to, QString source)
{
    return getJson(reportsPath("sales-summary"), periodAndSource(from, to, source));
}

QCoro::Task<Json> ReportsApi::getSalesByPayment(QString from, QString to, QString source)
{
    return getJson(reportsPath("sales-by-payment"), periodAndSource(from, to, source));
}

QCoro::Task<Json> ReportsApi::getSalesByStaff(QString from, QString to, QString source)
{
    return getJson(reportsPath("sales-by-staff"), periodAndSource(from, to, source));
}

QCoro::Task<Json> ReportsApi::getSalesByDay(QString from, QString to, QString source)
{
    return getJson(reportsPath("sales-by-day"), periodAndSource(from, to, source));
}

QCoro::Task<Json> ReportsApi::getSalesByHour(QString from, QString to, QString source)
{
    return getJson(reportsPath("sales-by-hour"), periodAndSource(from, to, source));
}

QCoro::Task<Json> ReportsApi::getSalesByDayPayment(QString from, QString to)
{
    return getJson(reportsPath("sales-by-day-payment"), period(from, to));
}

QCoro::Task<Json> ReportsApi::getTopProducts(QString from, QString to, std::optional<QString> sort,
                                             std::optional<int> limit)
{
    ReportQuery query = period(from, to);
    query.add(u"sort"_s, sort.value_or(u"revenue"_s)).add(u"limit"_s, limit.value_or(25));
    return getJson(reportsPath("top-products"), std::move(query));
}

QCoro::Task<Json> ReportsApi::getRefunds(QString from, QString to)
{
    return getJson(reportsPath("refunds"), period(from, to));
}

QCoro::Task<Json> ReportsApi::getTaxSummary(QString from, QString to)
{
    return getJson(reportsPath("tax-summary"), period(from, to));
}

QCoro::Task<Json> ReportsApi::getProfitMargin(QString from, QString to)
{
    return getJson(reportsPath("profit-margin"), period(from, to));
}

QCoro::Task<Json> ReportsApi::getCustomerAnalytics(QString from, QString to)
{
    ReportQuery query = period(from, to);
    query.add(u"top"_s, kReportsCustomerTop);
    return getJson(reportsPath("customer-analytics"), std::move(query));
}

QCoro::Task<Json> ReportsApi::getStaffPerformance(QString from, QString to)
{
    return getJson(reportsPath("staff-performance"), period(from, to));
}

QCoro::Task<Json> ReportsApi::getPosSummary(QString from, QString to)
{
    return getJson(reportsPath("pos-summary"), period(from, to));
}

QCoro::Task<Json> ReportsApi::getBatchProfitability(QString from, QString to,
                                                    std::optional<QString> variantId)
{
    ReportQuery query = period(from, to);
    query.whenGiven(u"variant_id"_s, variantId).add(u"limit"_s, kReportsBatchLimit);
    return getJson(reportsPath("batch-profitability"), std::move(query));
}

QCoro::Task<Json> ReportsApi::getExpenses(QString from, QString to, ExpenseReportFilter filter)
{
    ReportQuery query = period(from, to);
    query.whenGiven(u"vendor_id"_s, filter.vendorId)
        .whenGiven(u"category_id"_s, filter.categoryId)
        .whenGiven(u"location_id"_s, filter.locationId)
        .whenGiven(u"status"_s, filter.status)
        .whenGiven(u"payment_status"_s, filter.paymentStatus);
    return getJson(reportsPath("expenses"), std::move(query));
}

QCoro::Task<Json> ReportsApi::getOrdersList(QString from, QString to, OrdersListFilter filter)
{
    ReportQuery query = period(from, to);
    query.add(u"group_by"_s, filter.groupBy)
        .whenGiven(u"financial_status"_s, filter.financialStatus)
        .whenGiven(u"fulfillment_status"_s, filter.fulfillmentStatus)
        .whenGiven(u"gateway"_s, filter.gateway)
        .add(u"source"_s, filter.source)
        .whenGiven(u"staff_id"_s, filter.staffId)
        .whenGiven(u"customer_id"_s, filter.customerId)
        .whenGiven(u"search"_s, filter.search)
        .add(u"sort"_s, filter.sort)
        .add(u"direction"_s, filter.direction)
        .add(u"page"_s, filter.page)
        .add(u"per_page"_s, filter.perPage);
    return getJson(reportsPath("orders-list"), std::move(query));
}

QCoro::Task<Json> ReportsApi::getSalesByProduct(QString from, QString to,
                                                SalesByProductFilter filter)
{
    ReportQuery query = period(from, to);
    query.add(u"group_by"_s, filter.groupBy)
        .whenGiven(u"product_type"_s, filter.productType)
        .whenGiven(u"vendor"_s, filter.vendor)
        .whenGiven(u"product_status"_s, filter.productStatus)
        .whenGiven(u"tag"_s, filter.tag)
        .whenGiven(u"search"_s, filter.search)
        .flag(u"include_zero"_s, filter.includeZero)
        .add(u"sort"_s, filter.sort)
        .add(u"direction"_s, filter.direction)
        .add(u"page"_s, filter.page)
        .add(u"per_page"_s, filter.perPage);
    return getJson(reportsPath("sales-by-product"), std::move(query));
}

QCoro::Task<Json> ReportsApi::getCashMovements(QString from, QString to, int page,
                                               std::optional<QString> sessionId,
                                               std::optional<QString> type)
{
    ReportQuery query = period(from, to);
    query.whenGiven(u"session_id"_s, sessionId)
        .whenGiven(u"type"_s, type)
        .add(u"page"_s, page)
        .add(u"per_page"_s, kReportsCashMovementsPerPage);
    return getJson(reportsPath("cash-movements"), std::move(query));
}

QCoro::Task<Json> ReportsApi::getInventoryValuation(std::optional<QString> locationId)
{
    ReportQuery query;
    query.whenGiven(u"location_id"_s, locationId);
    return getJson(reportsPath("inventory/valuation"), std::move(query));
}

QCoro::Task<Json> ReportsApi::getInventoryExpiry(int horizonDays)
{
    ReportQuery query;
    query.add(u"horizon_days"_s, horizonDays);
    return getJson(reportsPath("inventory/expiry"), std::move(query));
}

QCoro::Task<Json> ReportsApi::getInventoryLowStock(std::optional<int> threshold)
{
    ReportQuery query;
    if (threshold)
        query.add(u"threshold"_s, *threshold);
    query.add(u"limit"_s, kReportsLowStockLimit);
    return getJson(reportsPath("inventory/low-stock"), std::move(query));
}

QCoro::Task<Json> ReportsApi::getInventoryDeadStock(int days)
{
    ReportQuery query;
    query.add(u"days"_s, days).add(u"limit"_s, kReportsDeadStockLimit);
    return getJson(reportsPath("inventory/dead-stock"), std::move(query));
}

QCoro::Task<Json> ReportsApi::getInventoryOutOfStock(bool includeInactive)
{
    ReportQuery query;
    query.flag(u"include_inactive"_s, includeInactive).add(u"limit"_s, kReportsOutOfStockLimit);
    return getJson(reportsPath("inventory/out-of-stock"), std::move(query));
}

QCoro::Task<Json> ReportsApi::getInventoryByCollection(bool includeInactive)
{
    ReportQuery query;
    query.flag(u"include_inactive"_s, includeInactive);
    return getJson(reportsPath("inventory/by-collection"), std::move(query));
}

QCoro::Task<Json> ReportsApi::getInventoryByTag(bool includeInactive)
{
    ReportQuery query;
    query.flag(u"include_inactive"_s, includeInactive);
    return getJson(reportsPath("inventory/by-tag"), std::move(query));
}

QCoro::Task<Json> ReportsApi::getInventoryStockMovements(QString from, QString to,
                                                         std::optional<QString> locationId,
                                                         std::optional<QString> variantId)
{
    ReportQuery query;
    query.add(u"variant_id"_s, variantId)
        .whenGiven(u"location_id"_s, locationId)
        .add(u"from"_s, from)
        .add(u"to"_s, to);
    return getJson(reportsPath("inventory/stock-movements"), std::move(query));
}

QCoro::Task<Json> ReportsApi::getInventoryReconciliation(QString from, QString to,
                                                         std::optional<QString> locationId,
                                                         std::optional<QString> variantId)
{
    ReportQuery query = period(from, to);
    query.add(u"location_id"_s, locationId).add(u"variant_id"_s, variantId);
    return getAccountingReport(u"inventory/reconciliation"_s, std::move(query), u"items"_s);
}

QCoro::Task<Json> ReportsApi::getSaleProfitability(QString from, QString to, QString source,
                                                   std::optional<QString> search,
                                                   std::optional<QString> variantId,
                                                   QString eventType, int page)
{
    ReportQuery query = periodAndSource(from, to, source);
    query.add(u"search"_s, search)
        .add(u"variant_id"_s, variantId)
        .add(u"event_type"_s, eventType)
        .add(u"page"_s, page)
        .add(u"per_page"_s, kReportsSaleProfitabilityPerPage);
    return getAccountingReport(u"sale-profitability"_s, std::move(query), u"lines"_s);
}

QCoro::Task<Json> ReportsApi::getXReport(std::optional<QString> sessionId)
{
    ReportQuery query;
    query.whenGiven(u"session_id"_s, sessionId);
    return getJson(reportsPath("x-report"), std::move(query));
}

QCoro::Task<Json> ReportsApi::getZReport(QString sessionId)
{
    return getJson(ApiConstants::reportsZReport(sessionId), {});
}

QCoro::Task<ReportExportBytes> ReportsApi::getZReportPdf(QString sessionId, QString paper)
{
    ReportQuery query;
    query.add(u"paper"_s, paper);
    return download(ApiConstants::reportsZReportPdf(sessionId), std::move(query), u"pdf"_s,
                    u"z-report_"_s + sessionId + u".pdf"_s, std::nullopt);
}

QCoro::Task<ReportExportBytes> ReportsApi::exportReport(QString report, QString format,
                                                        ReportQuery params,
                                                        std::optional<QString> section)
{
    const bool pdf = format == u"pdf"_s;
    params.set(u"format"_s, format);
    if (!pdf && section && !section->isEmpty())
        params.set(u"section"_s, *section);
    if (pdf) {
        params.set(u"paper"_s, u"a4"_s);
        params.set(u"orientation"_s, u"auto"_s);
    }
    QString fallback = report;
    fallback.replace(u'/', u'_');
    fallback += pdf ? u".pdf"_s : u".csv"_s;
    return download(reportPath(report), std::move(params), pdf ? u"pdf"_s : u"csv"_s, fallback,
                    pdf ? QByteArray("application/pdf") : QByteArray("text/csv"));
}

std::optional<QString> ReportsApi::fileNameFromDisposition(const QByteArray &header)
{
    if (header.isEmpty())
        return std::nullopt;
    static const QRegularExpression pattern(u"filename\\*?=(?:UTF-8'[^']*')?\"?([^\";]+)\"?"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(header));
    if (!match.hasMatch())
        return std::nullopt;
    const QByteArray encoded = match.captured(1).trimmed().toUtf8();
    // A '%' that does not start two hex digits is no name the server meant: decoding it
    // leniently would save the file under a name nobody sent.
    for (qsizetype at = encoded.indexOf('%'); at >= 0; at = encoded.indexOf('%', at + 1)) {
        if (at + 2 >= encoded.size() || !isxdigit(static_cast<unsigned char>(encoded[at + 1])) ||
            !isxdigit(static_cast<unsigned char>(encoded[at + 2])))
            throw FormatException(u"The server sent a file name with a malformed escape."_s);
    }
    const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(encoded)).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> ReportsApi::jsonErrorText(const QByteArray &body)
{
    if (body.isEmpty())
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (utf8.hasError())
        text = QString::fromLatin1(body);
    // The refusal's own sentence, when it gives one.
    try {
        const Json parsed = json::parse(body);
        if (parsed.is_object() && parsed.contains("message") && parsed["message"].is_string()) {
            const QString message = QString::fromStdString(parsed["message"].get<std::string>());
            if (!message.trimmed().isEmpty())
                text = message;
        }
    } catch (...) {
    }
    if (text.size() <= kReportsJsonErrorLimit)
        return text;
    return text.left(kReportsJsonErrorLimit) + u"…"_s;
}

const Provider<std::shared_ptr<ReportsApi>> reportsApiProvider(
    [](Ref &ref) { return std::make_shared<ReportsApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"reportsApiProvider"_s});

} // namespace kelvra
