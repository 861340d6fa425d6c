#pragma once
// The last step of every connection: one diagnostic entry per request, answer and failure,
// with secrets redacted (see RequestLog). Changes nothing in the traffic. On in development
// builds; tests switch it and may catch the entries through their own sink.

#include "data/api/interceptor.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace kelvra {

class Clock;

class LoggingInterceptor : public Interceptor {
public:
    enum class Level { Debug, Info, Error };
    // Gets each entry whole, one call per entry.
    using Sink = std::function<void(Level, const QStringList &lines)>;

    // True in builds with assertions enabled.
    static bool developmentBuild();
    // Writes to the "kelvra.HTTP" category, every line tagged "[HTTP]".
    static Sink categorySink();

    explicit LoggingInterceptor(Clock &clock, bool enabled = developmentBuild(),
                                Sink sink = categorySink());

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override;
    QCoro::Task<> onResponse(HttpResponse &response, const HttpRequest &request) override;
    QCoro::Task<RequestFailure> onError(RequestFailure failure) override;

private:
    Clock &m_clock;
    bool m_enabled;
    Sink m_sink;
};

} // namespace kelvra
