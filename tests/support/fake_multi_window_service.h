#pragma once
// A customer display service that records what it is asked to send, with a window the test
// opens and closes.

#include "services/multi_window/multi_window_service.h"

#include <QtCore/QList>

namespace kelvra::test {

class FakeMultiWindowService final : public MultiWindowService {
public:
    bool isCustomerDisplayOpen() const override { return open; }
    QCoro::Task<> updateCustomerDisplayCart(Json map) override
    {
        if (open)
            cartMessages.push_back(std::move(map));
        co_return;
    }
    QCoro::Task<> sendToCustomerDisplay(QString method, Json argument) override
    {
        if (open)
            sentMessages.push_back({std::move(method), std::move(argument)});
        co_return;
    }

    struct Sent {
        QString method;
        Json argument;
    };
    bool open = false;
    QList<Json> cartMessages;
    // Every other message ("updatePayment", "setDisplayMode", ...) in the order sent.
    QList<Sent> sentMessages;
};

} // namespace kelvra::test
