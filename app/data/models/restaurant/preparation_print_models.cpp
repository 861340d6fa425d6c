#include "data/models/restaurant/preparation_print_models.h"

#include "foundation/errors/exceptions.h"

#include <QtCore/QRegularExpression>
#include <QtNetwork/QHostAddress>

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

const QString kPreparationSettingsInvalid =
    QStringLiteral("Saved preparation printer settings are invalid.");
const QString kPreparationHistoryInvalid =
    QStringLiteral("Saved preparation print history is invalid.");
const QString kPreparationIntentsInvalid =
    QStringLiteral("Saved preparation send intents are invalid.");

[[noreturn]] void failPreparationRecord(const char *record, std::string_view key,
                                        const char *expected)
{
    throw FormatException(QStringLiteral("%1 \"%2\" must be %3.")
                              .arg(QLatin1String(record),
                                   QString::fromUtf8(key.data(), qsizetype(key.size())),
                                   QLatin1String(expected)));
}

void requirePreparationObject(const Json &json, const char *record)
{
    if (!json.is_object())
        throw FormatException(QStringLiteral("%1 must be an object.").arg(QLatin1String(record)));
}

// Texts; an id the server sent as a number keeps its text form.
QString preparationRequiredText(const Json &json, std::string_view key, const char *record)
{
    const Json &value = json::member(json, key);
    if (value.is_string() || value.is_number_integer())
        return json::textOf(value);
    failPreparationRecord(record, key, "a text");
}

std::optional<QString> preparationOptionalText(const Json &json, std::string_view key,
                                               const char *record)
{
    const Json &value = json::member(json, key);
    if (value.is_null())
        return std::nullopt;
    if (value.is_string() || value.is_number_integer())
        return json::textOf(value);
    failPreparationRecord(record, key, "a text or null");
}

// A number cut toward zero; far out-of-range values are held where no rule accepts them.
std::int64_t preparationWholeNumber(const Json &json, std::string_view key, const char *record,
                                    std::optional<std::int64_t> fallback)
{
    const Json &value = json::member(json, key);
    if (value.is_null() && fallback)
        return *fallback;
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned())
        return std::int64_t(std::min<std::uint64_t>(value.get<std::uint64_t>(), 1ULL << 53));
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number))
            failPreparationRecord(record, key, "a finite number");
        return std::int64_t(std::clamp(std::trunc(number), -9.0e15, 9.0e15));
    }
    failPreparationRecord(record, key, "a number");
}

bool preparationFlag(const Json &json, std::string_view key, const char *record, bool fallback)
{
    const Json &value = json::member(json, key);
    if (value.is_null())
        return fallback;
    if (value.is_boolean())
        return value.get<bool>();
    failPreparationRecord(record, key, "true or false");
}

QStringList preparationTextList(const Json &json, std::string_view key, const char *record,
                                bool required)
{
    const Json &value = json::member(json, key);
    if (value.is_null() && !required)
        return {};
    if (!value.is_array())
        failPreparationRecord(record, key, "a list of texts");
    QStringList texts;
    texts.reserve(qsizetype(value.size()));
    for (const Json &element : value) {
        if (!element.is_string() && !element.is_number_integer())
            failPreparationRecord(record, key, "a list of texts");
        texts << json::textOf(element);
    }
    return texts;
}

QDateTime preparationDateTime(const Json &json, std::string_view key, const char *record)
{
    const Json &value = json::member(json, key);
    if (value.is_string()) {
        const QString text = json::toQString(value);
        QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!when.isValid())
            when = QDateTime::fromString(text, Qt::ISODate);
        if (when.isValid())
            return when;
    }
    failPreparationRecord(record, key, "an ISO-8601 time");
}

