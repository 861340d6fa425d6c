// Kelvra Demo Mart's quotations: the seeded book, the server's pricing (in cents, GST 7% on
// what is left after the discounts), and the steps each status allows.

#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/demo_routes_quotations.h"

#include "foundation/utils/format/formatting.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArrayList>
#include <QtCore/QDateTime>
#include <QtCore/QUuid>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace kelvra::test::demo_quotations {

namespace {

constexpr qint64 kDemoQuotationTaxPercent = 7;
const char *const kDemoQuotationCurrency = "MVR";
const char *const kDemoQuotationStaffId = "501";
const char *const kDemoQuotationStaffName = "Mariyam Shareef";
const char *const kDemoQuotationTerms =
    "Prices are valid until the date shown. Delivery within Male is free for orders over MVR "
    "1000.";

// Every key of a quotation, in the record's order, as the server writes them.
const char *const kDemoQuotationKeys[] = {"id",
                                          "quotation_number",
                                          "public_token",
                                          "public_url",
                                          "status",
                                          "currency",
                                          "exchange_rate",
                                          "base_currency",
                                          "base_currency_total",
                                          "customer_id",
                                          "customer_name",
                                          "customer_email",
                                          "customer_phone",
                                          "billing_address",
                                          "shipping_address",
                                          "subtotal",
                                          "total_tax",
                                          "total_discount",
                                          "total",
                                          "discount_type",
                                          "discount_value",
                                          "coupon_code",
                                          "coupon_discount",
                                          "payment_status",
                                          "paid_amount",
                                          "balance_due",
                                          "requires_approval",
                                          "approved_by",
                                          "approved_at",
                                          "approval_notes",
                                          "is_partially_converted",
                                          "converted_line_item_ids",
                                          "converted_order_id",
                                          "converted_at",
                                          "issue_date",
                                          "valid_until",
                                          "sent_at",
                                          "accepted_at",
                                          "declined_at",
                                          "decline_reason",
                                          "note",
                                          "terms",
                                          "meta",
                                          "source_name",
                                          "staff_id",
                                          "template_id",
                                          "items",
                                          "created_at",
                                          "updated_at"};

// The document fields an editor sends; an update replaces all of them.
const char *const kDemoQuotationEditable[] = {"customer_id",    "customer_name",  "customer_email",
                                              "customer_phone", "issue_date",     "valid_until",
                                              "discount_type",  "discount_value", "note",
                                              "terms",          "items"};

struct DemoQuotationProduct {
    const char *productId;
    const char *variantId;
    const char *title;
    const char *variantTitle;
    const char *sku;
    double price;
    bool byWeight = false;
};

// Products of the demo catalogue.
const DemoQuotationProduct kDemoQuotationProducts[] = {
    {"p-1", "v-1", "Coconut water", "330 ml", "CW-330", 18.5},
    {"p-2", "v-2", "Tuna flakes", "185 g", "TF-185", 32.0},
    {"p-3", "v-3", "Basmati rice", "5 kg", "BR-5000", 145.0},
    {"p-4", "v-4", "Sun hat", "One size", "SH-01", 120.0},
    {"p-5", "v-5", "Reef-safe sunscreen", "SPF 50", "SS-50", 210.0},
    {"p-6", "v-6", "Fresh yellowfin tuna", "Per kg", "YFT-KG", 120.0, true},
    {"p-7", "v-9", "Cola", "Cola Zero 6 x 330 ml", "COLA-Z-6PK", 66.0},
    {"p-8", "v-11", "Beach T-shirt", "M", "TEE-M", 150.0},
    {"p-7", "v-7", "Cola", "Cola Zero 330 ml", "COLA-Z-330", 12.0},
};

struct DemoQuotationCustomer {
    int number; // 0: no customer record
    const char *name;
    const char *email;
    const char *phone;
};

const DemoQuotationCustomer kDemoQuotationCustomers[] = {
    {1001, "Mariyam Shareef", "mariyam.shareef@example.mv", "+9607701001"},
    {1002, "Ahmed Rasheed", "ahmed.r@example.mv", "+9607701002"},
    {0, "Sun Island Resort", "purchasing@sunisland.example.mv", "+9606640001"},
    {1003, "Aishath Nazeer", "aishath@example.mv", "+9607701003"},
    {1004, "Hassan Waheed", nullptr, "+9607701004"},
    {0, "Hulhumale Cafe", "orders@hulhumalecafe.example.mv", "+9603350022"},
    {1005, "Fathimath Ali", "fathimath.ali@example.mv", nullptr},
    {1006, "Ibrahim Moosa", "ibrahim.moosa@example.mv", "+9607701006"},
    {0, "Blue Lagoon Dive Centre", "hello@bluelagoon.example.mv", nullptr},
    {1007, "Aminath Saeed", "aminath.s@example.mv", "+9607701007"},
    {1008, "Mohamed Naseem", "m.naseem@example.mv", "+9607701008"},
    {0, "Coral Reef Traders", "accounts@coralreef.example.mv", "+9603321145"},
};

// The seeded statuses, oldest quotation first: 5 drafts, 3 awaiting approval, 3 approved,
// 5 sent, 3 viewed, 3 accepted, 2 declined, 2 partly and 3 wholly converted, 2 expired and
// one cancelled.
const char *const kDemoQuotationSeedStatuses[] = {"converted",
                                                  "expired",
                                                  "converted",
                                                  "declined",
                                                  "expired",
                                                  "converted",
                                                  "accepted",
                                                  "partially_converted",
                                                  "cancelled",
                                                  "declined",
                                                  "accepted",
                                                  "viewed",
                                                  "sent",
                                                  "approved",
                                                  "partially_converted",
                                                  "accepted",
                                                  "viewed",
                                                  "sent",
                                                  "pending_approval",
                                                  "draft",
                                                  "sent",
                                                  "approved",
                                                  "viewed",
                                                  "sent",
                                                  "pending_approval",
                                                  "draft",
                                                  "sent",
                                                  "approved",
                                                  "draft",
                                                  "pending_approval",
                                                  "draft",
                                                  "draft"};
// Of the open ones, these two fall due within the week: a sent one in 2 days, a viewed one
// in 5.
constexpr int kDemoQuotationDueInTwo = 20;
constexpr int kDemoQuotationDueInFive = 22;

QString demoQuotationText(const Json &quotation, const char *key)
{
    return json::toQString(json::member(quotation, key));
}

bool demoQuotationIs(const Json &quotation, std::initializer_list<const char *> statuses)
{
    const QString status = demoQuotationText(quotation, "status");
    return std::any_of(statuses.begin(), statuses.end(),
                       [&](const char *one) { return status == QLatin1String(one); });
}

double demoQuotationNumber(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return json::toQString(value).toDouble();
    return 0;
}

// GST on an amount in cents, half up.
qint64 demoQuotationTax(qint64 cents)
{
    return (cents * kDemoQuotationTaxPercent + 50) / 100;
}

QString demoQuotationStamp(const QDateTime &at)
{
    return at.toUTC().toString(Qt::ISODate);
}

QString demoQuotationToken()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(24);
}

