#include "data/models/incoming_transfer_model.h"

#include "data/models/record_fields.h"
#include "foundation/utils/iso_date_time.h"

#include <limits>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

void requireTransferObject(const Json &json, const QString &record)
{
    if (!json.is_object())
        record::fail(record, u"expected an object"_s);
}

std::optional<QString> transferText(const Json &json, const char *key, const QString &record)
{
    return field::OptionalText::read(json::member(json, key),
                                     record + QLatin1Char('.') + QLatin1String(key));
}

// As transferText for one member's value that is no text: absent for null, else refused.
std::optional<QString> transferTextValue(const Json &value, const char *key)
{
    return field::OptionalText::read(value, u"IncomingTransferModel."_s + QLatin1String(key));
}

// Absent or null is none; any other value in its text form.
std::optional<QString> transferTextForm(const Json &json, const char *key)
{
    return NullableIdConverter::fromJson(json::member(json, key));
}

// An identifier as text; absent is empty, never "null".
QString transferId(const Json &json)
{
    return IdConverter::fromJson(json::member(json, "id"));
}

// A number or numeric text in cents; none when absent or unreadable.
std::optional<std::int64_t> transferCents(const Json &json, const char *key)
{
    return field::amountCentsWithin(json::member(json, key));
}

int transferDigits(const char *text, int count)
{
    int number = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

// The server's own form, "2026-12-15T09:30:00Z", "...00.123Z" or "...00+05:00", read without
// the general reader's pattern match (a long list holds thousands); anything else goes to it.
// Both build the same time.
std::optional<QDateTime> transferTimeOfText(std::string_view text)
{
    const char *c = text.data();
    const std::size_t size = text.size();
    if (size >= 20 && c[4] == '-' && c[7] == '-' && c[10] == 'T' && c[13] == ':' && c[16] == ':') {
        const int year = transferDigits(c, 4);
        const int month = transferDigits(c + 5, 2);
        const int day = transferDigits(c + 8, 2);
        const int hour = transferDigits(c + 11, 2);
        const int minute = transferDigits(c + 14, 2);
        const int second = transferDigits(c + 17, 2);
        std::size_t at = 19;
        int millis = 0;
        bool readable =
            year >= 0 && month >= 0 && day >= 0 && hour >= 0 && minute >= 0 && second >= 0;
        if (readable && c[at] == '.') {
            ++at;
            const std::size_t first = at;
            int kept = 0;
            while (at < size && c[at] >= '0' && c[at] <= '9') {
                if (kept < 3) {
                    millis = millis * 10 + (c[at] - '0');
                    ++kept;
                }
                ++at;
            }
            readable = at > first;
            for (; kept < 3; ++kept)
                millis *= 10;
        }
        std::optional<int> offsetMinutes;
        if (readable && at + 1 == size && (c[at] == 'Z' || c[at] == 'z')) {
            offsetMinutes = 0;
        } else if (readable && at + 6 == size && (c[at] == '+' || c[at] == '-') &&
                   c[at + 3] == ':') {
            const int hours = transferDigits(c + at + 1, 2);
            const int minutes = transferDigits(c + at + 4, 2);
            if (hours >= 0 && minutes >= 0)
                offsetMinutes = (c[at] == '-' ? -1 : 1) * (hours * 60 + minutes);
        }
        if (offsetMinutes) {
            const QDate date(year, month, day);
            const QTime time(hour, minute, second, millis);
            if (!date.isValid() || !time.isValid())
                return std::nullopt;
            QDateTime utc(date, time, Qt::UTC);
            if (*offsetMinutes != 0)
                utc = utc.addSecs(-qint64(*offsetMinutes) * 60);
            return utc;
        }
    }
    return parseIsoDateTime(QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed());
}

std::optional<QDateTime> transferTimeValue(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_string())
        return transferTimeOfText(value.get_ref<const std::string &>());
    return parseIsoDateTime(json::textOf(value).trimmed());
}

std::optional<QDateTime> transferTime(const Json &json, const char *key)
{
    return transferTimeValue(json::member(json, key));
}

bool transferStrictFlag(const Json &json, const char *key)
{
    const Json &value = json::member(json, key);
    return value.is_boolean() && value.get<bool>();
}

bool transferDefaultTrueFlag(const Json &json, const char *key)
{
    const Json &value = json::member(json, key);
    return !(value.is_boolean() && !value.get<bool>());
}

