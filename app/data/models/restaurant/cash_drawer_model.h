#pragma once
// The restaurant cash drawer's records: the bills and coins of its currency, the current
// session with its movements and the reconciliation figures. Every amount is read into whole
// cents.

#include "data/models/money.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

class DenominationPreset {
public:
    DenominationPreset(QString currency, QList<qint64> billCents, QList<qint64> coinCents);

    // Three capital letters.
    const QString &currency() const { return m_currency; }
    const QList<qint64> &billCents() const { return m_bills; }
    const QList<qint64> &coinCents() const { return m_coins; }
    // Bills and coins together, the largest value first.
    QList<qint64> allCents() const;

    // The "data" of the denominations answer. Values may be numbers or numeric texts.
    // FormatException "Missing drawer currency." (not three capital letters), "Missing
    // denominations." (bills or coins not a list) or "Invalid denomination." (a value that does
    // not read as a whole number of cents above 0, or one beyond the shop's range).
    static DenominationPreset fromJson(const Json &json);

    bool operator==(const DenominationPreset &) const = default;

private:
    QString m_currency;
    QList<qint64> m_bills;
    QList<qint64> m_coins;
};

// The most of one bill or coin a count takes (the counter's five digits).
inline constexpr int kCashDrawerMaxCount = 99'999;

// A denomination as a key of the counts sent: a whole value without decimals ("500"), any
// other in its shortest decimal form ("0.5", "0.25").
QString cashDrawerDenominationKey(qint64 cents);

// The counts sent as "opening_denominations" or "closing_denominations": every value of
// `values` under its key, zero counts included, in the order given. `counts` runs beside
// `values`; a missing count is 0.
Json cashDrawerCountsJson(const QList<qint64> &values, const QList<int> &counts);

// The counts of `counts` (keyed as cashDrawerCountsJson keys them) beside `values`: a value
// missing, or no whole number from 0 to kCashDrawerMaxCount, counts 0.
QList<int> cashDrawerCountsFromJson(const QList<qint64> &values, const Json &counts);

// The counted cash in cents: each value times its count, summed in cents (saturating).
qint64 cashDrawerCountedCents(const QList<qint64> &values, const QList<int> &counts);

// The reconciliation figures of a session (its "summary", or a report's "reconciliation"),
// each in cents under its wire key. A figure the server leaves out or sends as null is none;
// a present one that is no readable number reads 0, as the drawer has always shown it; one
// beyond the shop's range fails the read (RecordFormatException).
class CashDrawerFigures {
public:
    CashDrawerFigures() = default;
    static CashDrawerFigures fromJson(const Json &json);
    // The keys read, in their order of display.
    static const QList<QString> &keys();

    std::optional<qint64> cents(const QString &key) const;
    // 0 for a figure left out.
    Money amount(const QString &key, const QString &currency) const;
    bool isEmpty() const { return m_cents.isEmpty(); }

    bool operator==(const CashDrawerFigures &) const = default;

private:
    QMap<QString, qint64> m_cents;
};

// A person named on a drawer answer: the "name" of its object, "Staff" when there is none.
QString cashDrawerStaffName(const Json &person);

// One movement of the drawer ("cash_in", "paid_out", "no_sale", ...).
class CashDrawerMovement {
public:
    CashDrawerMovement() = default;
    // Its "amount" reads as a figure does (unreadable 0, out of range fails).
    static CashDrawerMovement fromJson(const Json &json);

    // The "id" as text (a number too); empty without one.
    const QString &id() const { return m_id; }
    const QString &type() const { return m_type; }
    qint64 amountCents() const { return m_amountCents; }
    Money amount(const QString &currency) const
    {
        return Money::fromCents(m_amountCents, currency);
    }
    // The "reason", empty without one.
    const QString &reason() const { return m_reason; }
    // The name of "performed_by", empty without one.
    const QString &performerName() const { return m_performerName; }
    // The same, "Staff" without one.
    QString performedBy() const;
    // "created_at_local", else "created_at", as the server wrote it; empty without one.
    const QString &createdAt() const { return m_createdAt; }
    // A cash sale or refund, not a manual movement.
    bool isSale() const;
    // Money that came into the drawer.
    bool isInward() const;

    bool operator==(const CashDrawerMovement &) const = default;

private:
    QString m_id;
    QString m_type;
    qint64 m_amountCents = 0;
    QString m_reason;
    QString m_performerName;
    QString m_createdAt;
};

// A drawer session as the current-session answer carries it.
class CashDrawerSession {
public:
    CashDrawerSession() = default;
    // Movements that are no objects are dropped; one that fails fails the session.
    static CashDrawerSession fromJson(const Json &json);

    // The "id" text; none when absent or no text.
    const std::optional<QString> &id() const { return m_id; }
    const QString &status() const { return m_status; }
    // The "currency" text; none when absent.
    const std::optional<QString> &currency() const { return m_currency; }
    bool blindClose() const { return m_blindClose; }
    // "opened_at_local", else "opened_at"; empty without one.
    const QString &openedAt() const { return m_openedAt; }
    // The name of "opened_by_staff", "Staff" without one.
    const QString &openedBy() const { return m_openedBy; }
    // The movements, newest first (the reverse of the server's order).
    const QList<CashDrawerMovement> &movements() const { return m_movements; }