void demoQuotationPublish(Json &quotation)
{
    const QString token = demoQuotationToken();
    quotation["public_token"] = token.toStdString();
    quotation["public_url"] =
        (u"https://"_s + QLatin1String(demo::kMartSlug) + u".kelvra.shop/quotes/"_s + token)
            .toStdString();
}

Json demoQuotationBlank()
{
    Json quotation = Json::object();
    for (const char *key : kDemoQuotationKeys)
        quotation[key] = nullptr;
    quotation["currency"] = kDemoQuotationCurrency;
    quotation["requires_approval"] = false;
    quotation["is_partially_converted"] = false;
    quotation["items"] = Json::array();
    return quotation;
}

Json demoQuotationSeedLine(const DemoQuotationProduct &product, double quantity, double discount)
{
    return Json{{"product_id", product.productId},
                {"variant_id", product.variantId},
                {"title", product.title},
                {"variant_title", product.variantTitle},
                {"sku", product.sku},
                {"unit_price", product.price},
                {"quantity", quantity},
                {"discount_amount", discount},
                {"sold_by_weight", product.byWeight},
                {"weight_unit", product.byWeight ? Json("kg") : Json(nullptr)}};
}

// The seeded quotation `index` (0 the oldest), made `daysAgo` days before `today`.
Json demoQuotationSeed(Book &book, int index, const QDate &today)
{
    const QString status = QLatin1String(kDemoQuotationSeedStatuses[index]);
    const int daysAgo = (31 - index) * 2 + 1;
    const QDateTime created(today.addDays(-daysAgo), QTime(9, 0).addSecs(index * 17 * 60), Qt::UTC);
    Json quotation = demoQuotationBlank();
    const int number = 1001 + index;
    quotation["id"] = "qt_" + std::to_string(number);
    quotation["quotation_number"] = "Q-" + std::to_string(number);
    quotation["status"] = status.toStdString();

    const DemoQuotationCustomer &customer =
        kDemoQuotationCustomers[(index * 5) % std::size(kDemoQuotationCustomers)];
    if (customer.number)
        quotation["customer_id"] = demo::customerId(customer.number).toStdString();
    quotation["customer_name"] = customer.name;
    quotation["customer_email"] = customer.email ? Json(customer.email) : Json(nullptr);
    quotation["customer_phone"] = customer.phone ? Json(customer.phone) : Json(nullptr);

    Json items = Json::array();
    const int lines = 1 + index % 3;
    for (int k = 0; k < lines; ++k) {
        const DemoQuotationProduct &product =
            kDemoQuotationProducts[(index + k * 4) % std::size(kDemoQuotationProducts)];
        const double quantity = product.byWeight ? 2.5 + k : double(1 + (index + k) % 6);
        const double gross = product.price * quantity;
        const double discount =
            index % 4 == 0 && k == 0 ? centsToDouble(toCents(gross * 0.05)) : 0.0;
        items.push_back(demoQuotationSeedLine(product, quantity, discount));
    }
    quotation["items"] = std::move(items);
    if (index % 5 == 2) {
        quotation["discount_type"] = "percentage";
        quotation["discount_value"] = 10;
    } else if (index % 7 == 3) {
        quotation["discount_type"] = "fixed";
        quotation["discount_value"] = 50;
    }
    if (index % 6 == 1)
        quotation["note"] = "Deliver to the Hulhumale ferry terminal.";
    quotation["terms"] = kDemoQuotationTerms;
    quotation["source_name"] = index % 3 == 0 ? "pos" : "backoffice";
    quotation["staff_id"] = kDemoQuotationStaffId;

    const bool open =
        demoQuotationIs(quotation, {"draft", "pending_approval", "approved", "sent", "viewed"});
    QDate validUntil = created.date().addDays(30);
    if (index == kDemoQuotationDueInTwo)
        validUntil = today.addDays(2);
    else if (index == kDemoQuotationDueInFive)
        validUntil = today.addDays(5);
    else if (open)
        validUntil = today.addDays(10 + index % 20);
    else if (status == u"expired"_s)
        validUntil = created.date().addDays(14);
    quotation["issue_date"] = created.date().toString(Qt::ISODate).toStdString();
    quotation["valid_until"] = validUntil.toString(Qt::ISODate).toStdString();
    quotation["created_at"] = demoQuotationStamp(created).toStdString();
    price(book, quotation);

    // The steps it went through, in order, each a few hours after the one before.
    QDateTime at = created;
    const QString id = demoQuotationText(quotation, "id");
    auto happened = [&](const char *event, const QString &description, int hours) {
        at = at.addSecs(hours * 3600);
        // What the customer or the calendar did names no member of staff.
        const bool byStaff = !QByteArrayList{"viewed", "accepted", "declined", "expired"}.contains(
            QByteArray(event));
        book.activity[id].push_back(
            Json{{"id", book.nextEvent++},
                 {"event", event},
                 {"description", description.toStdString()},
                 {"user_name", byStaff ? Json(kDemoQuotationStaffName) : Json(nullptr)},
                 {"created_at", demoQuotationStamp(at).toStdString()}});
        return demoQuotationStamp(at).toStdString();
    };
    happened("created", u"Quotation created"_s, 0);
    // Some went through an approval before they were sent.
    const bool approval = status == u"pending_approval"_s || status == u"approved"_s ||
                          (index % 4 == 1 && !demoQuotationIs(quotation, {"draft", "cancelled"}));
    if (approval) {
        quotation["requires_approval"] = true;
        happened("submitted_for_approval", u"Submitted for approval"_s, 1);
    }
    if (status == u"pending_approval"_s)
        return quotation;
    if (approval) {
        quotation["approved_by"] = kDemoQuotationStaffId;
        quotation["approved_at"] = happened("approved", u"Approved"_s, 2);
    }
    if (demoQuotationIs(quotation, {"draft", "approved", "cancelled"})) {
        if (status == u"cancelled"_s)
            happened("cancelled", u"Quotation cancelled"_s, 20);
        return quotation;
    }
    demoQuotationPublish(quotation);
    quotation["sent_at"] = happened("sent", u"Sent to "_s + QString::fromUtf8(customer.name), 3);
    if (status == u"sent"_s)
        return quotation;
    if (status == u"expired"_s) {
        at = QDateTime(validUntil.addDays(1), QTime(0, 5), Qt::UTC);
        happened("expired", u"Quotation expired"_s, 0);
        return quotation;
    }
    happened("viewed", u"Viewed by the customer"_s, 26);
    if (status == u"viewed"_s)
        return quotation;
    if (status == u"declined"_s) {
        const bool reason = index % 2 == 1;
        quotation["declined_at"] = happened("declined", u"Declined by the customer"_s, 30);
        quotation["decline_reason"] =
            reason ? Json("Found a better price elsewhere") : Json(nullptr);
        return quotation;
    }
    quotation["accepted_at"] = happened("accepted", u"Accepted by the customer"_s, 30);
    if (status == u"accepted"_s)
        return quotation;
    const std::string orderId = "ord-" + std::to_string(955 + index);
    quotation["converted_order_id"] = orderId;
    quotation["converted_at"] =
        happened("converted", u"Converted to order #"_s + QString::number(955 + index), 4);
    if (status == u"partially_converted"_s) {
        quotation["is_partially_converted"] = true;
        quotation["converted_line_item_ids"] = Json::array({quotation["items"][0]["id"]});
    } else {
        Json ids = Json::array();
        for (const Json &line : quotation["items"])
            ids.push_back(json::member(line, "id"));
        quotation["converted_line_item_ids"] = std::move(ids);
    }
    return quotation;
}

} // namespace

