#include "data/api/interceptors/logging_interceptor.h"

#include "data/api/interceptors/request_log.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/log.h"

namespace kelvra {

bool LoggingInterceptor::developmentBuild()
{
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

LoggingInterceptor::Sink LoggingInterceptor::categorySink()
{
    return [](Level level, const QStringList &lines) {
        QStringList tagged;
        tagged.reserve(lines.size());
        for (const QString &line : lines)
            tagged << QStringLiteral("[HTTP] ") + line;
        const QString entry = tagged.join(QLatin1Char('\n'));
        switch (level) {
        case Level::Debug:
            qCDebug(lcHttp).noquote() << entry;
            break;
        case Level::Info:
            qCInfo(lcHttp).noquote() << entry;
            break;
        case Level::Error:
            qCCritical(lcHttp).noquote() << entry;
            break;
        }
    };
}

LoggingInterceptor::LoggingInterceptor(Clock &clock, bool enabled, Sink sink)
    : m_clock(clock)
    , m_enabled(enabled)
    , m_sink(std::move(sink))
{}

QCoro::Task<HttpRequest> LoggingInterceptor::onRequest(HttpRequest request)
{
    // From the epoch count, not now(): a local date and time would cost a time-zone lookup at
    // every request, logged or not.
    request.extra["startTime"] = m_clock.nowMicrosSinceEpoch() / 1000;
    if (m_enabled && m_sink)
        m_sink(Level::Debug, RequestLog::requestEntry(request));
    co_return request;
}

QCoro::Task<> LoggingInterceptor::onResponse(HttpResponse &response, const HttpRequest &request)
{
    if (m_enabled && m_sink)
        m_sink(Level::Info, RequestLog::responseEntry(response, request, m_clock.now()));
    co_return;
}

QCoro::Task<RequestFailure> LoggingInterceptor::onError(RequestFailure failure)
{
    if (m_enabled && m_sink)
        m_sink(Level::Error, RequestLog::errorEntry(failure));
    co_return failure;
}

} // namespace kelvra