// A whole number of hours: an integer as it is, a text holding one; 48 otherwise (24.0
// included, which is no integer).
int transferWindowHours(const Json &value)
{
    if (value.is_number_integer() || value.is_number_unsigned()) {
        const auto hours = value.get<std::int64_t>();
        if (hours >= std::numeric_limits<int>::min() && hours <= std::numeric_limits<int>::max())
            return static_cast<int>(hours);
        return 48;
    }
    if (value.is_string()) {
        bool ok = false;
        const int hours = QString::fromStdString(value.get<std::string>()).trimmed().toInt(&ok);
        if (ok)
            return hours;
    }
    return 48;
}

} // namespace

TransferMonitorSettings TransferMonitorSettings::fromJson(const Json &json)
{
    requireTransferObject(json, u"TransferMonitorSettings"_s);
    TransferMonitorSettings settings;
    settings.m_enabled = transferStrictFlag(json, "enabled");
    const Json &mode = json::member(json, "mode");
    settings.m_mode = mode.is_null() ? u"record"_s : json::textOf(mode);
    settings.m_autoApproveLimitCents = transferCents(json, "auto_approve_limit");
    settings.m_matchWindowHours = transferWindowHours(json::member(json, "match_window_hours"));
    settings.m_amountToleranceCents = transferCents(json, "amount_tolerance").value_or(200);
    settings.m_posDialog = transferDefaultTrueFlag(json, "pos_dialog");
    return settings;
}

Json TransferMonitorSettings::toJson() const
{
    Json body = Json::object();
    body["enabled"] = m_enabled;
    body["mode"] = m_mode.toStdString();
    body["auto_approve_limit"] =
        m_autoApproveLimitCents ? Json(centsToDouble(*m_autoApproveLimitCents)) : Json(nullptr);
    body["match_window_hours"] = m_matchWindowHours;
    body["amount_tolerance"] = centsToDouble(m_amountToleranceCents);
    body["pos_dialog"] = m_posDialog;
    return body;
}

bool TransferMonitorSettings::isAutoMode() const
{
    return m_mode == u"auto"_s;
}

TransferMonitorSettings TransferMonitorSettings::copyWith(const Changes &changes) const
{
    TransferMonitorSettings next = *this;
    if (changes.enabled)
        next.m_enabled = *changes.enabled;
    if (changes.mode)
        next.m_mode = *changes.mode;
    if (changes.clearAutoApproveLimit)
        next.m_autoApproveLimitCents.reset();
    else if (changes.autoApproveLimitCents)
        next.m_autoApproveLimitCents = changes.autoApproveLimitCents;
    if (changes.matchWindowHours)
        next.m_matchWindowHours = *changes.matchWindowHours;
    if (changes.amountToleranceCents)
        next.m_amountToleranceCents = *changes.amountToleranceCents;
    if (changes.posDialog)
        next.m_posDialog = *changes.posDialog;
    return next;
}

IncomingTransferModel IncomingTransferModel::fromJson(const Json &json)
{
    requireTransferObject(json, u"IncomingTransferModel"_s);
    // Member by member: an absent member reads as null would, which is the record's default.
    IncomingTransferModel transfer;
    for (auto member = json.begin(); member != json.end(); ++member) {
        if (const std::optional<Member> known = memberOf(member.key()))
            transfer.readMember(*known, member.value());
    }
    return transfer;
}

std::optional<IncomingTransferModel::Member> IncomingTransferModel::memberOf(std::string_view key)
{
    switch (key.size()) {
    case 2:
        if (key == "id")
            return Member::id;
        break;
    case 4:
        if (key == "bank")
            return Member::bank;
        break;
    case 6:
        if (key == "status")
            return Member::status;
        if (key == "source")
            return Member::source;
        if (key == "amount")
            return Member::amount;
        break;
    case 8:
        if (key == "raw_text")
            return Member::rawText;
        if (key == "currency")
            return Member::currency;
        if (key == "order_id")
            return Member::orderId;
        break;
    case 10:
        if (key == "account_to")
            return Member::accountTo;
        if (key == "matched_at")
            return Member::matchedAt;
        break;
    case 11:
        if (key == "sender_name")
            return Member::senderName;
        if (key == "device_name")
            return Member::deviceName;
        if (key == "received_at")
            return Member::receivedAt;
        break;
    case 12:
        if (key == "order_number")
            return Member::orderNumber;
        if (key == "auto_matched")
            return Member::autoMatched;
        break;
    default:
        break;
    }
    return std::nullopt;
}