Book seededBook(const QDate &today)
{
    Book book;
    for (int index = 0; index < int(std::size(kDemoQuotationSeedStatuses)); ++index)
        book.quotations.push_back(demoQuotationSeed(book, index, today));
    return book;
}

Json *find(Book &book, const QString &id)
{
    for (Json &quotation : book.quotations) {
        if (demoQuotationText(quotation, "id") == id)
            return &quotation;
    }
    return nullptr;
}

bool remove(Book &book, const QString &id)
{
    const auto found =
        std::find_if(book.quotations.begin(), book.quotations.end(),
                     [&](const Json &q) { return demoQuotationText(q, "id") == id; });
    if (found == book.quotations.end())
        return false;
    book.quotations.erase(found);
    return true;
}

QString nowText()
{
    return demoQuotationStamp(demoNowUtc());
}

void price(Book &book, Json &quotation)
{
    const std::string stamp = json::member(quotation, "created_at").is_string()
                                  ? quotation["created_at"].get<std::string>()
                                  : nowText().toStdString();
    qint64 gross = 0;
    qint64 lineDiscounts = 0;
    qint64 net = 0;
    int position = 0;
    Json items = Json::array();
    for (const Json &given : json::member(quotation, "items")) {
        if (!given.is_object())
            continue;
        Json line = Json::object();
        line["id"] = given.contains("id") && json::member(given, "id").is_string()
                         ? json::member(given, "id")
                         : Json("qi_" + std::to_string(book.nextLine++));
        for (const char *key : {"product_id", "variant_id", "title", "variant_title", "sku"})
            line[key] = given.contains(key) && json::member(given, key).is_string()
                            ? json::member(given, key)
                            : Json(nullptr);
        const double unitPrice = demoQuotationNumber(json::member(given, "unit_price"));
        const double quantity = demoQuotationNumber(json::member(given, "quantity"));
        const qint64 lineGross = std::max(qint64(0), toCents(unitPrice * quantity));
        const qint64 discount =
            std::clamp(toCents(demoQuotationNumber(json::member(given, "discount_amount"))),
                       qint64(0), lineGross);
        const qint64 total = lineGross - discount;
        line["unit_price"] = unitPrice;
        line["quantity"] = quantity;
        line["discount_amount"] = centsToDouble(discount);
        line["tax_amount"] = centsToDouble(demoQuotationTax(total));
        line["line_total"] = centsToDouble(total);
        line["sold_by_weight"] = json::member(given, "sold_by_weight") == true;
        line["weight_unit"] = json::member(given, "weight_unit").is_string()
                                  ? json::member(given, "weight_unit")
                                  : Json(nullptr);
        line["note"] =
            json::member(given, "note").is_string() ? json::member(given, "note") : Json(nullptr);
        line["position"] = ++position;
        line["created_at"] =
            given.contains("created_at") ? json::member(given, "created_at") : Json(stamp);
        line["updated_at"] = stamp;
        gross += lineGross;
        lineDiscounts += discount;
        net += total;
        items.push_back(std::move(line));
    }
    const QString type = demoQuotationText(quotation, "discount_type");
    const double value = demoQuotationNumber(json::member(quotation, "discount_value"));
    qint64 orderDiscount = 0;
    if (type == u"percentage"_s)
        orderDiscount = toCents(centsToDouble(net) * std::clamp(value, 0.0, 100.0) / 100.0);
    else if (type == u"fixed"_s)
        orderDiscount = std::clamp(toCents(value), qint64(0), std::max(qint64(0), net));
    const qint64 taxable = net - orderDiscount;
    const qint64 tax = demoQuotationTax(taxable);
    quotation["items"] = std::move(items);
    quotation["subtotal"] = centsToDouble(gross);
    quotation["total_discount"] = centsToDouble(lineDiscounts + orderDiscount);
    quotation["total_tax"] = centsToDouble(tax);
    quotation["total"] = centsToDouble(taxable + tax);
}

