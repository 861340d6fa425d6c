#pragma once
// Recording stand-ins for the restaurant's printing services: what order entry asked of the
// preparation tickets and the documents, in order, with answers a test sets. `onRecord` runs
// as an intent is recorded, so a test can look at what had reached the backend by then.

#include "services/printing/restaurant/restaurant_document_service.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace kelvra::test {

class RecordingPreparationTickets final : public RestaurantPreparationPrintService {
public:
    struct Recorded {
        QString orderId;
        std::optional<QStringList> lineIds;
        PreparationPrintKind kind;
        bool offlineLocalSend;
    };

    QCoro::Task<std::optional<RecordedSendIntent>>
    recordKeyedSendIntent(RestaurantOrderModel order, std::optional<QStringList> lineIds,
                          PreparationPrintKind kind, bool offlineLocalSend, QString sendKey,
                          bool) override
    {
        recorded.append({order.id(), lineIds, kind, offlineLocalSend});
        if (onRecord)
            onRecord();
        if (recordFailure)
            std::rethrow_exception(recordFailure);
        if (!intentId)
            co_return std::nullopt;
        co_return RecordedSendIntent{*intentId, sendKey};
    }
    QCoro::Task<PreparationPrintBatchResult>
    completeSendIntent(QString id, RestaurantOrderModel sent, QMap<QString, QString>) override
    {
        completed.append({id, sent.id()});
        if (completeFailure)
            std::rethrow_exception(completeFailure);
        co_return batch;
    }
    QCoro::Task<QList<PreparationPrintBatchResult>> recoverSendIntents() override
    {
        ++recoveries;
        if (onRecover)
            onRecover();
        if (recoverFailure)
            std::rethrow_exception(recoverFailure);
        co_return {};
    }

    // A copy: QCoro moves from an lvalue given to co_return.
    QCoro::Task<QMap<QString, QString>> sendIntentNotices() override
    {
        co_return QMap<QString, QString>(notices);
    }
    QCoro::Task<> resolveSendIntentNotices(QString orderId) override
    {
        resolvedNotices.append(orderId);
        notices.remove(orderId);
        co_return;
    }

    std::optional<QString> intentId = QStringLiteral("intent-1");
    std::exception_ptr recordFailure;
    std::exception_ptr completeFailure;
    std::exception_ptr recoverFailure;
    PreparationPrintBatchResult batch{
        {PreparationPrintJob{.status = PreparationPrintStatus::submitted}}};
    std::function<void()> onRecord;
    std::function<void()> onRecover;
    int recoveries = 0;
    QList<Recorded> recorded;
    // (intent id, sent order id)
    QList<std::pair<QString, QString>> completed;
    // The notices kept with the intents, by order id, and the orders whose notice was resolved.
    QMap<QString, QString> notices;
    QStringList resolvedNotices;
};

class RecordingRestaurantDocuments final : public RestaurantDocumentService {
public:
    QCoro::Task<bool> print(RestaurantDocument document, QString orderId, QString orderNumber,
                            std::optional<QString>, bool, bool) override
    {
        printed.append({document, orderId, orderNumber});
        if (failure)
            std::rethrow_exception(failure);
        co_return answer;
    }
    QCoro::Task<QByteArray> loadPdf(RestaurantDocument, QString, std::optional<QString>,
                                    std::optional<QString>, bool) override
    {
        co_return QByteArray("%PDF-1.4");
    }
    QCoro::Task<Json> profile() override
    {
        co_return Json{{"destination", "system"}, {"copies", 1}};
    }
    QCoro::Task<> saveProfile(QString, int) override { co_return; }
    QCoro::Task<QList<Json>> history() override { co_return {}; }

    struct Printed {
        RestaurantDocument document;
        QString orderId;
        QString orderNumber;
    };
    QList<Printed> printed;
    bool answer = true;
    std::exception_ptr failure;
};

} // namespace kelvra::test