    bool operator==(const CashDrawerSession &) const = default;

private:
    std::optional<QString> m_id;
    QString m_status;
    std::optional<QString> m_currency;
    bool m_blindClose = false;
    QString m_openedAt;
    QString m_openedBy;
    QList<CashDrawerMovement> m_movements;
};

// A registered cash terminal: its "id" as text (a number too, empty without one) and its
// "name" when that is text.
struct CashDrawerRegisteredTerminal {
    QString id;
    bool idIsText = false;
    std::optional<QString> name;
    bool operator==(const CashDrawerRegisteredTerminal &) const = default;
};

// The drawer's configuration.
class CashDrawerConfiguration {
public:
    CashDrawerConfiguration() = default;
    // Lenient but for two things: a "variance_threshold" beyond the shop's range fails the
    // read (RecordFormatException), and `terminalsListed` tells whether "terminals" was a list.
    static CashDrawerConfiguration fromJson(const Json &json);

    // "shared" or "terminal" as sent; empty when no text.
    const QString &mode() const { return m_mode; }
    // The "currency" text; none when absent.
    const std::optional<QString> &currency() const { return m_currency; }
    const QString &timezone() const { return m_timezone; }
    // "can_manage" and "blind_close" are true.
    bool canManage() const { return m_canManage; }
    bool blindClose() const { return m_blindClose; }
    // The "variance_threshold", 5.00 when absent or unreadable.
    qint64 varianceThresholdCents() const { return m_varianceThresholdCents; }
    // The registered terminals that are objects, in the server's order.
    const QList<CashDrawerRegisteredTerminal> &terminals() const { return m_terminals; }
    bool terminalsListed() const { return m_terminalsListed; }
    // `terminalId` names a registered terminal.
    bool registers(const QString &terminalId) const;

    bool operator==(const CashDrawerConfiguration &) const = default;

private:
    QString m_mode;
    std::optional<QString> m_currency;
    QString m_timezone;
    bool m_canManage = false;
    bool m_blindClose = false;
    qint64 m_varianceThresholdCents = 500;
    QList<CashDrawerRegisteredTerminal> m_terminals;
    bool m_terminalsListed = false;
};

// The current-session payload as the holder keeps it: "session" (none when absent or not an
// object) with its "transactions" objects, newest first, and its "summary" (required with a
// session: FormatException "Missing session reconciliation."). An amount beyond the shop's
// range fails the read.
struct CashDrawerSessionRead {
    std::optional<CashDrawerSession> session;
    CashDrawerFigures summary;
};
CashDrawerSessionRead readCashDrawerSession(const Json &payload);

// One session of the drawer's history list.
class CashDrawerHistoryEntry {
public:
    CashDrawerHistoryEntry() = default;
    // Amounts read as figures do (unreadable 0, out of range fails the entry).
    static CashDrawerHistoryEntry fromJson(const Json &json);

    // The "id" as shown: a text as it is, a number in its JSON form; empty without one.
    const QString &id() const { return m_id; }
    // "status" is exactly "open", or exactly "closed".
    bool isOpen() const { return m_status == u"open"; }
    bool isClosed() const { return m_status == u"closed"; }
    // The name of "opened_by_staff", "Staff" without one.
    const QString &openedBy() const { return m_openedBy; }
    // The "currency" and "timezone" texts, empty when not texts.
    const QString &currency() const { return m_currency; }
    const QString &timezone() const { return m_timezone; }
    // "opened_at_local" and "closed_at_local" as written; empty without them.
    const QString &openedAt() const { return m_openedAt; }
    const QString &closedAt() const { return m_closedAt; }
    // "closed_at" is not null.
    bool hasClosed() const { return m_hasClosed; }
    // "expected_amount" (0 without one) and "actual_amount" (none while uncounted).
    qint64 expectedCents() const { return m_expectedCents; }
    const std::optional<qint64> &actualCents() const { return m_actualCents; }
    // The "summary" figures; none when it is no object.
    const CashDrawerFigures &summary() const { return m_summary; }
    // "notes" and "approved_by_id" as shown, as the id is; none when null.
    const std::optional<QString> &notes() const { return m_notes; }
    const std::optional<QString> &approvedById() const { return m_approvedById; }

    bool operator==(const CashDrawerHistoryEntry &) const = default;

private:
    QString m_id;
    QString m_status;
    QString m_openedBy;
    QString m_currency;
    QString m_timezone;
    QString m_openedAt;
    QString m_closedAt;
    bool m_hasClosed = false;
    qint64 m_expectedCents = 0;
    std::optional<qint64> m_actualCents;
    CashDrawerFigures m_summary;
    std::optional<QString> m_notes;
    std::optional<QString> m_approvedById;
};

inline constexpr const char *kCashDrawerHistoryInvalidMessage =
    "Invalid cash drawer history response.";

// One page of the drawer's history.
struct CashDrawerHistoryPage {
    // The entries that are objects, in the server's order.
    QList<CashDrawerHistoryEntry> entries;
    // At least 1: a page count of 0 (nothing found) still shows as one page.
    int lastPage = 1;
};
// The history answer: its "data" object with the "data" list and a numeric "meta.last_page"
// (truncated, held to 1..1e9), else FormatException kCashDrawerHistoryInvalidMessage.
CashDrawerHistoryPage readCashDrawerHistoryPage(const Json &answer);

} // namespace kelvra
