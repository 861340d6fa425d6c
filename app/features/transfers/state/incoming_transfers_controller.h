#pragma once
// The captured-transfers list without widgets: the texts of a row, its badge and primary action
// by store kind, the candidate sheet's texts, and the actions that settle a pending transfer
// (ignore, mark verified, match to an order), each refreshing the list and the pending count.
//
// "Match to order" sends one Idempotency-Key per transfer and chosen order, kept until the
// server has answered for certain: choosing the same order again after a lost answer resends
// the same key; a definite answer ends it.

#include "data/models/incoming_transfer_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

namespace kelvra {

class ProviderContainer;

enum class TransferBadgeTone { primary, neutral, tertiary };

// "just now" under a whole minute, whole minutes under an hour, whole days beyond 23 whole
// hours, else whole hours.
QString relativeTime(const QDateTime &at, const QDateTime &now);

class IncomingTransfersController {
public:
    explicit IncomingTransfersController(ProviderContainer &container);

    // Read from the selected store each time.
    bool isRestaurant() const;
    QDateTime now() const;

    // The filter values with their labels, in the drop-down's order; "all" asks for every
    // status (the entry's key is empty).
    static QList<std::pair<QString, QString>> filters();
    static QString entryKeyOf(const QString &filter);
    static QString emptyText(const QString &filter);

    static QString badgeText(const IncomingTransferModel &transfer);
    static TransferBadgeTone badgeTone(const IncomingTransferModel &transfer);
    static QString amountText(const IncomingTransferModel &transfer);
    static QString fromLine(const IncomingTransferModel &transfer);
    QString metaLine(const IncomingTransferModel &transfer) const;
    static QString metaLineAt(const IncomingTransferModel &transfer, const QDateTime &now);
    // Raw text shown only for an alert without an amount.
    static QString rawTextShown(const IncomingTransferModel &transfer);
    QString primaryActionLabel() const;
    static QString primaryActionLabelFor(bool restaurant);

    // The candidate sheet.
    static QString candidatesHeading(const IncomingTransferModel &transfer);
    static QString candidateTitle(const TransferCandidateOrder &order);
    QString candidateSubtitle(const TransferCandidateOrder &order) const;
    static QString matchedMessage(const IncomingTransferModel &matched,
                                  const TransferCandidateOrder &order);

    // The list and the pending count read again.
    void refresh();
    QCoro::Task<> ignore(QString transferId);
    QCoro::Task<> acknowledge(QString transferId);
    QCoro::Task<QList<TransferCandidateOrder>> candidates(QString transferId);
    // Records the payment on the server; refreshes after success.
    QCoro::Task<IncomingTransferModel> match(QString transferId, QString orderId);
    // The key the match of this pair goes under now.
    QString matchKey(const QString &transferId, const QString &orderId);

private:
    ProviderContainer &m_container;
    QHash<QString, QString> m_matchKeys;
};

} // namespace kelvra
