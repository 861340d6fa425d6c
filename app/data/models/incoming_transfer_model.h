#pragma once
// The bank-transfer monitor's records: the store's monitor settings, a captured bank alert
// (a captured transfer), a paired capture phone and an unpaid order that may belong to a
// transfer. Read from the server only; amounts are whole cents.
//
// Identifiers read as text ("null" never stands for an absent one: absent is empty, and the
// calls refuse an empty identifier before anything is sent). Optional texts must be texts;
// amounts and times that cannot be read are absent.

#include "data/models/money.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvra {

class TransferMonitorSettings {
public:
    TransferMonitorSettings() = default;

    static TransferMonitorSettings fromJson(const Json &json);
    // The six keys in the order the server takes them; no limit is null.
    Json toJson() const;

    bool enabled() const { return m_enabled; }
    // "record" or "auto".
    const QString &mode() const { return m_mode; }
    const std::optional<std::int64_t> &autoApproveLimitCents() const
    {
        return m_autoApproveLimitCents;
    }
    int matchWindowHours() const { return m_matchWindowHours; }
    std::int64_t amountToleranceCents() const { return m_amountToleranceCents; }
    bool posDialog() const { return m_posDialog; }
    bool isAutoMode() const;

    struct Changes {
        std::optional<bool> enabled;
        std::optional<QString> mode;
        std::optional<std::int64_t> autoApproveLimitCents;
        // Empties the limit whatever autoApproveLimitCents says: the only way to empty it.
        bool clearAutoApproveLimit = false;
        std::optional<int> matchWindowHours;
        std::optional<std::int64_t> amountToleranceCents;
        std::optional<bool> posDialog;
    };
    TransferMonitorSettings copyWith(const Changes &changes) const;

    bool operator==(const TransferMonitorSettings &) const = default;

private:
    bool m_enabled = false;
    QString m_mode = QStringLiteral("record");
    std::optional<std::int64_t> m_autoApproveLimitCents;
    int m_matchWindowHours = 48;
    std::int64_t m_amountToleranceCents = 200;
    bool m_posDialog = true;
};

// One captured bank alert.
struct IncomingTransferModel {
    QString id{};
    // "pending", "matched" or "ignored" as the screens know them.
    QString status = QStringLiteral("pending");
    std::optional<QString> bank{};
    std::optional<QString> source{};
    std::optional<QString> rawText{};
    // None when the alert's amount could not be read.
    std::optional<std::int64_t> amountCents{};
    std::optional<QString> currency{};
    std::optional<QString> senderName{};
    std::optional<QString> accountTo{};
    std::optional<QString> orderId{};
    std::optional<QString> orderNumber{};
    bool autoMatched = false;
    std::optional<QString> deviceName{};
    std::optional<QDateTime> receivedAt{};
    std::optional<QDateTime> matchedAt{};

    static IncomingTransferModel fromJson(const Json &json);
    // The members the record reads.
    enum class Member : std::uint8_t {
        id,
        status,
        bank,
        source,
        rawText,
        amount,
        currency,
        senderName,
        accountTo,
        orderId,
        orderNumber,
        autoMatched,
        deviceName,
        receivedAt,
        matchedAt,
    };
    // None for a key the record does not read.
    static std::optional<Member> memberOf(std::string_view key);
    // One member of the record's object as fromJson reads it, for readers that walk the
    // answer's text themselves; refuses what fromJson refuses.
    void readMember(Member member, const Json &value);
    // The same for a text value, given as read (`text`) and as sent (`utf8`).
    void readTextMember(Member member, QString text, std::string_view utf8);
    bool isPending() const { return status == QLatin1String("pending"); }
    // The amount in the alert's currency (the default one when it names none).
    std::optional<Money> amount() const;

    bool operator==(const IncomingTransferModel &) const = default;
};

// A paired capture phone.
struct TransferIngestDeviceModel {
    QString id{};
    QString name{};
    // "android", "ios" or none.
    std::optional<QString> platform{};
    std::optional<QDateTime> lastSeenAt{};
    std::optional<QDateTime> revokedAt{};

    static TransferIngestDeviceModel fromJson(const Json &json);
    bool operator==(const TransferIngestDeviceModel &) const = default;
};

// An unpaid order that may belong to a captured transfer.
struct TransferCandidateOrder {
    QString id{};
    std::optional<QString> orderNumber{};
    std::optional<std::int64_t> totalPriceCents{};
    std::optional<QString> currency{};
    std::optional<QDateTime> createdAt{};
    // Transfer minus total; shown as its absolute value.
    std::optional<std::int64_t> amountDiffCents{};
    bool exactAmount = true;

    static TransferCandidateOrder fromJson(const Json &json);
    bool operator==(const TransferCandidateOrder &) const = default;
};

// The settings read: the settings and the address capture phones post their alerts to.
struct TransferMonitorSettingsRead {
    TransferMonitorSettings settings;
    QString ingestUrl;
    bool operator==(const TransferMonitorSettingsRead &) const = default;
};

// A pairing: the new phone, its one-time token (shown once, never stored) and the ingest
// address.
struct TransferDevicePairing {
    TransferIngestDeviceModel device;
    QString token;
    QString ingestUrl;
};

} // namespace kelvra
