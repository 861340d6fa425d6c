#include "services/connectivity/head_probe.h"

#include "foundation/utils/clock.h"
#include "foundation/utils/network_reply_ptr.h"

#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace kelvra {

namespace {

// True when the target gave any HTTP answer; a failure without one (refused, no such host,
// time-out) is false.
QCoro::Task<bool> answers(QNetworkAccessManager &manager, QUrl url, Clock &clock)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(0);
    NetworkReplyPtr reply(manager.head(request));
    QNetworkReply *raw = reply.get();

    // Connect and send share one timer (a HEAD has no body); the wait for the answer has its own.
    auto timer = clock.createTimer();
    const auto abort = [raw] {
        if (!raw->isFinished())
            raw->abort();
    };
    timer->start(HeadProbe::kTimeout, false, abort);
    QObject::connect(raw, &QNetworkReply::requestSent, raw,
                     [&timer, abort] { timer->start(HeadProbe::kTimeout, false, abort); });

    if (!raw->isFinished())
        co_await qCoro(raw).waitForFinished();
    timer->stop();
    co_return raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

QList<QUrl> distinct(const QList<QUrl> &targets)
{
    QList<QUrl> out;
    for (const QUrl &url : targets) {
        if (url.isEmpty() || out.contains(url))
            continue;
        out.append(url);
    }
    return out;
}

} // namespace

HeadProbe::HeadProbe(QList<QUrl> targets, Clock &clock)
    : m_targets(distinct(targets))
    , m_clock(clock)
{}

QCoro::Task<bool> HeadProbe::run() const
{
    // Copies: the probe may outlive a call site that drops this object.
    const QList<QUrl> targets = m_targets;
    Clock &clock = m_clock;
    const std::shared_ptr<bool> stopped = m_stopped;
    // Torn down forcibly on every way out, pending replies included.
    auto manager = std::make_unique<QNetworkAccessManager>();
    for (const QUrl &url : targets) {
        if (*stopped)
            co_return false;
        if (co_await answers(*manager, url, clock))
            co_return true;
    }
    co_return false;
}

} // namespace kelvra
