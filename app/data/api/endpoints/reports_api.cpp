#include "data/api/endpoints/reports_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "foundation/constants/api_constants.h"
#include "foundation/state/ref.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr qsizetype kReportsJsonErrorLimit = 400;

} // namespace

ReportsApi::ReportsApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<ReportExportBytes> ReportsApi::getZReportPdf(QString sessionId, QString paper)
{
    const QString path = ApiConstants::reportsZReportPdf(sessionId);
    const QString fallback = u"z-report_"_s + sessionId + u".pdf"_s;
    RequestOptions options;
    options.extra[kResponseBytesFlag] = true;
    auto client = m_client;
    auto request = client->get(path, {{u"paper"_s, paper}}, std::move(options));
    const HttpResponse response = co_await std::move(request);

    const QString name =
        fileNameFromDisposition(response.headers.value("content-disposition")).value_or(fallback);
    if (response.headers.value("content-type").trimmed().toLower().startsWith("application/json")) {
        throw ReportExportException(
            jsonErrorText(response.bytes)
                .value_or(u"Server returned JSON instead of "_s + fallback));
    }
    co_return ReportExportBytes{response.bytes, name};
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
    const QString name =
        QString::fromUtf8(QByteArray::fromPercentEncoding(match.captured(1).trimmed().toUtf8()))
            .trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> ReportsApi::jsonErrorText(const QByteArray &body)
{
    if (body.isEmpty())
        return std::nullopt;
    const QString text = QString::fromLatin1(body);
    if (text.size() <= kReportsJsonErrorLimit)
        return text;
    return text.left(kReportsJsonErrorLimit) + u"…"_s;
}

const Provider<std::shared_ptr<ReportsApi>> reportsApiProvider(
    [](Ref &ref) { return std::make_shared<ReportsApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"reportsApiProvider"_s});

} // namespace kelvra
