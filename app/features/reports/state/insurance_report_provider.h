#pragma once
// The insurance tab's month: the claims of orders an insurer pays, from the first of the month
// up to today, with their four sums, and the insurer payments recorded against them. The tab
// loads the report itself (no shared period, source or refresh) and the holder goes with the
// tab, so a tab opened on another day asks for that day's month.
//
// A payment is held under its claim and amount until the server answers it for certain: a
// dialog opened again for the same claim and amount sends it under the same key, so a payment
// the server did take is not taken twice.

#include "data/api/pending_writes.h"
#include "data/models/money.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvra {

class InsuranceRepository;

struct InsuranceClaimRow {
    QString id;
    QString orderNumber;
    std::optional<QString> payerName;
    std::optional<QString> customerName;
    QString status;
    std::int64_t expectedCents = 0;
    std::int64_t receivedCents = 0;
    std::int64_t outstandingCents = 0;

    // Something is still owed and the insurer did not deny the claim.
    bool takesPayment() const;
    bool operator==(const InsuranceClaimRow &) const = default;
};

// Amounts read as the order screens read them: a number, else its text, else 0.
struct InsuranceReport {
    QString claimCount = QStringLiteral("0");
    std::int64_t expectedCents = 0;
    std::int64_t receivedCents = 0;
    std::int64_t outstandingCents = 0;
    QList<InsuranceClaimRow> claims;

    static InsuranceReport fromAnswer(const Json &data);
    bool operator==(const InsuranceReport &) const = default;
};

// "1234.50": two decimals, no code, no grouping.
QString insuranceAmountText(std::int64_t cents);
// "03/01/2025 – 03/05/2025".
QString insurancePeriodText(const QDate &from, const QDate &to);

struct InsuranceReportState {
    QDate from;
    QDate to;
    bool loading = true;
    std::optional<QString> error;
    InsuranceReport report;
    bool loaded = false; // a report arrived at least once

    bool operator==(const InsuranceReportState &) const = default;
};

// One insurer payment as it is sent, with the key it keeps until answered for certain.
struct InsurerPaymentWrite {
    QString claimId;
    Money amount;
    QString reference;
    QString idempotencyKey;
};
using InsurerPaymentWrites = PendingWrites<InsurerPaymentWrite, Json>;

class InsuranceReportNotifier final : public Notifier<InsuranceReportState> {
public:
    InsuranceReportNotifier(std::shared_ptr<InsuranceRepository> repository,
                            std::shared_ptr<InsurerPaymentWrites> writes, QDate today);

    // A failure keeps the last report and shows its text; a later load clears it first.
    QCoro::Task<> load();
    // Sends the payment under the key held for this claim and amount, else under `key`; a
    // recorded payment reloads the report. Failures reach the caller.
    QCoro::Task<Json> recordPayment(QString claimId, Money amount, QString reference, QString key);
    // The key of a payment of `amount` on `claimId` still waiting for a certain answer.
    std::optional<QString> heldKey(const QString &claimId, const Money &amount) const;

    void forget();

private:
    std::shared_ptr<InsuranceRepository> m_repository;
    std::shared_ptr<InsurerPaymentWrites> m_writes;
    LatestLoad m_loads;
};

// Kept for the store: the clear-all and a store change empty it.
extern const Provider<std::shared_ptr<InsurerPaymentWrites>> insurerPaymentWritesProvider;
// Made with the tab and dropped with it; its month is the one of the day it was made.
extern const NotifierProvider<InsuranceReportNotifier> insuranceReportProvider;

} // namespace kelvra