Json made(Book &book, const Json &document)
{
    Json quotation = demoQuotationBlank();
    const int number = book.nextNumber++;
    quotation["id"] = "qt_" + std::to_string(number);
    quotation["quotation_number"] = "Q-" + std::to_string(number);
    quotation["status"] = "draft";
    for (const char *key : kDemoQuotationEditable) {
        if (document.contains(key))
            quotation[key] = json::member(document, key);
    }
    quotation["source_name"] = "pos";
    quotation["staff_id"] = kDemoQuotationStaffId;
    const QString now = nowText();
    quotation["created_at"] = now.toStdString();
    quotation["updated_at"] = now.toStdString();
    price(book, quotation);
    record(book, demoQuotationText(quotation, "id"), "created", u"Quotation created"_s);
    return quotation;
}

Json copied(Book &book, const Json &original)
{
    Json document = Json::object();
    for (const char *key : kDemoQuotationEditable)
        document[key] = json::member(original, key);
    Json lines = Json::array();
    for (Json line : document["items"]) {
        line.erase("id");
        line.erase("created_at");
        lines.push_back(std::move(line));
    }
    document["items"] = std::move(lines);
    document["issue_date"] = demoToday().toString(Qt::ISODate).toStdString();
    Json copy = made(book, document);
    record(book, demoQuotationText(copy, "id"), "duplicated",
           u"Copied from "_s + demoQuotationText(original, "quotation_number"));
    return copy;
}