Json preparationUtcText(const QDateTime &when)
{
    return when.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

Json preparationTextListJson(const QStringList &texts)
{
    Json list = Json::array();
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return list;
}

template<class Record>
QList<Record> preparationRecordsFromDocument(const std::optional<QString> &text,
                                             const QString &invalid)
{
    if (!text)
        return {};
    const Json document = json::parse(*text);
    if (document.is_discarded() || !document.is_array())
        throw FormatException(invalid);
    QList<Record> records;
    records.reserve(qsizetype(document.size()));
    for (const Json &element : document) {
        if (!element.is_object())
            throw FormatException(invalid);
        records << Record::fromJson(element);
    }
    return records;
}

template<class Record> QString preparationRecordsDocument(const QList<Record> &records)
{
    Json document = Json::array();
    for (const Record &record : records)
        document.push_back(record.toJson());
    return QString::fromUtf8(json::dump(document));
}

bool isPreparationIpv4(const QString &text)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return false;
    return std::all_of(parts.cbegin(), parts.cend(), [](const QString &part) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        if (!std::all_of(part.cbegin(), part.cend(), [](QChar ch) { return ch.isDigit(); }))
            return false;
        return part.toInt() <= 255;
    });
}

} // namespace

QString preparationPrintKindName(PreparationPrintKind kind)
{
    return kind == PreparationPrintKind::addition ? QStringLiteral("addition")
                                                  : QStringLiteral("initial");
}

QString preparationPrintStatusName(PreparationPrintStatus status)
{
    switch (status) {
    case PreparationPrintStatus::preparing:
        return QStringLiteral("preparing");
    case PreparationPrintStatus::sending:
        return QStringLiteral("sending");
    case PreparationPrintStatus::submitted:
        return QStringLiteral("submitted");
    case PreparationPrintStatus::failed:
        return QStringLiteral("failed");
    case PreparationPrintStatus::uncertain:
        return QStringLiteral("uncertain");
    }
    return QStringLiteral("failed");
}

QString preparationPrinterConnectionName(PreparationPrinterConnection connection)
{
    switch (connection) {
    case PreparationPrinterConnection::network:
        return QStringLiteral("network");
    case PreparationPrinterConnection::bluetooth:
        return QStringLiteral("bluetooth");
    case PreparationPrinterConnection::windows:
        return QStringLiteral("windows");
    }
    return QStringLiteral("network");
}

std::optional<PreparationPrintKind> preparationPrintKindFromName(const QString &name)
{
    for (PreparationPrintKind kind :
         {PreparationPrintKind::initial, PreparationPrintKind::addition})
        if (preparationPrintKindName(kind) == name)
            return kind;
    return std::nullopt;
}

std::optional<PreparationPrintStatus> preparationPrintStatusFromName(const QString &name)
{
    for (PreparationPrintStatus status :
         {PreparationPrintStatus::preparing, PreparationPrintStatus::sending,
          PreparationPrintStatus::submitted, PreparationPrintStatus::failed,
          PreparationPrintStatus::uncertain})
        if (preparationPrintStatusName(status) == name)
            return status;
    return std::nullopt;
}

std::optional<PreparationPrinterConnection>
preparationPrinterConnectionFromName(const QString &name)
{
    for (PreparationPrinterConnection connection :
         {PreparationPrinterConnection::network, PreparationPrinterConnection::bluetooth,
          PreparationPrinterConnection::windows})
        if (preparationPrinterConnectionName(connection) == name)
            return connection;
    return std::nullopt;
}

PreparationPrinterArgumentError::PreparationPrinterArgumentError(const QString &message,
                                                                 QString argument,
                                                                 std::optional<std::int64_t> value)
    : std::invalid_argument(message.toStdString())
    , m_argument(std::move(argument))
    , m_value(value)
{}

// ---- PreparationPrinterDestination

