#pragma once
// The restaurant's documents of an order (the guest check, the receipt, a refund receipt) as
// PDF bytes and on paper, by the restaurant's document print profile, with every print attempt
// kept in the restaurant's print journal on this device. The order holder and the order screens
// depend on this interface only.

#include "foundation/utils/json.h"
#include "services/printing/thermal_printer_config.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;
class Clock;
class RestaurantOrderApi;
class SystemPrinting;

enum class RestaurantDocument {
    check,
    receipt,
    refund,
};

// "check", "receipt", "refund": the journal's and the job name's word.
QString restaurantDocumentName(RestaurantDocument document);
std::optional<RestaurantDocument> restaurantDocumentFromName(const QString &name);

// The name a document's PDF is offered under: the document's word, "_" and the order number
// kept to ASCII letters, digits, "_" and "-" (at most 64 of them), then ".pdf". A number from
// a server can then name no folder, no parent and no device.
QString restaurantDocumentFileName(RestaurantDocument document, const QString &orderNumber);

class RestaurantDocumentService {
public:
    virtual ~RestaurantDocumentService() = default;

    static QString noRestaurantMessage()
    {
        return QStringLiteral("Select a restaurant before printing.");
    }
    static QString busyMessage()
    {
        return QStringLiteral("Another restaurant document is being printed.");
    }
    static QString badCopiesMessage()
    {
        return QStringLiteral("Invalid saved copy count. Save printer settings again.");
    }
    static QString restaurantChangedMessage()
    {
        return QStringLiteral(
            "Restaurant changed. Reopen this document for the selected restaurant.");
    }
    static QString badProfileMessage()
    {
        return QStringLiteral("Choose a printer destination and 1 to 5 copies.");
    }
    static QString refundIdMissingMessage() { return QStringLiteral("A refund ID is required."); }
    static QString offlineNotPrintableMessage()
    {
        return QStringLiteral("This offline order has no recorded payment/refund.");
    }
    static QString offlineOrderMissingMessage()
    {
        return QStringLiteral("Offline order is unavailable.");
    }
    static QString printerChangedMessage()
    {
        return QStringLiteral(
            "Printer configuration changed. Check output before printing another copy.");
    }
    static QString transferFailedMessage() { return QStringLiteral("Printer transfer failed."); }
    // Added to a failure once output may have reached the printer.
    static QString outputStartedSuffix()
    {
        return QStringLiteral(
            " Check physical output before retrying; some pages may have printed.");
    }

    // True when every copy went to the printer or the print dialog, false when the dialog was
    // cancelled. Refusals and failures are RestaurantOrderStateError carrying the sentence the
    // journal keeps; `system` takes the print dialog whatever the saved destination says.
    virtual QCoro::Task<bool> print(RestaurantDocument document, QString orderId,
                                    QString orderNumber, std::optional<QString> refundId,
                                    bool reprint, bool system) = 0;
    virtual QCoro::Task<QByteArray> loadPdf(RestaurantDocument document, QString orderId,
                                            std::optional<QString> paperFormat,
                                            std::optional<QString> refundId, bool reprint) = 0;
    // The stored {"destination": "thermal" | "system", "copies": n} as stored; thermal with 1
    // copy when none is saved. A stored value that is no object fails the read.
    virtual QCoro::Task<Json> profile() = 0;
    // Throws std::invalid_argument with badProfileMessage() for a destination other than
    // "thermal" or "system" or copies outside 1..5, storing nothing.
    virtual QCoro::Task<> saveProfile(QString destination, int copies) = 0;
    // The print journal of the selected restaurant, newest first.
    virtual QCoro::Task<QList<Json>> history() = 0;
};

// This device's receipt printer as the documents need it; the receipt printer's holder stands
// behind it in the program.
class RestaurantDocumentPrinter {
public:
    virtual ~RestaurantDocumentPrinter() = default;
    // Completes once the stored printer settings are in the holder; throws when that failed.
    virtual QCoro::Task<> ensureSettingsLoaded() = 0;
    // None while no receipt printer is set up.
    virtual std::optional<ThermalPrinterConfig> configuration() const = 0;
    // True when the bytes were handed to the printer (connecting first when needed).
    virtual QCoro::Task<bool> printRaw(QByteArray bytes) = 0;
    // The printer's last error; empty when none.
    virtual QString lastError() const = 0;
};

