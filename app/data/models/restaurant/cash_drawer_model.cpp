#include "data/models/restaurant/cash_drawer_model.h"

#include "data/models/record_fields.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/format/formatting.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace kelvra {
namespace {

bool cashDrawerCurrencyCode(const Json &value)
{
    if (!value.is_string())
        return false;
    const std::string &code = value.get_ref<const std::string &>();
    return code.size() == 3 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// A figure in cents, through the record kit's lenient amount: unreadable reads 0, beyond the
// shop's range fails the record.
qint64 cashDrawerFigureCents(const Json &value, const QString &where)
{
    return field::LenientAmount::read(value, where);
}

QList<qint64> cashDrawerDenominationValues(const Json &list)
{
    QList<qint64> values;
    values.reserve(static_cast<qsizetype>(list.size()));
    for (const Json &entry : list) {
        std::optional<qint64> cents;
        try {
            cents = field::OptionalLenientAmount::read(entry, QStringLiteral("denomination"));
        } catch (const RecordFormatException &) {
            cents.reset();
        }
        // A value below a cent is no bill or coin of the drawer.
        if (!cents || *cents <= 0)
            throw FormatException(QStringLiteral("Invalid denomination."));
        values.append(*cents);
    }
    return values;
}

// A non-empty text member, else the empty text.
QString cashDrawerText(const Json &object, std::string_view key)
{
    const Json &value = json::member(object, key);
    if (value.is_string())
        return json::textOf(value);
    return QString();
}

// The local stamp when the server sent one, else the plain one, as written.
QString cashDrawerStamp(const Json &object, std::string_view local, std::string_view plain)
{
    const Json *value = &json::member(object, local);
    if (value->is_null())
        value = &json::member(object, plain);
    return value->is_null() ? QString() : json::textOf(*value);
}

// A member shown as text: text as it is, a number in its JSON form, none for null or absent.
std::optional<QString> cashDrawerShown(const Json &object, std::string_view key)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (value.is_string())
        return json::textOf(value);
    return QString::fromStdString(value.dump());
}

QString cashDrawerStampOf(const Json &value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

} // namespace

DenominationPreset::DenominationPreset(QString currency, QList<qint64> billCents,
                                       QList<qint64> coinCents)
    : m_currency(std::move(currency))
    , m_bills(std::move(billCents))
    , m_coins(std::move(coinCents))
{}

QList<qint64> DenominationPreset::allCents() const
{
    QList<qint64> values = m_bills + m_coins;
    std::stable_sort(values.begin(), values.end(), std::greater<qint64>());
    return values;
}

DenominationPreset DenominationPreset::fromJson(const Json &json)
{
    const Json &currency = json::member(json, "currency");
    if (!cashDrawerCurrencyCode(currency))
        throw FormatException(QStringLiteral("Missing drawer currency."));
    const Json &bills = json::member(json, "bills");
    const Json &coins = json::member(json, "coins");
    if (!bills.is_array() || !coins.is_array())
        throw FormatException(QStringLiteral("Missing denominations."));
    return DenominationPreset(json::textOf(currency), cashDrawerDenominationValues(bills),
                              cashDrawerDenominationValues(coins));
}

QString cashDrawerDenominationKey(qint64 cents)
{
    QString text = formatAmountCents(cents);
    // "5.00" -> "5", "0.50" -> "0.5", "0.25" stays.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

Json cashDrawerCountsJson(const QList<qint64> &values, const QList<int> &counts)
{
    Json object = Json::object();
    for (qsizetype i = 0; i < values.size(); ++i)
        object[cashDrawerDenominationKey(values.at(i)).toStdString()] = counts.value(i, 0);
    return object;
}

QList<int> cashDrawerCountsFromJson(const QList<qint64> &values, const Json &counts)
{
    QList<int> read;
    read.reserve(values.size());
    for (const qint64 value : values) {
        const Json &count = json::member(counts, cashDrawerDenominationKey(value).toStdString());
        const bool whole = count.is_number_integer() || count.is_number_unsigned();
        const qint64 number = whole ? count.get<qint64>() : 0;
        read.append(number >= 0 && number <= kCashDrawerMaxCount ? static_cast<int>(number) : 0);
    }
    return read;
}

qint64 cashDrawerCountedCents(const QList<qint64> &values, const QList<int> &counts)
{
    Money counted;
    for (qsizetype i = 0; i < values.size(); ++i)
        counted += Money::fromCents(values.at(i)) * counts.value(i, 0);
    return counted.cents();
}

const QList<QString> &CashDrawerFigures::keys()
{
    static const QList<QString> keys = {
        QStringLiteral("opening_amount"),  QStringLiteral("cash_sales"),
        QStringLiteral("paid_in"),         QStringLiteral("paid_out"),
        QStringLiteral("drops"),           QStringLiteral("tip_outs"),
        QStringLiteral("refunds"),         QStringLiteral("adjustments"),
        QStringLiteral("expected_amount"), QStringLiteral("actual_amount"),
        QStringLiteral("variance"),
    };
    return keys;
}

CashDrawerFigures CashDrawerFigures::fromJson(const Json &json)
{
    CashDrawerFigures figures;
    for (const QString &key : keys()) {
        const Json &value = json::member(json, key.toStdString());
        if (!value.is_null())
            figures.m_cents.insert(key,
                                   cashDrawerFigureCents(value, u"CashDrawerFigures."_qs + key));
    }
    return figures;
}

std::optional<qint64> CashDrawerFigures::cents(const QString &key) const
{
    const auto found = m_cents.constFind(key);
    if (found == m_cents.cend())
        return std::nullopt;
    return *found;
}

Money CashDrawerFigures::amount(const QString &key, const QString &currency) const
{
    return Money::fromCents(cents(key).value_or(0), currency);
}

QString cashDrawerStaffName(const Json &person)
{
    const QString name = cashDrawerText(person, "name");
    return name.isEmpty() ? QStringLiteral("Staff") : name;
}

CashDrawerMovement CashDrawerMovement::fromJson(const Json &json)
{
    CashDrawerMovement movement;
    const Json &id = json::member(json, "id");
    if (id.is_string() || id.is_number())
        movement.m_id = json::textOf(id);
    movement.m_type = cashDrawerText(json, "type");
    const Json &amount = json::member(json, "amount");
    movement.m_amountCents =
        amount.is_null()
            ? 0
            : cashDrawerFigureCents(amount, QStringLiteral("CashDrawerMovement.amount"));
    movement.m_reason = cashDrawerText(json, "reason");
    movement.m_performerName = cashDrawerText(json::member(json, "performed_by"), "name");
    movement.m_createdAt = cashDrawerStamp(json, "created_at_local", "created_at");
    return movement;
}

QString CashDrawerMovement::performedBy() const
{
    return m_performerName.isEmpty() ? QStringLiteral("Staff") : m_performerName;
}

bool CashDrawerMovement::isSale() const
{
    return m_type == u"cash_in" || m_type == u"cash_out";
}

bool CashDrawerMovement::isInward() const
{
    return m_type == u"cash_in" || m_type == u"paid_in";
}

CashDrawerConfiguration CashDrawerConfiguration::fromJson(const Json &json)
{
    CashDrawerConfiguration configuration;
    configuration.m_mode = cashDrawerText(json, "mode");
    const Json &currency = json::member(json, "currency");
    if (currency.is_string())
        configuration.m_currency = json::textOf(currency);
    configuration.m_timezone = cashDrawerText(json, "timezone");
    configuration.m_canManage = json::member(json, "can_manage") == true;
    configuration.m_blindClose = json::member(json, "blind_close") == true;
    // Unreadable keeps the default; readable but beyond the range fails.
    if (const std::optional<qint64> threshold = field::OptionalLenientAmount::read(
            json::member(json, "variance_threshold"),
            QStringLiteral("CashDrawerConfiguration.variance_threshold")))
        configuration.m_varianceThresholdCents = *threshold;
    const Json &terminals = json::member(json, "terminals");
    configuration.m_terminalsListed = terminals.is_array();
    if (terminals.is_array()) {
        for (const Json &terminal : terminals) {
            if (!terminal.is_object())
                continue;
            CashDrawerRegisteredTerminal registered;
            const Json &id = json::member(terminal, "id");
            if (id.is_string() || id.is_number())
                registered.id = json::textOf(id);
            registered.idIsText = id.is_string();
            const Json &name = json::member(terminal, "name");
            if (name.is_string())
                registered.name = json::textOf(name);
            configuration.m_terminals.append(std::move(registered));
        }
    }
    return configuration;
}

bool CashDrawerConfiguration::registers(const QString &terminalId) const
{
    // A terminal without an id registers none, not the empty one.
    return std::any_of(m_terminals.cbegin(), m_terminals.cend(),
                       [&terminalId](const CashDrawerRegisteredTerminal &terminal) {
                           return !terminal.id.isEmpty() && terminal.id == terminalId;
                       });
}

CashDrawerSessionRead readCashDrawerSession(const Json &payload)
{
    CashDrawerSessionRead read;
    const Json &served = json::member(payload, "session");
    const Json &summary = json::member(payload, "summary");
    if (served.is_object() && !summary.is_object())
        throw FormatException(QStringLiteral("Missing session reconciliation."));
    if (served.is_object())
        read.session = CashDrawerSession::fromJson(served);
    if (summary.is_object())
        read.summary = CashDrawerFigures::fromJson(summary);
    return read;
}

CashDrawerHistoryEntry CashDrawerHistoryEntry::fromJson(const Json &json)
{
    CashDrawerHistoryEntry entry;
    entry.m_id = cashDrawerShown(json, "id").value_or(QString());
    entry.m_status = cashDrawerText(json, "status");
    entry.m_openedBy = cashDrawerStaffName(json::member(json, "opened_by_staff"));
    entry.m_currency = cashDrawerText(json, "currency");
    entry.m_timezone = cashDrawerText(json, "timezone");
    entry.m_openedAt = cashDrawerStampOf(json::member(json, "opened_at_local"));
    entry.m_closedAt = cashDrawerStampOf(json::member(json, "closed_at_local"));
    entry.m_hasClosed = !json::member(json, "closed_at").is_null();
    const Json &expected = json::member(json, "expected_amount");
    if (!expected.is_null())
        entry.m_expectedCents = cashDrawerFigureCents(
            expected, QStringLiteral("CashDrawerHistoryEntry.expected_amount"));
    const Json &actual = json::member(json, "actual_amount");
    if (!actual.is_null())
        entry.m_actualCents =
            cashDrawerFigureCents(actual, QStringLiteral("CashDrawerHistoryEntry.actual_amount"));
    const Json &summary = json::member(json, "summary");
    if (summary.is_object())
        entry.m_summary = CashDrawerFigures::fromJson(summary);
    entry.m_notes = cashDrawerShown(json, "notes");
    entry.m_approvedById = cashDrawerShown(json, "approved_by_id");
    return entry;
}

CashDrawerSession CashDrawerSession::fromJson(const Json &json)
{
    CashDrawerSession session;
    const Json &id = json::member(json, "id");
    if (id.is_string())
        session.m_id = json::textOf(id);
    session.m_status = cashDrawerText(json, "status");
    const Json &currency = json::member(json, "currency");
    if (currency.is_string())
        session.m_currency = json::textOf(currency);
    const Json &blind = json::member(json, "blind_close");
    session.m_blindClose = blind.is_boolean() && blind.get<bool>();
    session.m_openedAt = cashDrawerStamp(json, "opened_at_local", "opened_at");
    session.m_openedBy = cashDrawerStaffName(json::member(json, "opened_by_staff"));
    const Json &movements = json::member(json, "transactions");
    if (movements.is_array()) {
        session.m_movements.reserve(static_cast<qsizetype>(movements.size()));
        for (auto it = movements.rbegin(); it != movements.rend(); ++it) {
            if (it->is_object())
                session.m_movements.append(CashDrawerMovement::fromJson(*it));
        }
    }
    return session;
}

CashDrawerHistoryPage readCashDrawerHistoryPage(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    const Json &list = json::member(data, "data");
    const Json &served = json::member(json::member(data, "meta"), "last_page");
    const std::optional<std::int64_t> lastPage =
        served.is_number() ? NullableIntConverter::fromJson(served) : std::nullopt;
    if (!data.is_object() || !list.is_array() || !lastPage)
        throw FormatException(QString::fromLatin1(kCashDrawerHistoryInvalidMessage));
    CashDrawerHistoryPage read;
    read.lastPage = static_cast<int>(std::clamp<std::int64_t>(*lastPage, 1, 1'000'000'000));
    for (const Json &entry : list) {
        if (entry.is_object())
            read.entries.append(CashDrawerHistoryEntry::fromJson(entry));
    }
    return read;
}

} // namespace kelvra
