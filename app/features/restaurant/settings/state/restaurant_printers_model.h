#pragma once
// The widget-free texts and rules of the restaurant printers page: the receipt printer line,
// the copies choice, and the cards of the document and kitchen print journals with what each
// card lets the user repeat; and the page's reads, saves and repeats through the session's
// printing services.

#include "data/models/restaurant/preparation_print_models.h"
#include "foundation/utils/json.h"
#include "services/printing/restaurant/restaurant_document_service.h"
#include "services/printing/thermal_printer_config.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;

namespace restaurant_printers_text {
inline QString restaurantChanged()
{
    return QStringLiteral("Restaurant changed. Reopen print activity before retrying.");
}
inline QString transferIncomplete()
{
    return QStringLiteral("Preparation printer transfer did not complete.");
}
inline QString attemptInterrupted()
{
    return QStringLiteral("Attempt interrupted. Check output before retrying.");
}
} // namespace restaurant_printers_text

// The printer's name or "No printer configured", and the line below it.
struct RestaurantReceiptPrinterSummary {
    QString title;
    QString detail;
    bool configured = false;
};
RestaurantReceiptPrinterSummary
restaurantReceiptPrinterSummary(const std::optional<ThermalPrinterConfig> &config);

// "1 copy", "2 copies", ...
QString restaurantDocumentCopiesLabel(int copies);

// The document print profile: where documents print and how many copies (1 unless the
// profile holds a whole number).
struct RestaurantPrintProfile {
    QString destination;
    int copies = 1;

    static RestaurantPrintProfile fromJson(const Json &profile);
    bool operator==(const RestaurantPrintProfile &) const = default;
};

// A document journal entry, every member in its text form (empty when missing or null).
struct RestaurantDocumentJob {
    QString id;
    QString document;
    QString orderId;
    QString orderNumber;
    QString status;
    QString destination;
    QString createdAt;
    QString staff;
    QString message;
    // None when missing, null or empty.
    std::optional<QString> refundId;

    static RestaurantDocumentJob fromJson(const Json &entry);
    bool operator==(const RestaurantDocumentJob &) const = default;
};

// A document journal entry's card: its remembered key, title, subtitle and details.
struct RestaurantDocumentCard {
    QString key;
    QString title;
    QString subtitle;
    QString when;
    QString message;
};
RestaurantDocumentCard restaurantDocumentCard(const RestaurantDocumentJob &entry);

// A preparation job's card.
struct RestaurantPreparationCard {
    QString key;
    QString title;
    QString subtitle;
    QString job;
    QString lines;
    // The printer the job went to; empty when it has none.
    QString destination;
    QString message;
    // None when the job cannot be repeated.
    std::optional<QString> retryLabel;
    // The retry button is there but cannot be pressed.
    bool retryEnabled = false;
    bool offersPrinterSettings = false;
};
RestaurantPreparationCard restaurantPreparationCard(const PreparationPrintJob &job);

// Submitted or uncertain: the ticket may be on paper already.
bool restaurantPreparationDuplicatePossible(const PreparationPrintJob &job);

// The failure's text form, its kind before the message ("Bad state: ...").
QString restaurantPrintersFailureText(std::exception_ptr failure);

// ---- through the session's printing services ----

// Each read holds the service it was made with until it ends, even once the store's services
// are replaced: the document print profile, the document journal, the kitchen ticket journal.
std::function<QCoro::Task<RestaurantPrintProfile>()>
restaurantPrintProfileRead(ProviderContainer &container);
std::function<QCoro::Task<QList<RestaurantDocumentJob>>()>
restaurantDocumentJournalRead(ProviderContainer &container);
std::function<QCoro::Task<QList<PreparationPrintJob>>()>
restaurantPreparationJournalRead(ProviderContainer &container);
QCoro::Task<> saveRestaurantPrintProfile(ProviderContainer &container, QString destination,
                                         int copies);
// A journalled document printed again, marked as a reprint; true once handed on.
QCoro::Task<bool> reprintRestaurantDocument(ProviderContainer &container,
                                            RestaurantDocument document, QString orderId,
                                            QString orderNumber, std::optional<QString> refundId,
                                            bool system);
// A kitchen ticket job repeated as a new, marked attempt.
QCoro::Task<PreparationPrintJob> reprintPreparationJob(ProviderContainer &container,
                                                       QString orderId, QString jobId,
                                                       bool acknowledgeDuplicate);

} // namespace kelvra