void revised(Book &book, Json &quotation, const Json &document)
{
    for (const char *key : kDemoQuotationEditable)
        quotation[key] = json::member(document, key);
    if (!quotation["items"].is_array())
        quotation["items"] = Json::array();
    quotation["updated_at"] = nowText().toStdString();
    price(book, quotation);
    record(book, demoQuotationText(quotation, "id"), "updated", u"Quotation updated"_s);
}

void record(Book &book, const QString &id, const char *event, const QString &description)
{
    book.activity[id].push_back(Json{{"id", book.nextEvent++},
                                     {"event", event},
                                     {"description", description.toStdString()},
                                     {"user_name", kDemoQuotationStaffName},
                                     {"created_at", nowText().toStdString()}});
}

bool expiringSoon(const Json &quotation, const QDate &today)
{
    if (!demoQuotationIs(quotation, {"draft", "pending_approval", "approved", "sent", "viewed"}))
        return false;
    const QDate due = QDate::fromString(demoQuotationText(quotation, "valid_until"), Qt::ISODate);
    return due.isValid() && due >= today && due <= today.addDays(7);
}

bool deletable(const Json &quotation)
{
    return !demoQuotationIs(quotation, {"converted", "partially_converted"});
}

std::optional<QString> step(Book &book, Json &quotation, const QString &action, const Json &body)
{
    const QString id = demoQuotationText(quotation, "id");
    const QString status = demoQuotationText(quotation, "status");
    const std::string now = nowText().toStdString();
    auto move = [&](const char *next) {
        quotation["status"] = next;
        quotation["updated_at"] = now;
    };
    if (action == u"send"_s) {
        if (!demoQuotationIs(quotation, {"draft", "approved"}))
            return u"Only a draft or an approved quotation can be sent."_s;
        if (status == u"draft"_s && quotation["requires_approval"] == true)
            return u"This quotation must be approved before it is sent."_s;
        if (!quotation["public_url"].is_string())
            demoQuotationPublish(quotation);
        move("sent");
        quotation["sent_at"] = now;
        record(book, id, "sent", u"Sent to "_s + demoQuotationText(quotation, "customer_name"));
    } else if (action == u"resend"_s) {
        if (!demoQuotationIs(quotation, {"sent", "viewed"}))
            return u"Only a sent quotation can be sent again."_s;
        quotation["sent_at"] = now;
        record(book, id, "resent",
               u"Sent again to "_s + demoQuotationText(quotation, "customer_name"));
    } else if (action == u"accept"_s) {
        if (!demoQuotationIs(quotation, {"sent", "viewed", "approved"}))
            return u"Only a sent, viewed or approved quotation can be accepted."_s;
        move("accepted");
        quotation["accepted_at"] = now;
        record(book, id, "accepted", u"Marked as accepted"_s);
    } else if (action == u"decline"_s) {
        if (!demoQuotationIs(quotation, {"sent", "viewed", "approved", "accepted"}))
            return u"Only a sent, viewed, approved or accepted quotation can be "
                   u"declined."_s;
        move("declined");
        quotation["declined_at"] = now;
        const Json &reason = json::member(body, "reason");
        quotation["decline_reason"] =
            reason.is_string() && !reason.get<std::string>().empty() ? reason : Json(nullptr);
        record(book, id, "declined",
               reason.is_string() && !reason.get<std::string>().empty()
                   ? u"Declined: "_s + json::toQString(reason)
                   : u"Declined"_s);
    } else if (action == u"approve"_s || action == u"reject-approval"_s) {
        if (status != u"pending_approval"_s)
            return u"Only a quotation awaiting approval can be approved or rejected."_s;
        if (action == u"approve"_s) {
            move("approved");
            quotation["approved_by"] = kDemoQuotationStaffId;
            quotation["approved_at"] = now;
            record(book, id, "approved", u"Approved"_s);
        } else {
            move("draft");
            quotation["approval_notes"] = "Sent back for changes";
            record(book, id, "approval_rejected", u"Approval rejected"_s);
        }
    } else if (action == u"submit-for-approval"_s) {
        if (status != u"draft"_s)
            return u"Only a draft can be submitted for approval."_s;
        move("pending_approval");
        quotation["requires_approval"] = true;
        record(book, id, "submitted_for_approval", u"Submitted for approval"_s);
    } else if (action == u"regenerate-token"_s) {
        if (demoQuotationIs(quotation, {"cancelled", "converted"}))
            return u"The public link of a cancelled or converted quotation cannot be renewed."_s;
        demoQuotationPublish(quotation);
        quotation["updated_at"] = now;
        record(book, id, "link_regenerated", u"A new public link was made"_s);
    } else {
        return u"Unknown action."_s;
    }
    return std::nullopt;
}