bool PreparationPrinterDestination::isValidHost(const QString &address)
{
    const QString host = address.trimmed();
    if (host.isEmpty() || host.size() > 253)
        return false;
    if (std::any_of(host.cbegin(), host.cend(), [](QChar ch) { return ch.isSpace(); }))
        return false;
    if (isPreparationIpv4(host))
        return true;
    // Qt's IPv4 reader also takes the short forms ("192.168.1"), so it only decides IPv6.
    if (host.contains(u':')) {
        const QHostAddress literal(host);
        return !literal.isNull() && literal.protocol() == QAbstractSocket::IPv6Protocol;
    }
    if (std::all_of(host.cbegin(), host.cend(),
                    [](QChar ch) { return ch.isDigit() || ch == u'.'; }))
        return false;
    if (host.startsWith(u'.') || host.endsWith(u'.') || host.contains(QStringLiteral("..")))
        return false;
    static const QRegularExpression label(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?$"));
    const QStringList labels = host.split(u'.');
    return std::all_of(labels.cbegin(), labels.cend(), [](const QString &part) {
        return part.size() <= 63 && label.match(part).hasMatch();
    });
}

void PreparationPrinterDestination::validate() const
{
    const QString trimmedAddress = address.trimmed();
    if (stationId.trimmed().isEmpty())
        throw PreparationPrinterArgumentError(
            QStringLiteral("Choose a kitchen station supplied by the server."));
    if (connection == PreparationPrinterConnection::network && !isValidHost(trimmedAddress))
        throw PreparationPrinterArgumentError(
            QStringLiteral("Enter a valid printer IP address or host name."));
    static const QRegularExpression mac(QStringLiteral("^(?:[0-9A-Fa-f]{2}:){5}[0-9A-Fa-f]{2}$"));
    if (connection == PreparationPrinterConnection::bluetooth &&
        !mac.match(trimmedAddress).hasMatch())
        throw PreparationPrinterArgumentError(
            QStringLiteral("Choose a paired Bluetooth printer with a valid address."));
    if (connection == PreparationPrinterConnection::windows && trimmedAddress.isEmpty())
        throw PreparationPrinterArgumentError(
            QStringLiteral("Choose an installed Windows printer queue."));
    if (port < 1 || port > 65535)
        throw PreparationPrinterArgumentError(QStringLiteral("Use a port from 1 to 65535."),
                                              QStringLiteral("port"), port);
    if (stationName.trimmed().isEmpty())
        throw PreparationPrinterArgumentError(
            QStringLiteral("The kitchen station name cannot be empty."));
}

namespace {

// The fields with their defaults and type checks, the rules left to the caller.
PreparationPrinterDestination preparationDestinationFields(const Json &json)
{
    constexpr const char *record = "Preparation printer";
    requirePreparationObject(json, record);
    PreparationPrinterDestination destination;
    destination.stationId = preparationRequiredText(json, "station_id", record);
    destination.stationName = preparationRequiredText(json, "station_name", record);
    destination.address = preparationRequiredText(json, "address", record);
    destination.port = preparationWholeNumber(json, "port", record, 9100);
    const Json &paper = json::member(json, "paper_width");
    destination.paperWidth =
        paperWidthFromName(paper.is_string() ? json::toQString(paper) : QString())
            .value_or(PaperWidth::mm80);
    destination.autoCut = preparationFlag(json, "auto_cut", record, true);
    const Json &connection = json::member(json, "connection");
    if (!connection.is_null()) {
        const std::optional<PreparationPrinterConnection> known =
            connection.is_string()
                ? preparationPrinterConnectionFromName(json::toQString(connection))
                : std::nullopt;
        if (!known)
            throw FormatException(QStringLiteral("Unknown preparation printer connection: %1.")
                                      .arg(json::textOf(connection)));
        destination.connection = *known;
    }
    return destination;
}

} // namespace

PreparationPrinterDestination PreparationPrinterDestination::fromJson(const Json &json)
{
    PreparationPrinterDestination destination = preparationDestinationFields(json);
    destination.validate();
    return destination;
}

Json PreparationPrinterDestination::toJson() const
{
    Json json = Json::object();
    json["station_id"] = stationId.toStdString();
    json["station_name"] = stationName.toStdString();
    json["address"] = address.toStdString();
    json["port"] = port;
    json["paper_width"] = paperWidthName(paperWidth).toStdString();
    json["auto_cut"] = autoCut;
    json["connection"] = preparationPrinterConnectionName(connection).toStdString();
    return json;
}

// ---- items and modifiers

PreparationPrintModifier PreparationPrintModifier::fromJson(const Json &json)
{
    constexpr const char *record = "Preparation modifier";
    requirePreparationObject(json, record);
    return {preparationRequiredText(json, "name", record),
            preparationWholeNumber(json, "quantity", record, std::nullopt)};
}

Json PreparationPrintModifier::toJson() const
{
    Json json = Json::object();
    json["name"] = name.toStdString();
    json["quantity"] = quantity;
    return json;
}

PreparationPrintItem PreparationPrintItem::fromJson(const Json &json)
{
    constexpr const char *record = "Preparation item";
    requirePreparationObject(json, record);
    PreparationPrintItem item;
    item.id = preparationRequiredText(json, "id", record);
    item.name = preparationRequiredText(json, "name", record);
    item.quantity = preparationWholeNumber(json, "quantity", record, std::nullopt);
    item.notes = preparationOptionalText(json, "notes", record);
    const Json &modifiers = json::member(json, "modifiers");
    if (!modifiers.is_null()) {
        if (!modifiers.is_array())
            failPreparationRecord(record, "modifiers", "a list");
        for (const Json &modifier : modifiers)
            item.modifiers << PreparationPrintModifier::fromJson(modifier);
    }
    return item;
}

Json PreparationPrintItem::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["name"] = name.toStdString();
    json["quantity"] = quantity;
    json["notes"] = json::fromOptionalQString(notes);
    Json list = Json::array();
    for (const PreparationPrintModifier &modifier : modifiers)
        list.push_back(modifier.toJson());
    json["modifiers"] = std::move(list);
    return json;
}

