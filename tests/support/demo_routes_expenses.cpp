// Demo routes of Kelvra Demo Mart's bills: sixty bills over every status, newest first and 25
// a page (by status, payment, dates and a search of number, vendor or reference), one bill
// with its lines and payments, and the workflow as the server runs it: submit (draft only),
// approve and reject (pending only; a rejection goes back to draft), void (with its reason,
// anything but void), delete (drafts only) and payments (approved or partly paid bills, at
// most the balance), each moving status, paid amount and balance. A payment or a new bill
// repeated under its Idempotency-Key answers the first result and records nothing new; a new
// bill with "submit" is pending approval at once, and a draft or pending bill takes the
// editor's changes. Vendors, categories
// and recurring schedules are listed, created, changed and removed. The expenses report reads
// these bills.
// The bills: 1 partly paid with a reversed payment, 1 void with a reason, 1 in EUR, overdue
// ones among the unpaid, two without a currency code (the store's).

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

// Quantity and unit amount as sent, to six decimals: 1.5 is 1500000; the total to the cent.
struct DemoExpenseLine {
    std::string description;
    qint64 quantityMicros = 1'000'000;
    qint64 unitMicros = 0;
    qint64 totalCents() const
    {
        const __int128 product = __int128(quantityMicros) * unitMicros;
        constexpr __int128 perCent = 10'000'000'000;
        return qint64((product + (product < 0 ? -perCent / 2 : perCent / 2)) / perCent);
    }
};

qint64 demoExpenseMicros(const Json &value, qint64 absent)
{
    return value.is_number() ? std::llround(value.get<double>() * 1e6) : absent;
}

struct DemoExpensePayment {
    int id = 0;
    qint64 cents = 0;
    std::string method;
    std::string paidOn;
    std::string reference;
    bool reversed = false;
};

struct DemoExpense {
    int number = 0;
    std::string status;
    QDate date;
    std::optional<QDate> due;
    // Empty: none.
    std::string vendorId;
    std::string vendorName;
    std::string categoryId;
    std::string categoryName;
    std::string currency; // empty: none sent
    std::string reference;
    std::string voidReason;
    std::vector<DemoExpenseLine> lines;
    std::vector<DemoExpensePayment> payments;

    QString id() const { return u"exp-%1"_s.arg(number); }
    qint64 totalCents() const
    {
        qint64 total = 0;
        for (const DemoExpenseLine &line : lines)
            total += line.totalCents();
        return total;
    }
    qint64 paidCents() const
    {
        qint64 paid = 0;
        for (const DemoExpensePayment &payment : payments)
            if (!payment.reversed)
                paid += payment.cents;
        return paid;
    }
    qint64 balanceCents() const { return std::max<qint64>(0, totalCents() - paidCents()); }
    std::string paymentStatus() const
    {
        if (paidCents() <= 0)
            return "unpaid";
        return balanceCents() == 0 ? "paid" : "partial";
    }
};

struct DemoExpenseBook {
    std::vector<DemoExpense> expenses;
    Json vendors = Json::array();
    Json categories = Json::array();
    Json recurring = Json::array();
    int nextPayment = 1;
    int nextNumber = 2000;
    int nextSetting = 100;
    QHash<QByteArray, FakeResponse> paymentsByKey;
    QHash<QByteArray, FakeResponse> createsByKey;

    DemoExpense *find(const QString &id)
    {
        for (DemoExpense &expense : expenses)
            if (expense.id() == id)
                return &expense;
        return nullptr;
    }
};

const char *const kDemoVendors[] = {"Male Fresh Produce", "Island Power Co.", "Atoll Logistics",
                                    "Reef Office Supplies", "Blue Lagoon Cleaning"};
const char *const kDemoCategories[] = {"Utilities", "Stock purchases", "Wages", "Rent",
                                       "Bank fees"};
const char *const kDemoCategoryTypes[] = {"operating", "cogs", "payroll", "operating", "financial"};

double demoExpenseAmount(qint64 cents)
{
    return static_cast<double>(cents) / 100.0;
}

Json demoExpenseVendor(int index)
{
    return {{"id", "ven-" + std::to_string(index + 1)},
            {"name", kDemoVendors[index]},
            {"display_name", index == 1 ? Json("Island Power") : Json(nullptr)},
            {"email", nullptr},
            {"phone", "+960 330 00" + std::to_string(10 + index)},
            {"is_active", index != 4}};
}

