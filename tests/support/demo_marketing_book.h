#pragma once
// The discount codes and gift cards of each demo store, as one record: the marketing routes
// write it, and the till's code validation, discount preview, gift card check and the order
// a sale posts read and write the same one. Kelvra Demo Mart, Kelvra Demo Outlet and a
// request naming no store each start with the demo's discounts and cards, laid out around the
// demo clock when the book is made; a store made since starts with none.

#include "foundation/utils/json.h"
#include "support/fake_response.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra::test {

class FakeBackend;
struct RecordedRequest;

struct DemoGiftCard {
    Json record; // as served, but for the balance and the customer object
    qint64 balanceCents = 0;
    Json movements = Json::array(); // newest first
};

struct DemoStoreMarketing {
    std::vector<Json> discounts;
    QHash<QString, Json> applications; // discount id -> its uses, newest first
    std::vector<DemoGiftCard> cards;
    int nextDiscount = 100;
    int nextCard = 100;
    int nextMovement = 1000;
    int nextApplication = 5000;
    QHash<QByteArray, FakeResponse> answersByKey;
};

class DemoMarketingBook {
public:
    DemoMarketingBook();
    // The book of the store the request is for.
    DemoStoreMarketing &of(const RecordedRequest &request);

private:
    std::map<QString, DemoStoreMarketing> m_stores; // by store id; "" names none
};

// The book of this backend: made at the first ask and kept for the backend's life, so every
// route registered on it shares one.
std::shared_ptr<DemoMarketingBook> demoMarketingBook(FakeBackend &retail);

// The code-triggered discount of that code (case aside); null when there is none.
Json *demoDiscountOfCode(DemoStoreMarketing &store, const QString &code);
DemoGiftCard *demoGiftCardOfCode(DemoStoreMarketing &store, const QString &code);
// Why the code cannot be used at the till on a sale of that subtotal; none when it can.
std::optional<QString> demoDiscountCodeRefusal(const Json &discount, qint64 subtotalCents);
// What a percentage or fixed amount takes off that amount; 0 for other types.
qint64 demoDiscountAmountCents(const Json &discount, qint64 baseCents);
// Why the card cannot pay in that currency; none when it can.
std::optional<QString> demoGiftCardRefusal(const DemoGiftCard &card, const QString &currency);
// The store's currency as the sign-in serves it, "MVR" when it names none.
QString demoMarketingCurrencyOf(const RecordedRequest &request);

// The discount preview's "data" for the body the till sends: the first usable code of "codes"
// applied to the items it covers, as the store's book holds it.
Json demoDiscountPreview(FakeBackend &retail, DemoStoreMarketing &store,
                         const RecordedRequest &request, const Json &body);

// Books what marketing keeps of an order as it is created: each gift card it is paid with is
// debited by what it paid, and the discount code it used counts the use. Refused, with nothing
// booked, when a gift card cannot pay what the order takes from it.
std::optional<FakeResponse>
demoBookOrderMarketing(FakeBackend &retail, const RecordedRequest &request, const Json &order);

} // namespace kelvra::test
