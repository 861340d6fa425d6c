#pragma once
// The records of kitchen (preparation) ticket printing: where a station's tickets go on this
// device, one ticket print with its lines, the outcome of a print run, and the write-ahead
// record of an order send. Destinations, jobs and intents are kept on the device as JSON
// arrays in the key-value cache; the readers and writers of those documents are here too, the
// keys are the cache's own.

#include "data/models/printing/paper_width.h"
#include "data/models/restaurant/restaurant_order_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace kelvra {

// initial: no line of the order is fired or past pending yet; addition: one already is.
enum class PreparationPrintKind {
    initial,
    addition,
};

// submitted: every byte reached the printer (paper not confirmed); failed: none did;
// uncertain: the transfer had begun when it failed, so the ticket may have printed.
enum class PreparationPrintStatus {
    preparing,
    sending,
    submitted,
    failed,
    uncertain,
};

enum class PreparationPrinterConnection {
    network,
    bluetooth,
    windows,
};

// The value names, which are also the stored texts.
QString preparationPrintKindName(PreparationPrintKind kind);
QString preparationPrintStatusName(PreparationPrintStatus status);
QString preparationPrinterConnectionName(PreparationPrinterConnection connection);
std::optional<PreparationPrintKind> preparationPrintKindFromName(const QString &name);
std::optional<PreparationPrintStatus> preparationPrintStatusFromName(const QString &name);
std::optional<PreparationPrinterConnection>
preparationPrinterConnectionFromName(const QString &name);

// A destination that breaks one of its rules. what() is the sentence shown; the port rule
// also names its argument and the value given.
class PreparationPrinterArgumentError : public std::invalid_argument {
public:
    explicit PreparationPrinterArgumentError(const QString &message, QString argument = QString(),
                                             std::optional<std::int64_t> value = std::nullopt);
    QString message() const { return QString::fromUtf8(what()); }
    const QString &argument() const { return m_argument; }
    const std::optional<std::int64_t> &value() const { return m_value; }

private:
    QString m_argument;
    std::optional<std::int64_t> m_value;
};

// One kitchen station's printer on this device. `address` is a host (network), a MAC address
// (bluetooth) or a print queue name (windows).
struct PreparationPrinterDestination {
    QString stationId;
    QString stationName;
    QString address;
    std::int64_t port = 9100;
    PaperWidth paperWidth = PaperWidth::mm80;
    bool autoCut = true;
    PreparationPrinterConnection connection = PreparationPrinterConnection::network;

    // Throws PreparationPrinterArgumentError with the first broken rule: "Choose a kitchen
    // station supplied by the server.", "Enter a valid printer IP address or host name.",
    // "Choose a paired Bluetooth printer with a valid address.", "Choose an installed Windows
    // printer queue.", "Use a port from 1 to 65535." (argument "port"), "The kitchen station
    // name cannot be empty.".
    void validate() const;
    // A literal IPv4/IPv6 address or a DNS name of 1 to 253 characters whose labels are 1 to 63
    // letters, digits and inner hyphens. Digits and dots alone must be an IPv4 address.
    static bool isValidHost(const QString &address);

    // Missing or null: port 9100, paper mm80 (also for an unknown name), cut on, network.
    // Throws FormatException for a missing or mistyped value or an unknown connection name,
    // then runs validate().
    static PreparationPrinterDestination fromJson(const Json &json);
    // All seven keys.
    Json toJson() const;

    bool operator==(const PreparationPrinterDestination &) const = default;
};

struct PreparationPrintModifier {
    QString name;
    std::int64_t quantity = 1;

    // Both keys required; a fractional quantity is cut toward zero. FormatException otherwise.
    static PreparationPrintModifier fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const PreparationPrintModifier &) const = default;
};

// One order line as printed; `id` is the line's recorded id.
struct PreparationPrintItem {
    QString id;
    QString name;
    std::int64_t quantity = 0;
    std::optional<QString> notes;
    QList<PreparationPrintModifier> modifiers;

    static PreparationPrintItem fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const PreparationPrintItem &) const = default;
};

// One ticket print for one station: an entry of the print journal. Ids are "prep-" + the
// stable id of a send's station ticket, "prep-reprint-" + a UUID for a manual reprint, or
// begin "kds-" for tickets printed from the kitchen display. The outcome comes first so a
// caller that only reports one can build a job from it alone.
struct PreparationPrintJob {
    PreparationPrintStatus status = PreparationPrintStatus::preparing;
    std::optional<QString> message;
    QString id;
    QString restaurantId;
    QString orderId;
    QString orderNumber;
    PreparationPrintKind kind = PreparationPrintKind::initial;
    QStringList lineIds;
    QList<PreparationPrintItem> items;
    std::optional<QString> ticketNotes;
    QDateTime createdAt;
    std::optional<QString> stationId;
    std::optional<QString> stationName;
    std::optional<PreparationPrinterDestination> destination;
    bool isReprint = false;
    std::optional<QString> parentJobId;

