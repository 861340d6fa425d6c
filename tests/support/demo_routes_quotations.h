#pragma once
// The demo quotation book behind the quotation routes: Kelvra Demo Mart's quotations as the
// retail backend keeps them, priced on the server's side, with each quotation's activity and
// the answers given to Idempotency-Keys. A conversion makes its order through the order routes,
// so it is listed with the store's orders under the store's next order number. The routes
// (demo_routes_quotations.cpp) read and change it through these functions; the records
// (demo_routes_quotations_book.cpp) know the statuses' steps.

#include "support/fake_response.h"

#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>
#include <vector>

namespace kelvra::test::demo_quotations {

struct Book {
    // In the order they were made: the seeded ones oldest first, then the new ones.
    std::vector<Json> quotations;
    QHash<QString, Json> activity;            // quotation id -> its events, newest last
    QHash<QByteArray, FakeResponse> answered; // Idempotency-Key -> the first answer
    int nextNumber = 1;                       // of the quotations made here, ...
    int nextLine = 1;
    int nextEvent = 1;
};

// Thirty-two quotations over the eleven statuses, dated back from `today`.
Book seededBook(const QDate &today);

// The record of `id`, or null.
Json *find(Book &book, const QString &id);
bool remove(Book &book, const QString &id);

// The "now" of the server, as its timestamps read.
QString nowText();
// Prices the lines (ids, positions, line totals, tax) and the quotation's totals in cents.
void price(Book &book, Json &quotation);
// A new draft from a quotation document (create) or a copy (duplicate), numbered Q-n.
Json made(Book &book, const Json &document);
Json copied(Book &book, const Json &original);
// PUT: the document's fields replace the editable ones, then the quotation is priced again.
void revised(Book &book, Json &quotation, const Json &document);
void record(Book &book, const QString &id, const char *event, const QString &description);

// Open (not yet decided) and due within a week of `today`.
bool expiringSoon(const Json &quotation, const QDate &today);
bool deletable(const Json &quotation);

// One status step (send, resend, accept, decline, approve, reject-approval,
// submit-for-approval, regenerate-token); the refusal's message when the status does not
// allow it.
std::optional<QString> step(Book &book, Json &quotation, const QString &action, const Json &body);
// Why the quotation cannot be converted now; none when it can.
std::optional<QString> conversionRefusal(const Json &quotation);
// The order the server makes of the quotation, as a create's body: the lines not converted yet
// at their quoted prices and discounts, the quotation's own discount in their share, its
// customer, waiting for payment.
Json orderBody(const Json &quotation);
// Marks the quotation converted into `order` (the order as the order routes made it).
void convert(Book &book, Json &quotation, const Json &order);

QByteArray pdf(const Json &quotation);

} // namespace kelvra::test::demo_quotations