std::optional<QString> conversionRefusal(const Json &quotation)
{
    if (!demoQuotationIs(quotation, {"accepted", "partially_converted"}))
        return u"Only an accepted quotation can be converted to an order."_s;
    return std::nullopt;
}

Json orderBody(const Json &quotation)
{
    const Json &done = json::member(quotation, "converted_line_item_ids");
    const auto converted = [&done](const Json &line) {
        return done.is_array() &&
               std::find(done.begin(), done.end(), json::member(line, "id")) != done.end();
    };
    Json lines = Json::array();
    qint64 net = 0;
    qint64 left = 0;
    qint64 lineDiscounts = 0;
    for (const Json &item : json::member(quotation, "items")) {
        const qint64 total = toCents(demoQuotationNumber(json::member(item, "line_total")));
        const qint64 discount = toCents(demoQuotationNumber(json::member(item, "discount_amount")));
        net += total;
        lineDiscounts += discount;
        if (converted(item))
            continue;
        left += total;
        Json line = Json::object();
        line["quantity"] = json::member(item, "quantity");
        const Json &variant = json::member(item, "variant_id");
        if (variant.is_string() && !variant.get<std::string>().empty())
            line["variant_id"] = variant;
        else
            line["is_custom"] = true;
        for (const char *key : {"product_id", "title", "variant_title", "sku"}) {
            if (json::member(item, key).is_string())
                line[key] = json::member(item, key);
        }
        line["price"] = demoQuotationNumber(json::member(item, "unit_price"));
        if (discount > 0)
            line["discount"] = centsToDouble(discount);
        if (json::member(item, "sold_by_weight") == true) {
            line["sold_by_weight"] = true;
            line["sold_by_unit"] = true;
            line["entered_quantity"] = json::member(item, "quantity");
            line["entered_unit_code"] = json::member(item, "weight_unit");
        }
        lines.push_back(std::move(line));
    }
    // The quotation's own discount, on the lines that are left in their share of the whole.
    const qint64 orderDiscount =
        toCents(demoQuotationNumber(json::member(quotation, "total_discount"))) - lineDiscounts;
    const qint64 share = net > 0 && orderDiscount > 0
                             ? toCents(centsToDouble(orderDiscount) * double(left) / double(net))
                             : 0;
    Json body = {{"line_items", std::move(lines)},
                 {"source_name", "quotation"},
                 {"financial_status", "pending"},
                 {"fulfilled", false}};
    for (const char *key : {"customer_id", "customer_name"}) {
        if (json::member(quotation, key).is_string())
            body[key] = json::member(quotation, key);
    }
    if (json::member(quotation, "customer_email").is_string())
        body["email"] = json::member(quotation, "customer_email");
    if (json::member(quotation, "customer_phone").is_string())
        body["phone"] = json::member(quotation, "customer_phone");
    if (share > 0)
        body["manual_discount"] = centsToDouble(share);
    body["note"] = "Quotation " + demoQuotationText(quotation, "quotation_number").toStdString();
    return body;
}

