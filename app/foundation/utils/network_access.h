#pragma once
// A client's QNetworkAccessManager and the replies it has in flight. Destroying the client
// cancels every reply still running: each waiter resumes on a later turn of the event loop and
// reads `ownerGone()`. The manager lives on until the last reply has been let go, so nothing a
// request still runs (its timers, its handlers) ever reaches a freed reply.

#include "foundation/utils/network_reply_ptr.h"

#include <memory>

class QNetworkAccessManager;

namespace kelvra {

class InFlightReply;

class NetworkAccess {
public:
    // Redirects are left to the caller.
    NetworkAccess();
    ~NetworkAccess();
    NetworkAccess(const NetworkAccess &) = delete;
    NetworkAccess &operator=(const NetworkAccess &) = delete;

    QNetworkAccessManager &manager() const;

    struct Shared;

private:
    friend class InFlightReply;
    std::shared_ptr<Shared> m_shared;
};

// One request's reply, from the moment `access.manager()` made it until the request has done
// with it (it is then freed on a later turn, as NetworkReplyPtr does).
class InFlightReply {
public:
    InFlightReply(NetworkAccess &access, QNetworkReply *reply);
    ~InFlightReply();
    InFlightReply(const InFlightReply &) = delete;
    InFlightReply &operator=(const InFlightReply &) = delete;

    QNetworkReply *get() const { return m_reply.get(); }

    // Aborts on a later turn, so a timer or cancel callback never resumes the waiter from
    // inside itself.
    void abortLater();
    // True when the reply ended because of our abort. One that finished before the queued
    // abort reached it keeps its own outcome: a complete answer wins over a time-out that
    // fired in the same turn.
    bool endedByAbort() const;
    // The client was destroyed while this reply was in flight.
    bool ownerGone() const { return m_ownerGone; }

private:
    friend class NetworkAccess;

    std::shared_ptr<NetworkAccess::Shared> m_shared;
    NetworkReplyPtr m_reply;
    bool m_abortRequested = false;
    bool m_ownerGone = false;
};

// Replies of every connection still held by their requests: zero once no request waits on the
// network (a test ends only when the work it started has).
int repliesInFlight();

} // namespace kelvra