// ---- PreparationPrintJob

PreparationPrintJob PreparationPrintJob::fromJson(const Json &json)
{
    constexpr const char *record = "Preparation print job";
    requirePreparationObject(json, record);
    PreparationPrintJob job;
    job.id = preparationRequiredText(json, "id", record);
    job.restaurantId = preparationRequiredText(json, "restaurant_id", record);
    job.orderId = preparationRequiredText(json, "order_id", record);
    job.orderNumber = preparationRequiredText(json, "order_number", record);
    const Json &kind = json::member(json, "kind");
    job.kind = preparationPrintKindFromName(kind.is_string() ? json::toQString(kind) : QString())
                   .value_or(PreparationPrintKind::initial);
    job.lineIds = preparationTextList(json, "line_ids", record, false);
    const Json &items = json::member(json, "items");
    if (!items.is_null()) {
        if (!items.is_array())
            failPreparationRecord(record, "items", "a list");
        for (const Json &item : items)
            job.items << PreparationPrintItem::fromJson(item);
    }
    job.ticketNotes = preparationOptionalText(json, "ticket_notes", record);
    job.createdAt = preparationDateTime(json, "created_at", record);
    const Json &status = json::member(json, "status");
    job.status =
        preparationPrintStatusFromName(status.is_string() ? json::toQString(status) : QString())
            .value_or(PreparationPrintStatus::failed);
    job.stationId = preparationOptionalText(json, "station_id", record);
    job.stationName = preparationOptionalText(json, "station_name", record);
    const Json &destination = json::member(json, "destination");
    // Its rules are checked when the job is sent or reprinted: one bad record must not make
    // the whole journal unreadable.
    if (!destination.is_null())
        job.destination = preparationDestinationFields(destination);
    job.message = preparationOptionalText(json, "message", record);
    job.isReprint = preparationFlag(json, "is_reprint", record, false);
    job.parentJobId = preparationOptionalText(json, "parent_job_id", record);
    return job;
}