Json demoExpenseCategory(int index)
{
    return {{"id", "cat-" + std::to_string(index + 1)},
            {"name", kDemoCategories[index]},
            {"code", "C" + std::to_string(index + 1)},
            {"type", kDemoCategoryTypes[index]},
            {"sort_order", index},
            {"is_active", true}};
}

Json demoExpenseJson(const DemoExpense &expense, bool full)
{
    Json json = {
        {"id", expense.id().toStdString()},
        {"expense_number", "EXP-" + std::to_string(expense.number)},
        {"status", expense.status},
        {"payment_status", expense.paymentStatus()},
        {"expense_date", expense.date.toString(Qt::ISODate).toStdString()},
        {"due_date",
         expense.due ? Json(expense.due->toString(Qt::ISODate).toStdString()) : Json(nullptr)},
        {"vendor_id", expense.vendorId.empty() ? Json() : Json(expense.vendorId)},
        {"vendor", expense.vendorId.empty()
                       ? Json()
                       : Json{{"id", expense.vendorId}, {"name", expense.vendorName}}},
        {"category_id", expense.categoryId.empty() ? Json() : Json(expense.categoryId)},
        {"category", expense.categoryId.empty() ? Json() : Json{{"name", expense.categoryName}}},
        {"currency_code", expense.currency.empty() ? Json(nullptr) : Json(expense.currency)},
        {"subtotal", demoExpenseAmount(expense.totalCents())},
        {"tax_total", 0.0},
        {"total", demoExpenseAmount(expense.totalCents())},
        {"paid_amount", demoExpenseAmount(expense.paidCents())},
        {"balance_due", demoExpenseAmount(expense.balanceCents())},
        {"payment_method", nullptr},
        {"reference", expense.reference.empty() ? Json(nullptr) : Json(expense.reference)},
        {"notes", nullptr},
        {"creator", {{"name", "Aminath Shifa"}}},
        {"void_reason", expense.voidReason.empty() ? Json(nullptr) : Json(expense.voidReason)},
    };
    if (!full)
        return json;
    Json items = Json::array();
    int position = 0;
    for (const DemoExpenseLine &line : expense.lines) {
        items.push_back({{"id", expense.id().toStdString() + "-l" + std::to_string(position)},
                         {"description", line.description},
                         {"quantity", static_cast<double>(line.quantityMicros) / 1e6},
                         {"unit_amount", static_cast<double>(line.unitMicros) / 1e6},
                         {"tax_amount", 0.0},
                         {"line_total", demoExpenseAmount(line.totalCents())},
                         {"sort_order", position}});
        ++position;
    }
    json["items"] = std::move(items);
    Json payments = Json::array();
    for (const DemoExpensePayment &payment : expense.payments)
        payments.push_back(
            {{"id", "pay-" + std::to_string(payment.id)},
             {"amount", demoExpenseAmount(payment.cents)},
             {"payment_method", payment.method},
             {"paid_on", payment.paidOn},
             {"reference", payment.reference.empty() ? Json(nullptr) : Json(payment.reference)},
             {"reversed_at",
              payment.reversed ? Json(payment.paidOn + "T12:00:00Z") : Json(nullptr)}});
    json["payments"] = std::move(payments);
    return json;
}