void IncomingTransferModel::readMember(Member member, const Json &value)
{
    if (value.is_string()) {
        const std::string &utf8 = value.get_ref<const std::string &>();
        readTextMember(member, json::toQString(value), utf8);
        return;
    }
    switch (member) {
    case Member::id:
        id = IdConverter::fromJson(value);
        break;
    case Member::status:
        status = value.is_null() ? u"pending"_s : json::textOf(value);
        break;
    case Member::bank:
        bank = transferTextValue(value, "bank");
        break;
    case Member::source:
        source = transferTextValue(value, "source");
        break;
    case Member::rawText:
        rawText = transferTextValue(value, "raw_text");
        break;
    case Member::amount:
        amountCents = field::amountCentsWithin(value);
        break;
    case Member::currency:
        currency = transferTextValue(value, "currency");
        break;
    case Member::senderName:
        senderName = transferTextValue(value, "sender_name");
        break;
    case Member::accountTo:
        accountTo = transferTextValue(value, "account_to");
        break;
    case Member::orderId:
        orderId = NullableIdConverter::fromJson(value);
        break;
    case Member::orderNumber:
        orderNumber = NullableIdConverter::fromJson(value);
        break;
    case Member::autoMatched:
        autoMatched = value.is_boolean() && value.get<bool>();
        break;
    case Member::deviceName:
        deviceName = transferTextValue(value, "device_name");
        break;
    case Member::receivedAt:
        receivedAt = transferTimeValue(value);
        break;
    case Member::matchedAt:
        matchedAt = transferTimeValue(value);
        break;
    }
}

void IncomingTransferModel::readTextMember(Member member, QString text, std::string_view utf8)
{
    switch (member) {
    case Member::id:
        id = std::move(text);
        break;
    case Member::status:
        status = std::move(text);
        break;
    case Member::bank:
        bank = std::move(text);
        break;
    case Member::source:
        source = std::move(text);
        break;
    case Member::rawText:
        rawText = std::move(text);
        break;
    case Member::amount:
        // Numeric text, read as the record kit reads it.
        amountCents = field::amountCentsWithin(Json(std::string(utf8)));
        break;
    case Member::currency:
        currency = std::move(text);
        break;
    case Member::senderName:
        senderName = std::move(text);
        break;
    case Member::accountTo:
        accountTo = std::move(text);
        break;
    case Member::orderId:
        orderId = std::move(text);
        break;
    case Member::orderNumber:
        orderNumber = std::move(text);
        break;
    case Member::autoMatched:
        autoMatched = false;
        break;
    case Member::deviceName:
        deviceName = std::move(text);
        break;
    case Member::receivedAt:
        receivedAt = transferTimeOfText(utf8);
        break;
    case Member::matchedAt:
        matchedAt = transferTimeOfText(utf8);
        break;
    }
}

std::optional<Money> IncomingTransferModel::amount() const
{
    if (!amountCents)
        return std::nullopt;
    return Money::fromCents(*amountCents, currency.value_or(QString()));
}

TransferIngestDeviceModel TransferIngestDeviceModel::fromJson(const Json &json)
{
    const QString record = u"TransferIngestDeviceModel"_s;
    requireTransferObject(json, record);
    TransferIngestDeviceModel device;
    device.id = transferId(json);
    device.name = transferTextForm(json, "name").value_or(QString());
    device.platform = transferText(json, "platform", record);
    device.lastSeenAt = transferTime(json, "last_seen_at");
    device.revokedAt = transferTime(json, "revoked_at");
    return device;
}

TransferCandidateOrder TransferCandidateOrder::fromJson(const Json &json)
{
    const QString record = u"TransferCandidateOrder"_s;
    requireTransferObject(json, record);
    TransferCandidateOrder order;
    order.id = transferId(json);
    order.orderNumber = transferTextForm(json, "order_number");
    order.totalPriceCents = transferCents(json, "total_price");
    order.currency = transferText(json, "currency", record);
    order.createdAt = transferTime(json, "created_at");
    order.amountDiffCents = transferCents(json, "amount_diff");
    order.exactAmount = transferDefaultTrueFlag(json, "exact_amount");
    return order;
}

} // namespace kelvra
