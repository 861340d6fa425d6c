#include "foundation/utils/network_access.h"

#include <atomic>

#include <QtCore/QMetaObject>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkRequest>

#include <set>

namespace kelvra {

struct NetworkAccess::Shared {
    // Freed on a later turn: the last reply may let go of it from inside one of its signals.
    std::unique_ptr<QNetworkAccessManager, void (*)(QNetworkAccessManager *)> manager{
        new QNetworkAccessManager, [](QNetworkAccessManager *m) { m->deleteLater(); }};
    std::set<InFlightReply *> inFlight;
};

NetworkAccess::NetworkAccess()
    : m_shared(std::make_shared<Shared>())
{
    m_shared->manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

NetworkAccess::~NetworkAccess()
{
    for (InFlightReply *reply : m_shared->inFlight) {
        reply->m_ownerGone = true;
        reply->abortLater();
    }
}

QNetworkAccessManager &NetworkAccess::manager() const
{
    return *m_shared->manager;
}

namespace {
std::atomic<int> g_repliesInFlight{0};
} // namespace

int repliesInFlight()
{
    return g_repliesInFlight.load();
}

InFlightReply::InFlightReply(NetworkAccess &access, QNetworkReply *reply)
    : m_shared(access.m_shared)
    , m_reply(reply)
{
    m_shared->inFlight.insert(this);
    ++g_repliesInFlight;
}

InFlightReply::~InFlightReply()
{
    m_shared->inFlight.erase(this);
    --g_repliesInFlight;
}

void InFlightReply::abortLater()
{
    if (m_abortRequested)
        return;
    m_abortRequested = true;
    QMetaObject::invokeMethod(m_reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
}

bool InFlightReply::endedByAbort() const
{
    return m_abortRequested && m_reply->error() == QNetworkReply::OperationCanceledError;
}

} // namespace kelvra
