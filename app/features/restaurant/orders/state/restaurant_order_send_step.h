#pragma once
// Sending to preparation: the intent written ahead of the send, the send under its one key, the
// table the server answers with, then the tickets. A failure up to the send lets the screen
// offer to send again; a printing failure after it leaves the order sent and says not to
// resend, but lines the server's answer still holds unfired never reached the kitchen: the
// notice says to send them again and the screen offers it. A fired course goes through the same
// intent and tickets around its server action.

#include "data/repositories/restaurant/restaurant_order_repository.h"
#include "features/restaurant/orders/state/restaurant_order_send.h"
#include "features/restaurant/orders/state/restaurant_order_step_host.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class RestaurantPreparationPrintService;
struct RecordedSendIntent;

class CurrentOrderSendStep {
public:
    struct Parts {
        std::shared_ptr<RestaurantOrderRepository> repository;
        std::function<std::shared_ptr<RestaurantPreparationPrintService>()> tickets;
        std::function<std::optional<QString>()> selectedStoreId;
        // Where the order's printing notice is kept beside the order screen's own error.
        std::function<void(QString orderId, QString notice)> notePrintingProblem;
        QString printingNoticePrefix;
        QString printingNoticeSuffix;
        QString closedMessage;
    };
    CurrentOrderSendStep(CurrentOrderStepHost &host, CurrentOrderFloor &floor,
                         const CurrentOrderOrigin &origin, Parts parts);

    QCoro::Task<> submit();
    // The unsent lines of `courseId` written down ahead of firing them; none when no ticket
    // output is needed.
    QCoro::Task<std::optional<QString>> recordCourse(RestaurantOrderModel before, QString courseId);
    // Never raises: a printing problem, or lines left unfired, becomes the order's notice. The line
    // ids the tickets printed took, when every ticket went out.
    QCoro::Task<std::optional<QStringList>> complete(std::optional<QString> intentId,
                                                     RestaurantOrderModel sentOrder);

private:
    // The intent recorded and whether the send is kept on this device.
    struct Recorded;
    // `sendKey` empty journals none.
    QCoro::Task<Recorded> record(RestaurantOrderModel order, std::optional<QStringList> lineIds,
                                 QString sendKey, bool replaceKey);

    CurrentOrderStepHost &m_host;
    CurrentOrderFloor &m_floor;
    const CurrentOrderOrigin &m_origin;
    Parts m_parts;
    RetainedSendKey m_pendingSend;
};

} // namespace kelvra
