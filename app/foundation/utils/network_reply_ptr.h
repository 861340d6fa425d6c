#pragma once
// A reply owned by the request that made it, freed on the next event-loop turn: Qt may still
// be delivering its signals when the awaiting code lets go of it.

#include <QtNetwork/QNetworkReply>

#include <memory>

namespace kelvra {

struct DeleteReplyLater {
    void operator()(QNetworkReply *reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};

using NetworkReplyPtr = std::unique_ptr<QNetworkReply, DeleteReplyLater>;

} // namespace kelvra
