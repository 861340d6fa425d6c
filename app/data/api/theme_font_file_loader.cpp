#include "data/api/theme_font_file_loader.h"

#include "data/api/cancel_token.h"
#include "data/api/standalone_http_client.h"
#include "foundation/utils/clock.h"

#include <QtNetwork/QHostAddress>

namespace kelvra {

ThemeFontFileLoader::ThemeFontFileLoader(Clock &clock, bool developmentBuild)
    : m_clock(clock)
    , m_developmentBuild(developmentBuild)
    , m_client(std::make_unique<StandaloneHttpClient>(clock))
{}

ThemeFontFileLoader::~ThemeFontFileLoader() = default;

bool ThemeFontFileLoader::isFetchable(const QUrl &url, bool developmentBuild)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http") || !developmentBuild)
        return false;
    const QHostAddress address(url.host());
    return url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           (!address.isNull() && address.isLoopback());
}

QCoro::Task<QByteArray> ThemeFontFileLoader::fetch(QString url)
{
    const QUrl address(url);
    if (!isFetchable(address, m_developmentBuild))
        co_return QByteArray();
    StandaloneHttpClient::Options options;
    options.maxBodyBytes = kMaxBytes;
    // The client refuses a step down from https; plain http (this machine only) may not be
    // sent anywhere else.
    options.maxRedirects = address.scheme().toLower() == QLatin1String("https") ? 5 : 0;
    CancelToken cancel;
    // One deadline for the whole download, however slowly it trickles in.
    std::unique_ptr<ClockTimer> deadline = m_clock.createTimer();
    deadline->start(kTimeout, false, [cancel]() mutable { cancel.cancel(); });
    QByteArray bytes;
    try {
        auto getting = m_client->get(address, options, cancel);
        bytes = co_await std::move(getting);
    } catch (...) {
        bytes.clear();
    }
    deadline->stop();
    co_return bytes;
}

} // namespace kelvra