// Sixty bills, one every day back from today, the statuses cycling so every page holds each.
DemoExpenseBook demoExpenseBook()
{
    DemoExpenseBook book;
    for (int i = 0; i < 5; ++i) {
        book.vendors.push_back(demoExpenseVendor(i));
        book.categories.push_back(demoExpenseCategory(i));
    }
    // Thirty-five more vendors, every seventh inactive.
    const char *const moreVendorNames[] = {
        "Alpha Traders",   "Alpine Foods",     "Altaf Hardware",  "Baa Printers",
        "Coral Bakery",    "Dhoni Freight",    "Eydhafushi Fish", "Faru Electric",
        "Gan Supplies",    "Hulhu Water",      "Ithaa Linen",     "Jazeera Paints",
        "Kaafu Ice",       "Laamu Timber",     "Maafushi Tours",  "Noonu Gas",
        "Ocean Fresh",     "Palm Stationers",  "Quay Movers",     "Raa Plumbing",
        "Sea Breeze Cafe", "Thaa Telecom",     "Ugoofaaru Oils",  "Vaavu Security",
        "Wave Internet",   "Xpress Couriers",  "Yellowfin Foods", "Zero Waste Co.",
        "Atoll Glass",     "Bodu Rice",        "Cyan Pharmacy",   "Dhiraagu Shop",
        "Embudu Spices",   "Fuvahmulah Fruit", "Gaafu Cement"};
    for (int i = 0; i < 35; ++i) {
        book.vendors.push_back(
            {{"id", "ven-" + std::to_string(i + 6)},
             {"name", moreVendorNames[i]},
             {"display_name", nullptr},
             {"email",
              i % 4 == 0 ? Json("accounts@vendor" + std::to_string(i + 6) + ".mv") : Json()},
             {"phone", i % 3 == 0 ? Json("+960 77" + std::to_string(10000 + i)) : Json()},
             {"is_active", i % 7 != 6}});
    }
    // Fifteen more categories over the six types, one inactive tax heading among them.
    const char *const moreTypes[] = {"operating", "cogs", "payroll", "tax", "financial", "other"};
    const char *const moreNames[] = {"Repairs",     "Freight in",  "Overtime",      "GST payable",
                                     "Card fees",   "Donations",   "Marketing",     "Packaging",
                                     "Staff meals", "Import duty", "Loan interest", "Sundries",
                                     "Cleaning",    "Spoilage",    "Training"};
    for (int i = 0; i < 15; ++i) {
        book.categories.push_back({{"id", "cat-" + std::to_string(i + 6)},
                                   {"name", moreNames[i]},
                                   {"code", i % 3 == 0 ? Json(std::to_string(6100 + i)) : Json()},
                                   {"type", moreTypes[i % 6]},
                                   {"sort_order", i + 5},
                                   {"is_active", i != 3}});
    }
    book.recurring.push_back({{"id", "rec-1"},
                              {"name", "Shop rent"},
                              {"amount", 15000.0},
                              {"currency_code", "MVR"},
                              {"frequency", "monthly"},
                              {"start_date", "2026-01-01"},
                              {"vendor_id", "ven-4"},
                              {"vendor", {{"name", kDemoVendors[3]}}},
                              {"category_id", "cat-4"},
                              {"is_active", true}});
    // Eleven more schedules over the frequencies, every fourth paused, one in euros.
    const char *const scheduleNames[] = {
        "Electricity",  "Water",      "Internet",     "Cleaning",      "Security",    "Insurance",
        "POS software", "Accounting", "Pest control", "Trade licence", "Cloud backup"};
    const char *const frequencies[] = {"monthly",   "monthly", "monthly", "weekly",
                                       "monthly",   "yearly",  "monthly", "quarterly",
                                       "quarterly", "yearly",  "daily"};
    const QDate scheduleDay = demoToday();
    for (int i = 0; i < 11; ++i) {
        Json schedule = {
            {"id", "rec-" + std::to_string(i + 2)},
            {"name", scheduleNames[i]},
            {"amount", 250.0 + 125.0 * i},
            {"currency_code", i == 6 ? "EUR" : "MVR"},
            {"frequency", frequencies[i]},
            {"start_date", scheduleDay.addMonths(-6 - i).toString(Qt::ISODate).toStdString()},
            {"next_run_at", scheduleDay.addDays(3 + i).toString(Qt::ISODate).toStdString()},
            {"is_active", i % 4 != 3}};
        if (i % 2 == 0) {
            schedule["vendor_id"] = "ven-" + std::to_string(i % 5 + 1);
            schedule["vendor"] = {{"name", kDemoVendors[i % 5]}};
        }
        book.recurring.push_back(std::move(schedule));
    }
    const char *const cycle[] = {"draft", "pending_approval", "approved",
                                 "paid",  "approved",         "pending_approval"};
    const QDate today = demoToday();
    for (int i = 0; i < 60; ++i) {
        DemoExpense expense;
        expense.number = 1060 - i;
        expense.status = cycle[i % 6];
        expense.date = today.addDays(-i);
        expense.vendorId = "ven-" + std::to_string(i % 5 + 1);
        expense.vendorName = kDemoVendors[i % 5];
        expense.categoryId = "cat-" + std::to_string(i % 5 + 1);
        expense.categoryName = kDemoCategories[i % 5];
        expense.currency = "MVR";
        expense.reference = "INV-" + std::to_string(5000 + i);
        expense.lines = {
            {"Goods and services", (1 + i % 3) * 1'000'000, (2500 + 1750 * (i % 7)) * 10'000},
            {"Delivery", 1000, 500}};
        if (i % 4 != 3)
            expense.due = expense.date.addDays(14);
        if (expense.status == "paid")
            expense.payments.push_back({book.nextPayment++, expense.totalCents(), "bank_transfer",
                                        expense.date.toString(Qt::ISODate).toStdString(),
                                        "TRX-" + std::to_string(i), false});
        book.expenses.push_back(std::move(expense));
    }
    // A partly paid bill with a reversed payment, 80.00 left to pay.
    DemoExpense &partial = book.expenses[4];
    partial.status = "partially_paid";
    partial.lines = {{"Cold room service", 1'000'000, 180'000'000}};
    partial.payments = {{book.nextPayment++, 5000, "cash",
                         partial.date.toString(Qt::ISODate).toStdString(), "", true},
                        {book.nextPayment++, 10000, "cheque",
                         partial.date.toString(Qt::ISODate).toStdString(), "CHQ-118", false}};
    DemoExpense &voided = book.expenses[8];
    voided.status = "void";
    voided.voidReason = "Duplicate bill";
    book.expenses[10].currency = "EUR";
    book.expenses[14].currency.clear();
    book.expenses[20].currency.clear();
    return book;
}

FakeResponse demoExpenseRefusal(int status, const char *message)
{
    return FakeResponse::json(status, {{"message", message}});
}

Json demoExpenseBody(const RecordedRequest &request)
{
    try {
        const Json body = request.json();
        return body.is_object() ? body : Json::object();
    } catch (...) {
        return Json::object();
    }
}

bool demoExpenseMatches(const DemoExpense &expense, const QString &search)
{
    const QString texts[] = {u"EXP-%1"_s.arg(expense.number),
                             QString::fromStdString(expense.vendorName),
                             QString::fromStdString(expense.reference)};
    for (const QString &text : texts)
        if (text.contains(search, Qt::CaseInsensitive))
            return true;
    return false;
}

int demoExpenseQueryNumber(const RecordedRequest &request, const QString &key, int fallback)
{
    bool ok = false;
    const int value = request.queryValue(key).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

FakeResponse demoExpenseList(DemoExpenseBook &book, const RecordedRequest &request)
{
    const QString status = request.queryValue(u"status"_s);
    const QString paymentStatus = request.queryValue(u"payment_status"_s);
    const QDate from = QDate::fromString(request.queryValue(u"from"_s), Qt::ISODate);
    const QDate to = QDate::fromString(request.queryValue(u"to"_s), Qt::ISODate);
    const QString search = request.queryValue(u"search"_s);
    std::vector<const DemoExpense *> matches;
    for (const DemoExpense &expense : book.expenses) {
        if (!status.isEmpty() && QString::fromStdString(expense.status) != status)
            continue;
        if (!paymentStatus.isEmpty() &&
            QString::fromStdString(expense.paymentStatus()) != paymentStatus)
            continue;
        if ((from.isValid() && expense.date < from) || (to.isValid() && expense.date > to))
            continue;
        if (!search.isEmpty() && !demoExpenseMatches(expense, search))
            continue;
        matches.push_back(&expense);
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const DemoExpense *a, const DemoExpense *b) { return a->date > b->date; });
    const int perPage = demoExpenseQueryNumber(request, u"per_page"_s, 25);
    const int page = demoExpenseQueryNumber(request, u"page"_s, 1);
    const int total = static_cast<int>(matches.size());
    const int lastPage = std::max(1, (total + perPage - 1) / perPage);
    Json data = Json::array();
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
        data.push_back(demoExpenseJson(*matches[i], false));
    return FakeResponse::json(200, {{"data", std::move(data)},
                                    {"meta",
                                     {{"current_page", page},
                                      {"last_page", lastPage},
                                      {"per_page", perPage},
                                      {"total", total}}}});
}

// The editor's body on a bill: vendor and category by their ids, currency, days, reference and
// lines (to six decimals); what the body leaves out is cleared, as the server does.
void demoExpenseApply(const DemoExpenseBook &book, DemoExpense &expense, const Json &body)
{
    // A vendor or category by its id in the book; none when the body names none.
    const auto named = [&body](const char *key, const Json &records, std::string &id,
                               std::string &name) {
        id = json::toQString(json::member(body, key)).toStdString();
        name.clear();
        for (const Json &record : records) {
            if (json::toQString(json::member(record, "id")).toStdString() == id)
                name = json::toQString(json::member(record, "name")).toStdString();
        }
        if (name.empty())
            id.clear();
    };
    named("vendor_id", book.vendors, expense.vendorId, expense.vendorName);
    named("category_id", book.categories, expense.categoryId, expense.categoryName);
    const QString currency = json::toQString(json::member(body, "currency_code"));
    if (!currency.isEmpty())
        expense.currency = currency.toStdString();
    const QDate date =
        QDate::fromString(json::toQString(json::member(body, "expense_date")), Qt::ISODate);
    expense.date = date.isValid() ? date : demoToday();
    const QDate due =
        QDate::fromString(json::toQString(json::member(body, "due_date")), Qt::ISODate);
    expense.due = due.isValid() ? std::optional(due) : std::nullopt;
    expense.reference = json::toQString(json::member(body, "reference")).toStdString();
    expense.lines.clear();
    for (const Json &item : json::member(body, "items")) {
        const Json &quantity = json::member(item, "quantity");
        const Json &unit = json::member(item, "unit_amount");
        expense.lines.push_back({json::toQString(json::member(item, "description")).toStdString(),
                                 demoExpenseMicros(quantity, 1'000'000),
                                 demoExpenseMicros(unit, 0)});
    }
}

FakeResponse demoExpenseAnswer(const DemoExpense &expense)
{
    return FakeResponse::json(200, {{"data", demoExpenseJson(expense, true)}});
}

// Moves a bill from one status to the next, refusing it from any other.
template<typename F>
void onDemoExpenseStep(FakeBackend &retail, std::shared_ptr<DemoExpenseBook> book, const char *step,
                       F move)
{
    retail.on("POST", u"/api/v1/expenses/:id/"_s + QString::fromLatin1(step),
              [book, move](const RecordedRequest &request, const RouteParams &params) {
                  DemoExpense *expense = book->find(params.value(u"id"_s));
                  if (!expense)
                      return demoExpenseRefusal(404, "Expense not found.");
                  if (std::optional<FakeResponse> refusal = move(*expense, request))
                      return *refusal;
                  return demoExpenseAnswer(*expense);
              });
}

FakeResponse demoExpensePayment(DemoExpenseBook &book, const RecordedRequest &request,
                                const QString &id)
{
    DemoExpense *expense = book.find(id);
    if (!expense)
        return demoExpenseRefusal(404, "Expense not found.");
    if (expense->status != "approved" && expense->status != "partially_paid")
        return demoExpenseRefusal(422, "Only approved expenses can be paid.");
    const Json body = demoExpenseBody(request);
    const Json &amount = json::member(body, "amount");
    if (!amount.is_number() || amount.get<double>() <= 0)
        return demoExpenseRefusal(422, "The amount must be greater than zero.");
    const qint64 cents = std::llround(amount.get<double>() * 100.0);
    if (cents > expense->balanceCents())
        return demoExpenseRefusal(422, "The amount exceeds the balance due.");
    const std::string paidOn = json::toQString(json::member(body, "paid_on")).toStdString();
    if (QDate::fromString(QString::fromStdString(paidOn), Qt::ISODate).isNull())
        return demoExpenseRefusal(422, "The paid on field must be a date.");
    expense->payments.push_back(
        {book.nextPayment++, cents,
         json::toQString(json::member(body, "payment_method")).toStdString(), paidOn,
         json::toQString(json::member(body, "reference")).toStdString(), false});
    expense->status = expense->balanceCents() == 0 ? "paid" : "partially_paid";
    return demoExpenseAnswer(*expense);
}

// Lists, creates, changes and removes one kind of setting record ("ven-", "cat-", "rec-").
void onDemoExpenseSettings(FakeBackend &retail, std::shared_ptr<DemoExpenseBook> book,
                           const QString &path, Json DemoExpenseBook::*list, const char *prefix)
{
    retail.on("GET", path, [book, list](const RecordedRequest &request, const RouteParams &) {
        const bool activeOnly = request.queryValue(u"active_only"_s) == u"1"_s;
        const QString search = request.queryValue(u"search"_s);
        const QString type = request.queryValue(u"type"_s);
        Json data = Json::array();
        for (const Json &record : (*book).*list) {
            if (activeOnly && !json::member(record, "is_active").get<bool>())
                continue;
            if (!type.isEmpty() && json::toQString(json::member(record, "type")) != type)
                continue;
            if (!search.isEmpty() && !json::toQString(json::member(record, "name"))
                                          .contains(search, Qt::CaseInsensitive))
                continue;
            data.push_back(record);
        }
        const int total = static_cast<int>(data.size());
        return FakeResponse::json(
            200, {{"data", std::move(data)},
                  {"meta",
                   {{"current_page", 1}, {"last_page", 1}, {"per_page", 200}, {"total", total}}}});
    });
    retail.on("POST", path,
              [book, list, prefix, path](const RecordedRequest &request, const RouteParams &) {
                  // A create repeated under its key answers the first record and makes none.
                  const QByteArray key = request.header("idempotency-key");
                  const QByteArray keyed = path.toUtf8() + ' ' + key;
                  if (!key.isEmpty() && book->createsByKey.contains(keyed))
                      return book->createsByKey.value(keyed);
                  Json record = demoExpenseBody(request);
                  if (json::toQString(json::member(record, "name")).trimmed().isEmpty())
                      return demoExpenseRefusal(422, "The name field is required.");
                  record["id"] = prefix + std::to_string(book->nextSetting++);
                  if (!record.contains("is_active"))
                      record["is_active"] = true;
                  ((*book).*list).push_back(record);
                  const FakeResponse answer = FakeResponse::json(201, {{"data", record}});
                  if (!key.isEmpty())
                      book->createsByKey.insert(keyed, answer);
                  return answer;
              });
    retail.on("PUT", path + u"/:id"_s,
              [book, list](const RecordedRequest &request, const RouteParams &params) {
                  for (Json &record : (*book).*list) {
                      if (json::toQString(json::member(record, "id")) != params.value(u"id"_s))
                          continue;
                      // Held here: the loop walks it.
                      const Json body = demoExpenseBody(request);
                      for (const auto &[key, value] : body.items())
                          if (key != "id")
                              record[key] = value;
                      return FakeResponse::json(200, {{"data", record}});
                  }
                  return demoExpenseRefusal(404, "Not found.");
              });
    retail.on("DELETE", path + u"/:id"_s,
              [book, list](const RecordedRequest &, const RouteParams &params) {
                  Json &records = (*book).*list;
                  for (auto it = records.begin(); it != records.end(); ++it) {
                      if (json::toQString(json::member(*it, "id")) == params.value(u"id"_s)) {
                          records.erase(it);
                          return FakeResponse::empty(204);
                      }
                  }
                  return demoExpenseRefusal(404, "Not found.");
              });
}

// The expenses report of a period at Demo Mart over its bills (another store keeps none): the
// bills dated in the period, narrowed by status ("voided" or "void") and payment status. A
// voided bill counts in the voided figures and its status row only; every other figure and
// breakdown adds up to the total. Payments are those paid in the period, by method.
Json demoExpensesReportOf(const DemoExpenseBook &book, const RecordedRequest &request)
{
    const QDate from = QDate::fromString(request.queryValue(u"from"_s), Qt::ISODate);
    const QDate to = QDate::fromString(request.queryValue(u"to"_s), Qt::ISODate);
    QString status = request.queryValue(u"status"_s);
    if (status == u"voided"_s)
        status = u"void"_s;
    const QString payment = request.queryValue(u"payment_status"_s);
    const std::optional<Json> store = demoRetailStoreOf(request);
    const bool mart =
        store && json::toQString(json::member(*store, "id")) == QLatin1String(demo::kMartId);
    std::vector<const DemoExpense *> kept;
    for (const DemoExpense &expense : book.expenses) {
        if (!mart || !from.isValid() || !to.isValid() || expense.date < from || expense.date > to)
            continue;
        if (!status.isEmpty() && QString::fromStdString(expense.status) != status)
            continue;
        if (!payment.isEmpty() && QString::fromStdString(expense.paymentStatus()) != payment)
            continue;
        kept.push_back(&expense);
    }
    const auto isVoid = [](const DemoExpense &expense) { return expense.status == "void"; };
    qint64 total = 0;
    qint64 paid = 0;
    qint64 voided = 0;
    int counted = 0;
    int voidedCount = 0;
    std::map<QDate, qint64> byDay;
    for (const DemoExpense *expense : kept) {
        if (isVoid(*expense)) {
            voided += expense->totalCents();
            ++voidedCount;
            continue;
        }
        total += expense->totalCents();
        paid += expense->paidCents();
        byDay[expense->date] += expense->totalCents();
        ++counted;
    }
    Json series = Json::array();
    for (const auto &[day, cents] : byDay)
        series.push_back({{"date", day.toString(Qt::ISODate).toStdString()},
                          {"total", demoExpenseAmount(cents)}});
    // Rows in the order their first bill comes, newest first as the book keeps them.
    const auto grouped = [&](const char *key,
                             const std::function<std::string(const DemoExpense &)> &of,
                             bool withVoided, bool withPaid, bool withShare) {
        std::vector<std::string> order;
        std::map<std::string, std::tuple<int, qint64, qint64>> sums;
        for (const DemoExpense *expense : kept) {
            if (isVoid(*expense) && !withVoided)
                continue;
            const std::string name = of(*expense);
            if (!sums.count(name))
                order.push_back(name);
            auto &[count, cents, paidCents] = sums[name];
            ++count;
            cents += expense->totalCents();
            paidCents += expense->paidCents();
        }
        Json rows = Json::array();
        for (const std::string &name : order) {
            const auto &[count, cents, paidCents] = sums[name];
            Json row{{key, name}, {"count", count}, {"total", demoExpenseAmount(cents)}};
            if (withPaid) {
                row["paid"] = demoExpenseAmount(paidCents);
                row["outstanding"] = demoExpenseAmount(cents - paidCents);
            }
            if (withShare)
                row["share_pct"] = total ? double(cents * 10000 / total) / 100.0 : 0.0;
            rows.push_back(std::move(row));
        }
        return rows;
    };
    std::map<std::string, std::pair<int, qint64>> methods;
    int payments = 0;
    for (const DemoExpense *expense : kept) {
        if (isVoid(*expense))
            continue;
        for (const DemoExpensePayment &made : expense->payments) {
            const QDate day = QDate::fromString(QString::fromStdString(made.paidOn), Qt::ISODate);
            if (made.reversed || day < from || day > to)
                continue;
            auto &[count, cents] = methods[made.method];
            ++count;
            cents += made.cents;
            ++payments;
        }
    }
    Json byMethod = Json::array();
    for (const auto &[method, figures] : methods)
        byMethod.push_back({{"method", method},
                            {"count", figures.first},
                            {"total", demoExpenseAmount(figures.second)}});
    return Json{
        {"data",
         {{"totals",
           {{"total", demoExpenseAmount(total)},
            {"paid", demoExpenseAmount(paid)},
            {"outstanding", demoExpenseAmount(total - paid)},
            {"avg_expense", counted ? demoExpenseAmount(total / counted) : 0.0},
            {"voided_amount", demoExpenseAmount(voided)},
            {"count", counted},
            {"voided_count", voidedCount}}},
          {"series", std::move(series)},
          {"by_category", grouped(
                              "name",
                              [](const DemoExpense &expense) {
                                  return expense.categoryName.empty() ? std::string("Uncategorised")
                                                                      : expense.categoryName;
                              },
                              false, true, true)},
          {"by_vendor", grouped(
                            "name",
                            [](const DemoExpense &expense) {
                                return expense.vendorName.empty() ? std::string("No vendor")
                                                                  : expense.vendorName;
                            },
                            false, true, false)},
          {"by_status", grouped(
                            "status",
                            [](const DemoExpense &expense) {
                                return expense.status == "void" ? std::string("voided")
                                                                : expense.status;
                            },
                            true, false, false)},
          {"by_payment_status",
           grouped(
               "payment_status", [](const DemoExpense &expense) { return expense.paymentStatus(); },
               false, false, false)},
          {"payments_in_period", {{"count", payments}, {"by_method", std::move(byMethod)}}}}}};
}

} // namespace