Json PreparationPrintJob::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["restaurant_id"] = restaurantId.toStdString();
    json["order_id"] = orderId.toStdString();
    json["order_number"] = orderNumber.toStdString();
    json["kind"] = preparationPrintKindName(kind).toStdString();
    json["line_ids"] = preparationTextListJson(lineIds);
    Json list = Json::array();
    for (const PreparationPrintItem &item : items)
        list.push_back(item.toJson());
    json["items"] = std::move(list);
    json["ticket_notes"] = json::fromOptionalQString(ticketNotes);
    json["created_at"] = preparationUtcText(createdAt);
    json["status"] = preparationPrintStatusName(status).toStdString();
    json["station_id"] = json::fromOptionalQString(stationId);
    json["station_name"] = json::fromOptionalQString(stationName);
    json["destination"] = destination ? destination->toJson() : Json(nullptr);
    json["message"] = json::fromOptionalQString(message);
    json["is_reprint"] = isReprint;
    json["parent_job_id"] = json::fromOptionalQString(parentJobId);
    return json;
}

PreparationPrintJob PreparationPrintJob::copyWith(PreparationPrintStatus newStatus,
                                                  std::optional<QString> newMessage) const
{
    PreparationPrintJob copy = *this;
    copy.status = newStatus;
    if (newMessage)
        copy.message = std::move(newMessage);
    return copy;
}

bool PreparationPrintBatchResult::hasFailures() const
{
    return std::any_of(jobs.cbegin(), jobs.cend(), [](const PreparationPrintJob &job) {
        return job.status == PreparationPrintStatus::failed ||
               job.status == PreparationPrintStatus::uncertain;
    });
}

bool PreparationPrintBatchResult::succeeded() const
{
    return std::all_of(jobs.cbegin(), jobs.cend(), [](const PreparationPrintJob &job) {
        return job.status == PreparationPrintStatus::submitted;
    });
}

// ---- PreparationSendIntent

PreparationSendIntent PreparationSendIntent::fromJson(const Json &json)
{
    constexpr const char *record = "Preparation send intent";
    requirePreparationObject(json, record);
    PreparationSendIntent intent;
    intent.id = preparationRequiredText(json, "id", record);
    intent.restaurantId = preparationRequiredText(json, "restaurant_id", record);
    intent.orderId = preparationRequiredText(json, "order_id", record);
    const Json &before = json::member(json, "before_order");
    if (!before.is_object())
        failPreparationRecord(record, "before_order", "an order object");
    intent.beforeOrder = RestaurantOrderModel::fromJson(before);
    const Json &snapshot = json::member(json, "station_output_snapshot");
    if (!snapshot.is_null()) {
        if (!snapshot.is_array())
            failPreparationRecord(record, "station_output_snapshot", "a list of objects");
        for (const Json &station : snapshot) {
            if (!station.is_object())
                failPreparationRecord(record, "station_output_snapshot", "a list of objects");
            intent.stationOutputSnapshot << station;
        }
    }
    intent.lineIds = preparationTextList(json, "line_ids", record, true);
    const Json &items = json::member(json, "items");
    if (!items.is_array())
        failPreparationRecord(record, "items", "a list of order lines");
    for (const Json &item : items) {
        if (!item.is_object())
            failPreparationRecord(record, "items", "a list of order lines");
        intent.items << RestaurantOrderItemModel::fromJson(item);
    }
    const Json &kind = json::member(json, "kind");
    intent.kind = preparationPrintKindFromName(kind.is_string() ? json::toQString(kind) : QString())
                      .value_or(PreparationPrintKind::initial);
    intent.offlineLocalSend = preparationFlag(json, "offline_local_send", record, false);
    intent.createdAt = preparationDateTime(json, "created_at", record);
    intent.attemptedLineIds = preparationTextList(json, "attempted_line_ids", record, false);
    const Json &resolved = json::member(json, "resolved_line_ids");
    if (!resolved.is_null()) {
        if (!resolved.is_object())
            failPreparationRecord(record, "resolved_line_ids", "an object");
        for (auto entry = resolved.begin(); entry != resolved.end(); ++entry)
            intent.resolvedLineIds.insert(QString::fromStdString(entry.key()),
                                          json::textOf(entry.value()));
    }
    intent.completed = preparationFlag(json, "completed", record, false);
    intent.lastError = preparationOptionalText(json, "last_error", record);
    intent.sendKey = preparationOptionalText(json, "send_key", record);
    intent.notice = preparationOptionalText(json, "staff_notice", record);
    return intent;
}

