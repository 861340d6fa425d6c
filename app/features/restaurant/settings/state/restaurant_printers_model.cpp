#include "features/restaurant/settings/state/restaurant_printers_model.h"

#include "data/models/printing/paper_width.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "foundation/state/provider_container.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString restaurantPrintersEntryText(const Json &entry, const char *key)
{
    const Json &value = json::member(entry, key);
    if (value.is_null())
        return {};
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : json::textOf(value);
}

} // namespace

RestaurantReceiptPrinterSummary
restaurantReceiptPrinterSummary(const std::optional<ThermalPrinterConfig> &config)
{
    if (!config)
        return {u"No printer configured"_s, u"Connect a thermal printer to this device."_s, false};
    return {config->name,
            QString::number(paperWidthMillimetres(config->paperWidth)) + u"mm roll · "_s +
                printerConnectionTypeName(config->connectionType),
            true};
}

QString restaurantDocumentCopiesLabel(int copies)
{
    return QString::number(copies) + (copies == 1 ? u" copy"_s : u" copies"_s);
}

RestaurantPrintProfile RestaurantPrintProfile::fromJson(const Json &profile)
{
    RestaurantPrintProfile out;
    out.destination = restaurantPrintersEntryText(profile, "destination");
    const Json &copies = json::member(profile, "copies");
    if (copies.is_number_integer())
        out.copies = copies.get<int>();
    return out;
}

RestaurantDocumentJob RestaurantDocumentJob::fromJson(const Json &entry)
{
    RestaurantDocumentJob job;
    job.id = restaurantPrintersEntryText(entry, "id");
    job.document = restaurantPrintersEntryText(entry, "document");
    job.orderId = restaurantPrintersEntryText(entry, "order_id");
    job.orderNumber = restaurantPrintersEntryText(entry, "order_number");
    job.status = restaurantPrintersEntryText(entry, "status");
    job.destination = restaurantPrintersEntryText(entry, "destination");
    job.createdAt = restaurantPrintersEntryText(entry, "created_at");
    job.staff = restaurantPrintersEntryText(entry, "staff");
    job.message = restaurantPrintersEntryText(entry, "message");
    if (const QString refund = restaurantPrintersEntryText(entry, "refund_id"); !refund.isEmpty())
        job.refundId = refund;
    return job;
}

RestaurantDocumentCard restaurantDocumentCard(const RestaurantDocumentJob &entry)
{
    RestaurantDocumentCard card;
    card.key =
        u"document-job-"_s +
        (entry.id.isEmpty() ? QStringList{entry.document, entry.orderId, entry.createdAt}.join(u'-')
                            : entry.id);
    card.title = entry.document + u" - "_s + entry.orderNumber;
    card.subtitle =
        entry.status + u" - "_s + (entry.destination.isEmpty() ? u"Not sent"_s : entry.destination);
    card.when = entry.createdAt + u" UTC - "_s + entry.staff;
    card.message =
        entry.message.isEmpty() ? restaurant_printers_text::attemptInterrupted() : entry.message;
    return card;
}

bool restaurantPreparationDuplicatePossible(const PreparationPrintJob &job)
{
    return job.status == PreparationPrintStatus::submitted ||
           job.status == PreparationPrintStatus::uncertain;
}

