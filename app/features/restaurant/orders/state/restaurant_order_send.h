#pragma once
// The send step's own decisions: which ticket a send prints, which lines a fired course sends,
// what a printing batch left undone, and the one Idempotency-Key of a send. The notifier
// records the intent, sends and shows the notice.

#include "data/models/restaurant/preparation_print_models.h"
#include "data/models/restaurant/restaurant_order_model.h"
#include "features/restaurant/orders/state/current_order_state.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <exception>
#include <optional>

namespace kelvra {

// An addition once any line of the order went to preparation, else the first ticket.
PreparationPrintKind preparationSendKind(const RestaurantOrderModel &order);

// The unsent lines of `courseId`, in the order's order.
QStringList unsentCourseLineIds(const RestaurantOrderModel &order, const QString &courseId);

// One line per job that did not reach its printer; none when every job did.
std::optional<QString> preparationPrintProblems(const PreparationPrintBatchResult &result);

// A send kept on this device, of `before`'s unsent lines: its kitchen items, and those of them
// no printed ticket took (`printedLineIds`, the lines the tickets carried).
CurrentOrderLocalSend localSendReport(const RestaurantOrderModel &before,
                                      const QStringList &printedLineIds);

// What a send of the order would send: the order and its unsent lines as they stand. A send
// asked again with the same lines is the same send.
QString preparationSendFingerprint(const RestaurantOrderModel &order);

// The Idempotency-Key of a send, kept for the same lines across a retry and a "Send" pressed
// again after an open outcome; a definite answer ends it.
class RetainedSendKey {
public:
    struct Offer {
        QString key;
        // This holder already sent these lines under the key, or renewed it after a definite
        // answer: it replaces a key journalled with the send intent.
        bool held = false;
    };
    Offer offerFor(const QString &fingerprint);
    // The key the send goes under: the offer, or the one the send intent journalled.
    void hold(const QString &key);
    // Only an open outcome keeps the key: the server may hold the send.
    void settle(std::exception_ptr failure);

private:
    QString m_fingerprint;
    std::optional<QString> m_key;
    bool m_known = false;
};

} // namespace kelvra