void convert(Book &book, Json &quotation, const Json &order)
{
    const std::string now = nowText().toStdString();
    quotation["status"] = "converted";
    quotation["is_partially_converted"] = false;
    quotation["converted_order_id"] = json::member(order, "id");
    quotation["converted_at"] = now;
    quotation["updated_at"] = now;
    Json ids = Json::array();
    for (const Json &line : quotation["items"])
        ids.push_back(json::member(line, "id"));
    quotation["converted_line_item_ids"] = std::move(ids);
    record(book, demoQuotationText(quotation, "id"), "converted",
           u"Converted to order "_s + json::toQString(json::member(order, "order_name")));
}

QByteArray pdf(const Json &quotation)
{
    auto clean = [](QString text) {
        return text.toLatin1().replace('\\', ' ').replace('(', ' ').replace(')', ' ');
    };
    const QByteArray title = "Quotation " + clean(demoQuotationText(quotation, "quotation_number"));
    const QByteArray customer = clean(demoQuotationText(quotation, "customer_name"));
    const QByteArray total =
        clean(formatMoneyCents(toCents(demoQuotationNumber(json::member(quotation, "total"))),
                               QString::fromLatin1(kDemoQuotationCurrency)));
    const QByteArray stream = "BT /F1 20 Tf 72 720 Td (" + title +
                              ") Tj ET\nBT /F1 12 Tf 72 690 Td (" + customer +
                              ") Tj ET\nBT /F1 12 Tf 72 670 Td (Total " + total + ") Tj ET";
    return demoOnePagePdf(stream, 595, 842);
}

} // namespace kelvra::test::demo_quotations