RestaurantPreparationCard restaurantPreparationCard(const PreparationPrintJob &job)
{
    RestaurantPreparationCard card;
    card.key = u"preparation-job-"_s + job.id;
    QString station = job.stationName.value_or(QString());
    if (station.isEmpty())
        station = job.stationId.value_or(QString());
    if (station.isEmpty())
        station = u"Unassigned station"_s;
    card.title = job.orderNumber + u" · "_s + station;
    card.subtitle = preparationPrintStatusName(job.status) + u" · "_s +
                    preparationPrintKindName(job.kind) +
                    (job.isReprint ? u" · reprint"_s : QString());
    card.job = u"Job "_s + job.id;
    card.lines = QString::number(job.lineIds.size()) + u" line(s) · "_s +
                 job.createdAt.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    if (job.destination) {
        card.destination =
            job.destination->address + u":"_s + QString::number(job.destination->port) + u" · "_s +
            QString::number(paperWidthMillimetres(job.destination->paperWidth)) + u"mm"_s;
    }
    card.message = job.message.value_or(QString());
    if (card.message.isEmpty())
        card.message = u"No status details recorded."_s;
    const bool hasStation = job.stationId && !job.stationId->isEmpty();
    if (job.status == PreparationPrintStatus::failed)
        card.retryLabel = u"Retry failed ticket"_s;
    else if (restaurantPreparationDuplicatePossible(job))
        card.retryLabel = u"Reprint ticket"_s;
    card.retryEnabled = card.retryLabel && hasStation;
    card.offersPrinterSettings = card.retryLabel && hasStation;
    return card;
}

QString restaurantPrintersFailureText(std::exception_ptr failure)
{
    return preparationFailureText(std::move(failure));
}

namespace {

// The service is held by the read until it ends.
QCoro::Task<RestaurantPrintProfile>
restaurantPrintProfileOf(std::shared_ptr<RestaurantDocumentService> service)
{
    auto reading = service->profile();
    co_return RestaurantPrintProfile::fromJson(co_await std::move(reading));
}

QCoro::Task<QList<RestaurantDocumentJob>>
restaurantDocumentJournalOf(std::shared_ptr<RestaurantDocumentService> service)
{
    auto reading = service->history();
    const QList<Json> entries = co_await std::move(reading);
    QList<RestaurantDocumentJob> jobs;
    jobs.reserve(entries.size());
    for (const Json &entry : entries)
        jobs.append(RestaurantDocumentJob::fromJson(entry));
    co_return jobs;
}

} // namespace

std::function<QCoro::Task<RestaurantPrintProfile>()>
restaurantPrintProfileRead(ProviderContainer &container)
{
    return [service = container.read(restaurantDocumentServiceProvider)] {
        return restaurantPrintProfileOf(service);
    };
}

std::function<QCoro::Task<QList<RestaurantDocumentJob>>()>
restaurantDocumentJournalRead(ProviderContainer &container)
{
    return [service = container.read(restaurantDocumentServiceProvider)] {
        return restaurantDocumentJournalOf(service);
    };
}

std::function<QCoro::Task<QList<PreparationPrintJob>>()>
restaurantPreparationJournalRead(ProviderContainer &container)
{
    return [service = container.read(restaurantPreparationPrintServiceProvider)] {
        return service->history();
    };
}

QCoro::Task<> saveRestaurantPrintProfile(ProviderContainer &container, QString destination,
                                         int copies)
{
    const std::shared_ptr<RestaurantDocumentService> service =
        container.read(restaurantDocumentServiceProvider);
    auto saving = service->saveProfile(std::move(destination), copies);
    co_await std::move(saving);
}

QCoro::Task<bool> reprintRestaurantDocument(ProviderContainer &container,
                                            RestaurantDocument document, QString orderId,
                                            QString orderNumber, std::optional<QString> refundId,
                                            bool system)
{
    const std::shared_ptr<RestaurantDocumentService> service =
        container.read(restaurantDocumentServiceProvider);
    auto printing = service->print(document, std::move(orderId), std::move(orderNumber),
                                   std::move(refundId), true, system);
    co_return co_await std::move(printing);
}

QCoro::Task<PreparationPrintJob> reprintPreparationJob(ProviderContainer &container,
                                                       QString orderId, QString jobId,
                                                       bool acknowledgeDuplicate)
{
    const std::shared_ptr<RestaurantPreparationPrintService> service =
        container.read(restaurantPreparationPrintServiceProvider);
    auto reprinting =
        service->reprintJob(std::move(orderId), std::move(jobId), acknowledgeDuplicate);
    co_return co_await std::move(reprinting);
}

} // namespace kelvra