    // A kind or status of another name reads as initial / failed. The destination's values
    // are read with the destination's type checks (an unknown connection fails the job) but
    // not its rules: those are checked when the job is sent or reprinted.
    static PreparationPrintJob fromJson(const Json &json);
    // Keys in journal order; created_at in UTC with a trailing "Z".
    Json toJson() const;
    // Without a message the current one is kept.
    PreparationPrintJob copyWith(PreparationPrintStatus newStatus,
                                 std::optional<QString> newMessage = std::nullopt) const;
    bool operator==(const PreparationPrintJob &) const = default;
};

// The outcome of one print run; never stored.
struct PreparationPrintBatchResult {
    QList<PreparationPrintJob> jobs;
    // The run found work already done (a ticket in the journal, an intent completed).
    bool duplicate = false;

    // Any job failed or uncertain.
    bool hasFailures() const;
    // Every job submitted, so an empty batch has succeeded.
    bool succeeded() const;
    bool operator==(const PreparationPrintBatchResult &) const = default;
};

// What copyWith of an intent replaces; a value not given is kept, and clearError drops the
// last error whatever lastError says.
struct PreparationSendIntentChanges {
    std::optional<QStringList> attemptedLineIds;
    std::optional<QMap<QString, QString>> resolvedLineIds;
    std::optional<bool> completed;
    std::optional<QString> lastError;
    bool clearError = false;
    std::optional<QString> notice;
    bool clearNotice = false;
};

// The write-ahead record of one order send: "intent-" + the send's stable id (scope "send").
// `beforeOrder` is the whole order before the send; `stationOutputSnapshot` the restaurant's
// kitchen stations with their output modes when recorded, kept as the stations' JSON objects.
struct PreparationSendIntent {
    QString id;
    QString restaurantId;
    QString orderId;
    RestaurantOrderModel beforeOrder;
    QStringList lineIds;
    QList<RestaurantOrderItemModel> items;
    PreparationPrintKind kind = PreparationPrintKind::initial;
    bool offlineLocalSend = false;
    QDateTime createdAt;
    QStringList attemptedLineIds;
    // Recorded line id to the order item id it was matched to.
    QMap<QString, QString> resolvedLineIds;
    bool completed = false;
    std::optional<QString> lastError;
    QList<Json> stationOutputSnapshot;
    // The send's Idempotency-Key, so a send asked again after a restart goes under the key of
    // the attempt the server may already hold.
    std::optional<QString> sendKey;
    // What staff are told of this send until they resolve it, kept across restarts.
    std::optional<QString> notice;

    // The order through its own normaliser and reader, the lines through theirs; map keys and
    // values read as texts. FormatException for a missing or mistyped value.
    static PreparationSendIntent fromJson(const Json &json);
    Json toJson() const;
    PreparationSendIntent copyWith(const PreparationSendIntentChanges &changes) const;
    bool operator==(const PreparationSendIntent &) const = default;
};

// "prep-" + URL-safe base64 without "=" of the UTF-8 of restaurant, order, scope, the kind's
// name and the line ids sorted by UTF-16 code unit, joined by U+001F. The same lines of the
// same order, kind and scope give the same id in any order.
QString stablePreparationJobId(const QStringList &lineIds, PreparationPrintKind kind,
                               const QString &orderId, const QString &restaurantId,
                               const QString &scope);

// The three stored documents. No text (an absent key) reads as an empty list; text that is
// not a JSON array of objects throws FormatException "Saved preparation printer settings are
// invalid.", "Saved preparation print history is invalid." or "Saved preparation send intents
// are invalid."; a broken element throws its record's error.
QList<PreparationPrinterDestination>
preparationDestinationsFromDocument(const std::optional<QString> &text);
QList<PreparationPrintJob> preparationJobsFromDocument(const std::optional<QString> &text);
QList<PreparationSendIntent> preparationIntentsFromDocument(const std::optional<QString> &text);
QString preparationDestinationsDocument(const QList<PreparationPrinterDestination> &destinations);
QString preparationJobsDocument(const QList<PreparationPrintJob> &jobs);
QString preparationIntentsDocument(const QList<PreparationSendIntent> &intents);

} // namespace kelvra