Json PreparationSendIntent::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["restaurant_id"] = restaurantId.toStdString();
    json["order_id"] = orderId.toStdString();
    json["before_order"] = beforeOrder.toJson();
    Json snapshot = Json::array();
    for (const Json &station : stationOutputSnapshot)
        snapshot.push_back(station);
    json["station_output_snapshot"] = std::move(snapshot);
    json["line_ids"] = preparationTextListJson(lineIds);
    Json list = Json::array();
    for (const RestaurantOrderItemModel &item : items)
        list.push_back(item.toJson());
    json["items"] = std::move(list);
    json["kind"] = preparationPrintKindName(kind).toStdString();
    json["offline_local_send"] = offlineLocalSend;
    json["created_at"] = preparationUtcText(createdAt);
    json["attempted_line_ids"] = preparationTextListJson(attemptedLineIds);
    Json resolved = Json::object();
    for (auto entry = resolvedLineIds.cbegin(); entry != resolvedLineIds.cend(); ++entry)
        resolved[entry.key().toStdString()] = entry.value().toStdString();
    json["resolved_line_ids"] = std::move(resolved);
    json["completed"] = completed;
    json["last_error"] = json::fromOptionalQString(lastError);
    if (sendKey)
        json["send_key"] = sendKey->toStdString();
    if (notice)
        json["staff_notice"] = notice->toStdString();
    return json;
}

PreparationSendIntent
PreparationSendIntent::copyWith(const PreparationSendIntentChanges &changes) const
{
    PreparationSendIntent copy = *this;
    if (changes.attemptedLineIds)
        copy.attemptedLineIds = *changes.attemptedLineIds;
    if (changes.resolvedLineIds)
        copy.resolvedLineIds = *changes.resolvedLineIds;
    if (changes.completed)
        copy.completed = *changes.completed;
    if (changes.clearError)
        copy.lastError.reset();
    else if (changes.lastError)
        copy.lastError = changes.lastError;
    if (changes.clearNotice)
        copy.notice.reset();
    else if (changes.notice)
        copy.notice = changes.notice;
    return copy;
}

QString stablePreparationJobId(const QStringList &lineIds, PreparationPrintKind kind,
                               const QString &orderId, const QString &restaurantId,
                               const QString &scope)
{
    QStringList sorted = lineIds;
    std::sort(sorted.begin(), sorted.end()); // QString orders by UTF-16 code unit
    QStringList parts{restaurantId, orderId, scope, preparationPrintKindName(kind)};
    parts += sorted;
    const QByteArray encoded =
        parts.join(QChar(0x1F))
            .toUtf8()
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QStringLiteral("prep-") + QString::fromLatin1(encoded);
}

QList<PreparationPrinterDestination>
preparationDestinationsFromDocument(const std::optional<QString> &text)
{
    return preparationRecordsFromDocument<PreparationPrinterDestination>(
        text, kPreparationSettingsInvalid);
}

QList<PreparationPrintJob> preparationJobsFromDocument(const std::optional<QString> &text)
{
    return preparationRecordsFromDocument<PreparationPrintJob>(text, kPreparationHistoryInvalid);
}

QList<PreparationSendIntent> preparationIntentsFromDocument(const std::optional<QString> &text)
{
    return preparationRecordsFromDocument<PreparationSendIntent>(text, kPreparationIntentsInvalid);
}

QString preparationDestinationsDocument(const QList<PreparationPrinterDestination> &destinations)
{
    return preparationRecordsDocument(destinations);
}

QString preparationJobsDocument(const QList<PreparationPrintJob> &jobs)
{
    return preparationRecordsDocument(jobs);
}

QString preparationIntentsDocument(const QList<PreparationSendIntent> &intents)
{
    return preparationRecordsDocument(intents);
}

} // namespace kelvra