// What the service is built with; fixed for its life. Sources are asked at every use, so one
// service serves every session of the program.
struct RestaurantDocumentSetup {
    std::function<std::shared_ptr<RestaurantOrderApi>()> api;
    std::shared_ptr<SystemPrinting> printing;
    std::shared_ptr<AppDatabase> database;
    // The selected store's id when its backend is the restaurant one.
    std::function<std::optional<QString>()> restaurantId;
    // The offline sale record of an order, none when it has none; throws the offline engine's
    // refusals. Unset: no order has one.
    std::function<QCoro::Task<std::optional<Json>>(QString orderId)> offlineRecord;
    // The selected store's name; empty when none.
    std::function<QString()> storeName;
    // Who the journal says printed.
    std::function<QString()> staffName;
    // Unset: no receipt printer, every print goes through the dialog.
    std::shared_ptr<RestaurantDocumentPrinter> printer;
    Clock *clock = nullptr;
    // A new journal entry id; unset gives random UUID version 4 texts.
    std::function<QString()> newId;
};

class RestaurantServerDocuments final
    : public RestaurantDocumentService,
      public std::enable_shared_from_this<RestaurantServerDocuments> {
public:
    // The journal keeps this many entries, the newest.
    static constexpr int kJournalLimit = 100;
    // No printer may hold the till up (a payment may be waiting on the receipt): each wait
    // for the receipt printer ends here, above the holder's own connect and write limits.
    static constexpr std::chrono::milliseconds kPrinterSettingsLimit{10'000};
    static constexpr std::chrono::milliseconds kPrinterTransferLimit{30'000};

    explicit RestaurantServerDocuments(RestaurantDocumentSetup setup);

    QCoro::Task<bool> print(RestaurantDocument document, QString orderId, QString orderNumber,
                            std::optional<QString> refundId, bool reprint, bool system) override;
    QCoro::Task<QByteArray> loadPdf(RestaurantDocument document, QString orderId,
                                    std::optional<QString> paperFormat,
                                    std::optional<QString> refundId, bool reprint) override;
    QCoro::Task<Json> profile() override;
    QCoro::Task<> saveProfile(QString destination, int copies) override;
    QCoro::Task<QList<Json>> history() override;

    bool isPrinting() const { return m_busy; }

private:
    struct PrintRun;

    QString requireRestaurant() const;
    void checkRestaurant(const QString &restaurantId) const;
    Clock &clock() const;
    QCoro::Task<Json> readProfile(QString restaurantId);
    QCoro::Task<QByteArray> buildOfflinePdf(RestaurantDocument document, QString orderId,
                                            Json record, std::optional<QString> paperFormat);
    QCoro::Task<bool> runPrint(std::shared_ptr<PrintRun> run);
    QCoro::Task<bool> printOnThermal(std::shared_ptr<PrintRun> run, QByteArray pdf);
    QCoro::Task<bool> printWithDialog(std::shared_ptr<PrintRun> run, QByteArray pdf);
    QCoro::Task<> waitForPrinterSettings();

    RestaurantDocumentSetup m_setup;
    bool m_busy = false;
};

// Writes `entry` into the print journal of `restaurantId` ("restaurant_print_jobs_" + id,
// oldest first) in one transaction on the database worker: the entry of the same "id" is
// replaced and moves to the end, and only the newest 100 are kept. Throws FormatException when
// the stored journal is no array of objects.
QCoro::Task<> saveRestaurantPrintJournalEntry(std::shared_ptr<AppDatabase> database,
                                              QString restaurantId, Json entry);
// The journal as stored, oldest first; empty when there is none.
QCoro::Task<QList<Json>> readRestaurantPrintJournal(std::shared_ptr<AppDatabase> database,
                                                    QString restaurantId);

} // namespace kelvra