DemoExpensesReport registerDemoExpenseRoutes(FakeBackend &retail)
{
    auto book = std::make_shared<DemoExpenseBook>(demoExpenseBook());
    retail.on("GET", u"/api/v1/expenses"_s,
              [book](const RecordedRequest &request, const RouteParams &) {
                  return demoExpenseList(*book, request);
              });
    retail.on("GET", u"/api/v1/expenses/:id"_s,
              [book](const RecordedRequest &, const RouteParams &params) {
                  const DemoExpense *expense = book->find(params.value(u"id"_s));
                  return expense ? demoExpenseAnswer(*expense)
                                 : demoExpenseRefusal(404, "Expense not found.");
              });
    retail.on("POST", u"/api/v1/expenses"_s,
              [book](const RecordedRequest &request, const RouteParams &) {
                  // A create repeated under its key answers the first bill and makes none.
                  const QByteArray key = request.header("idempotency-key");
                  if (!key.isEmpty() && book->createsByKey.contains(key))
                      return book->createsByKey.value(key);
                  const Json body = demoExpenseBody(request);
                  DemoExpense expense;
                  expense.number = book->nextNumber++;
                  expense.status =
                      json::member(body, "submit") == Json(true) ? "pending_approval" : "draft";
                  expense.currency = "MVR";
                  demoExpenseApply(*book, expense, body);
                  book->expenses.insert(book->expenses.begin(), expense);
                  const FakeResponse answer =
                      FakeResponse::json(201, {{"data", demoExpenseJson(expense, true)}});
                  if (!key.isEmpty())
                      book->createsByKey.insert(key, answer);
                  return answer;
              });
    retail.on("PUT", u"/api/v1/expenses/:id"_s,
              [book](const RecordedRequest &request, const RouteParams &params) {
                  DemoExpense *expense = book->find(params.value(u"id"_s));
                  if (!expense)
                      return demoExpenseRefusal(404, "Expense not found.");
                  if (expense->status != "draft" && expense->status != "pending_approval")
                      return demoExpenseRefusal(422, "Only drafts and pending bills can change.");
                  demoExpenseApply(*book, *expense, demoExpenseBody(request));
                  return demoExpenseAnswer(*expense);
              });
    retail.on("DELETE", u"/api/v1/expenses/:id"_s,
              [book](const RecordedRequest &, const RouteParams &params) {
                  auto &expenses = book->expenses;
                  for (auto it = expenses.begin(); it != expenses.end(); ++it) {
                      if (it->id() != params.value(u"id"_s))
                          continue;
                      if (it->status != "draft")
                          return demoExpenseRefusal(422, "Only drafts can be deleted.");
                      expenses.erase(it);
                      return FakeResponse::empty(204);
                  }
                  return demoExpenseRefusal(404, "Expense not found.");
              });
    onDemoExpenseStep(
        retail, book, "submit",
        [](DemoExpense &expense, const RecordedRequest &) -> std::optional<FakeResponse> {
            if (expense.status != "draft")
                return demoExpenseRefusal(422, "Only drafts can be submitted.");
            expense.status = "pending_approval";
            return std::nullopt;
        });
    onDemoExpenseStep(
        retail, book, "approve",
        [](DemoExpense &expense, const RecordedRequest &) -> std::optional<FakeResponse> {
            if (expense.status != "pending_approval")
                return demoExpenseRefusal(422, "The expense is not pending approval.");
            expense.status = "approved";
            return std::nullopt;
        });
    onDemoExpenseStep(
        retail, book, "reject",
        [](DemoExpense &expense, const RecordedRequest &) -> std::optional<FakeResponse> {
            if (expense.status != "pending_approval")
                return demoExpenseRefusal(422, "The expense is not pending approval.");
            expense.status = "draft";
            return std::nullopt;
        });
    onDemoExpenseStep(
        retail, book, "void",
        [](DemoExpense &expense, const RecordedRequest &request) -> std::optional<FakeResponse> {
            if (expense.status == "void")
                return demoExpenseRefusal(422, "The expense is already void.");
            expense.status = "void";
            expense.voidReason =
                json::toQString(json::member(demoExpenseBody(request), "reason")).toStdString();
            return std::nullopt;
        });
    retail.on("POST", u"/api/v1/expenses/:id/payments"_s,
              [book](const RecordedRequest &request, const RouteParams &params) {
                  const QByteArray key = request.header("idempotency-key");
                  if (!key.isEmpty() && book->paymentsByKey.contains(key))
                      return book->paymentsByKey.value(key);
                  FakeResponse answer = demoExpensePayment(*book, request, params.value(u"id"_s));
                  if (!key.isEmpty() && answer.status < 300)
                      book->paymentsByKey.insert(key, answer);
                  return answer;
              });
    retail.on("GET", u"/api/v1/expenses/:id/payments"_s,
              [book](const RecordedRequest &, const RouteParams &params) {
                  const DemoExpense *expense = book->find(params.value(u"id"_s));
                  if (!expense)
                      return demoExpenseRefusal(404, "Expense not found.");
                  return FakeResponse::json(
                      200, {{"data", json::member(demoExpenseJson(*expense, true), "payments")}});
              });
    onDemoExpenseSettings(retail, book, u"/api/v1/vendors"_s, &DemoExpenseBook::vendors, "ven-");
    onDemoExpenseSettings(retail, book, u"/api/v1/expense-categories"_s,
                          &DemoExpenseBook::categories, "cat-");
    onDemoExpenseSettings(retail, book, u"/api/v1/recurring-expenses"_s,
                          &DemoExpenseBook::recurring, "rec-");
    return [book](const RecordedRequest &request) { return demoExpensesReportOf(*book, request); };
}

} // namespace kelvra::test
