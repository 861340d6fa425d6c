#include "support/demo_routes.h"
#include "support/demo_clock.h"

#include "foundation/utils/json.h"
#include "support/fake_backend.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvra::test {

namespace {

// ---- fixtures ------------------------------------------------------------------------------

struct Account {
    const char *id;
    const char *email;
    const char *firstName;
    const char *lastName;
    bool secondFactor;
    bool registered = false;     // made through the registration route, not a fixture
    const char *phone = nullptr; // a fixture's full number, when it signs in by phone

    QString name() const
    {
        return QString::fromUtf8(firstName) + QLatin1Char(' ') + QString::fromUtf8(lastName);
    }
};

const std::vector<Account> &accounts()
{
    static const std::vector<Account> list{
        {"1001", demo::kEmail, "Aisha", "Rasheed", false},
        {"1002", demo::kMfaEmail, "Ibrahim", "Naseem", true},
        // No e-mail address: signs in by phone and is asked to add one.
        {"1003", "", "Hawwa", "Saeed", false, false, demo::kPhoneOnlyNumber},
    };
    return list;
}

struct RetailStore {
    const char *id;
    const char *name;
    const char *slug;
    const char *role; // the accounts' role in it
    const char *street;
};

const std::vector<RetailStore> &retailStores()
{
    static const std::vector<RetailStore> list{
        {demo::kMartId, "Kelvra Demo Mart", demo::kMartSlug, "owner", "Majeedhee Magu 12"},
        {demo::kOutletId, "Kelvra Demo Outlet", demo::kOutletSlug, "admin", "Chandhanee Magu 4"},
    };
    return list;
}

// ---- accounts and stores made while the backend runs ---------------------------------------
// One book for the three services, as one account signs in on all of them; it starts empty
// whenever the authentication routes are registered. Entries never move or change their
// texts, so the fixture views into them stay valid; the mutable parts are read under the lock.

struct CreatedRetailStore {
    std::string id;
    std::string name;
    std::string slug;
    RetailStore view{};
};

struct RegisteredAccount {
    std::string id;
    std::string email;
    std::string firstName;
    std::string lastName;
    std::string password;
    std::string phone; // "+" dial code and national number; empty without one
    bool emailVerified = false;
    bool phoneVerified = false;
    Account view{};
};

struct AccountBook {
    QMutex mutex;
    std::deque<RegisteredAccount> accounts;
    std::deque<CreatedRetailStore> stores;
    // What each account (a fixture or a registered one) created, by account id.
    std::map<std::string, std::vector<const CreatedRetailStore *>> storesByAccount;
    std::map<std::string, std::vector<Json>> restaurantsByAccount;
    // The first answer of each create, by its "Idempotency-Key".
    std::map<std::string, Json> storeCreates;
    std::map<std::string, Json> restaurantCreates;
    int nextRestaurant = 1;
    // Passwords set by a reset, by account id; they hold until the backend restarts.
    std::map<std::string, std::string> resetPasswords;
    // Reset tokens handed out and not yet used, to the account id they reset.
    std::map<std::string, std::string> resetTokens;
    // The address each account asked to change to, and those it confirmed (its own from then
    // on), by account id, in lower case.
    std::map<std::string, std::string> addressRequests;
    std::map<std::string, std::string> addresses;
    int nextResetToken = 1;
};

AccountBook &accountBook()
{
    static AccountBook book;
    return book;
}

void resetAccountBook()
{
    AccountBook &book = accountBook();
    QMutexLocker lock(&book.mutex);
    book.accounts.clear();
    book.stores.clear();
    book.storesByAccount.clear();
    book.restaurantsByAccount.clear();
    book.storeCreates.clear();
    book.restaurantCreates.clear();
    book.nextRestaurant = 1;
    book.resetPasswords.clear();
    book.resetTokens.clear();
    book.nextResetToken = 1;
    book.addressRequests.clear();
    book.addresses.clear();
}

// Under the book's lock.
RegisteredAccount *registeredAccountLocked(const QString &id)
{
    for (RegisteredAccount &account : accountBook().accounts) {
        if (id == QString::fromStdString(account.id))
            return &account;
    }
    return nullptr;
}

// The account's e-mail address: the one it confirmed last, else its own; empty for none.
// Under the book's lock.
QString accountAddressLocked(const Account &account)
{
    const auto changed = accountBook().addresses.find(account.id);
    if (changed != accountBook().addresses.end())
        return QString::fromStdString(changed->second);
    return QString::fromUtf8(account.email);
}

QString accountAddress(const Account &account)
{
    QMutexLocker lock(&accountBook().mutex);
    return accountAddressLocked(account);
}

const RetailStore *createdRetailStore(const QString &id, const QString &slug)
{
    AccountBook &book = accountBook();
    QMutexLocker lock(&book.mutex);
    for (const CreatedRetailStore &store : book.stores) {
        if ((!id.isEmpty() && id == QString::fromStdString(store.id)) ||
            (!slug.isEmpty() && slug == QString::fromStdString(store.slug)))
            return &store.view;
    }
    return nullptr;
}

struct StaffMember {
    const char *id;
    const char *firstName;
    const char *lastName;
    const char *email;
    const char *role;
    const char *pin;

    QString name() const
    {
        return QString::fromUtf8(firstName) + QLatin1Char(' ') + QString::fromUtf8(lastName);
    }
};

// Retail staff work at both retail stores.
const std::vector<StaffMember> &retailStaff()
{
    static const std::vector<StaffMember> list{
        {"501", "Mariyam", "Shareef", "mariyam@kelvra.test", "manager", demo::kRetailManagerPin},
        {"502", "Ali", "Hameed", "ali@kelvra.test", "cashier", demo::kRetailCashierPin},
    };
    return list;
}

// Restaurant staff ids are UUIDs (demo::bistroStaffId): the till names a server to the
// restaurant backend only by a UUID.
const std::vector<StaffMember> &restaurantStaff()
{
    static const std::vector<StaffMember> list{
        {"b1575aff-0000-4000-8000-000000000601", "Fathimath", "Zahir", "fathimath@kelvra.test",
         "manager", demo::kRestaurantManagerPin},
        {"b1575aff-0000-4000-8000-000000000602", "Ahmed", "Rizwan", "ahmed@kelvra.test", "server",
         demo::kRestaurantServerPin},
    };
    return list;
}

// Bistro staff without a PIN: listed with the staff (the floor offers the active servers) but
// unable to sign in at the till.
struct RestaurantColleague {
    int number; // of demo::bistroStaffId
    const char *firstName;
    const char *lastName;
    const char *email;
    const char *role;
    const char *status;
};

const std::vector<RestaurantColleague> &restaurantColleagues()
{
    static const std::vector<RestaurantColleague> list{
        {603, "Aminath", "Leena", "aminath@kelvra.test", "server", "active"},
        {604, "Hassan", "Nizam", "hassan@kelvra.test", "cook", "active"},
        {605, "Ismail", "Faisal", "ismail@kelvra.test", "server", "inactive"},
    };
    return list;
}

const char *const kBistroName = "Kelvra Demo Bistro";
const char *const kBistroSlug = "demo-bistro";
const char *const kCurrency = "MVR";
const char *const kTimezone = "Indian/Maldives";
const char *const kSince = "2026-01-05T09:00:00Z";

Json texts(std::initializer_list<const char *> values)
{
    Json out = Json::array();
    for (const char *value : values)
        out.push_back(value);
    return out;
}

Json ownerAbilities()
{
    return texts({"orders:create",          "orders:write",         "orders:refund",
                  "orders:fulfill",         "customers:create",     "customers:write",
                  "customers:credit_limit", "products:write",       "products:delete",
                  "inventory:read",         "inventory:write",      "reports:read",
                  "settings:write",         "staff:write",          "tax:write",
                  "pos:discount",           "pos:price_override",   "loyalty:redeem",
                  "loyalty:write",          "expenses:write",       "expenses:approve",
                  "quotations:write",       "sessions:force_close", "redirects:write",
                  "currency:write",         "shipping:write"});
}

Json staffAbilities(const StaffMember &member)
{
    if (QLatin1String(member.role) == QLatin1String("manager")) {
        // The books of Finance are the manager's to keep, as the demo's roads take them.
        return texts({"orders:create",
                      "orders:write",
                      "orders:refund",
                      "customers:create",
                      "customers:write",
                      "products:write",
                      "products:delete",
                      "inventory:read",
                      "inventory:write",
                      "reports:read",
                      "pos:discount",
                      "pos:price_override",
                      "loyalty:redeem",
                      "quotations:write",
                      "sessions:force_close",
                      "expenses:write",
                      "expenses:approve",
                      "expenses:pay",
                      "expenses:void",
                      "vendors:read",
                      "vendors:write",
                      "expense_categories:read",
                      "expense_categories:write"});
    }
    return texts({"orders:create", "customers:create", "inventory:read", "loyalty:redeem"});
}

const Account *accountById(const QString &id)
{
    for (const Account &account : accounts()) {
        if (id == QLatin1String(account.id))
            return &account;
    }
    QMutexLocker lock(&accountBook().mutex);
    const RegisteredAccount *registered = registeredAccountLocked(id);
    return registered ? &registered->view : nullptr;
}

const RetailStore *retailStoreById(const QString &id)
{
    for (const RetailStore &store : retailStores()) {
        if (id == QLatin1String(store.id))
            return &store;
    }
    return id.isEmpty() ? nullptr : createdRetailStore(id, QString());
}

const RetailStore *retailStoreBySlug(const QString &slug)
{
    for (const RetailStore &store : retailStores()) {
        if (slug == QLatin1String(store.slug))
            return &store;
    }
    return slug.isEmpty() ? nullptr : createdRetailStore(QString(), slug);
}

const StaffMember *staffById(const std::vector<StaffMember> &staff, const QString &id)
{
    for (const StaffMember &member : staff) {
        if (id == QLatin1String(member.id))
            return &member;
    }
    return nullptr;
}

const StaffMember *staffByPin(const std::vector<StaffMember> &staff, const QString &pin)
{
    for (const StaffMember &member : staff) {
        if (pin == QLatin1String(member.pin))
            return &member;
    }
    return nullptr;
}

std::string text(const QString &value)
{
    return value.toStdString();
}

QString isoAgo(qint64 seconds)
{
    return demoNowUtc().addSecs(-seconds).toString(Qt::ISODate);
}

// ---- records in the shapes the readers take ------------------------------------------------

// A registered account's phone, "+" dial code and number; none for the fixtures.
std::optional<std::string> phoneOf(const Account &account)
{
    if (account.phone)
        return std::string(account.phone);
    if (!account.registered)
        return std::nullopt;
    QMutexLocker lock(&accountBook().mutex);
    const RegisteredAccount *registered = registeredAccountLocked(QString::fromUtf8(account.id));
    if (!registered || registered->phone.empty())
        return std::nullopt;
    return registered->phone;
}

Json optionalJson(const std::optional<std::string> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

// An account without an address answers null, as the service does.
Json emailOf(const Account &account)
{
    const QString address = accountAddress(account);
    return address.isEmpty() ? Json(nullptr) : Json(address.toStdString());
}

Json authUserJson(const Account &account)
{
    return Json{{"id", account.id},
                {"email", emailOf(account)},
                {"phone_number", optionalJson(phoneOf(account))},
                {"first_name", account.firstName},
                {"last_name", account.lastName},
                {"avatar_url", nullptr}};
}

Json retailUserJson(const Account &account)
{
    return Json{{"id", account.id},
                {"name", text(account.name())},
                {"email", emailOf(account)},
                {"phone", account.phone ? Json(account.phone) : Json(nullptr)},
                {"avatar_url", nullptr},
                {"role", "owner"},
                {"email_verified_at", kSince},
                {"created_at", kSince},
                {"updated_at", kSince}};
}

Json staffUserJson(const StaffMember &member)
{
    return Json{{"id", member.id},      {"name", text(member.name())}, {"email", member.email},
                {"phone", nullptr},     {"avatar_url", nullptr},       {"role", member.role},
                {"created_at", kSince}, {"updated_at", kSince}};
}

QString domainOf(const char *slug)
{
    return QString::fromUtf8(slug) + QStringLiteral(".kelvrapos.store");
}

Json platformStoreJson(const RetailStore &store, const Account &account)
{
    return Json{{"id", store.id},
                {"name", store.name},
                {"slug", store.slug},
                {"domain", text(domainOf(store.slug))},
                {"storefront_url", text(QStringLiteral("https://") + domainOf(store.slug))},
                {"industry", "retail"},
                {"store_type", "retail"},
                {"description", "A demo store of the fake backend."},
                {"email", text(QString::fromUtf8(store.slug) + QStringLiteral("@kelvra.test"))},
                {"phone", "+9603001234"},
                {"currency", kCurrency},
                {"currency_symbol", kCurrency},
                {"timezone", kTimezone},
                {"country", "MV"},
                {"logo_url", nullptr},
                {"favicon_url", nullptr},
                {"status", "active"},
                {"created_at", kSince},
                {"updated_at", kSince},
                {"pivot",
                 {{"user_id", account.id},
                  {"store_id", store.id},
                  {"role", store.role},
                  {"created_at", kSince}}}};
}

Json storeJson(const RetailStore &store)
{
    return Json{{"id", store.id},
                {"name", store.name},
                {"slug", store.slug},
                {"domain", text(domainOf(store.slug))},
                {"storefront_url", text(QStringLiteral("https://") + domainOf(store.slug))},
                {"email", text(QString::fromUtf8(store.slug) + QStringLiteral("@kelvra.test"))},
                {"phone", "+9603001234"},
                {"currency", kCurrency},
                {"currency_symbol", kCurrency},
                {"country_code", "MV"},
                {"timezone", kTimezone},
                {"logo", nullptr},
                {"description", "A demo store of the fake backend."},
                {"address",
                 {{"address1", store.street},
                  {"address2", nullptr},
                  {"city", "Male"},
                  {"province", "Kaafu"},
                  {"province_code", nullptr},
                  {"country", "Maldives"},
                  {"country_code", "MV"},
                  {"zip", "20026"},
                  {"phone", "+9603001234"}}},
                {"store_type", "retail"},
                {"business_type", nullptr},
                {"industry", "retail"},
                {"created_at", kSince}};
}

Json platformUserJson(const Account &account)
{
    Json stores = Json::array();
    bool emailVerified = true;
    // A fixture that signs in by phone has proved its number.
    bool phoneVerified = account.phone != nullptr;
    std::optional<std::string> phone;
    // A new account owns only what it created; the fixtures the demo stores too.
    if (!account.registered) {
        for (const RetailStore &store : retailStores())
            stores.push_back(platformStoreJson(store, account));
    }
    {
        QMutexLocker lock(&accountBook().mutex);
        if (const RegisteredAccount *registered =
                registeredAccountLocked(QString::fromUtf8(account.id))) {
            emailVerified = registered->emailVerified;
            phoneVerified = registered->phoneVerified;
            if (!registered->phone.empty())
                phone = registered->phone;
        }
        for (const CreatedRetailStore *store : accountBook().storesByAccount[account.id])
            stores.push_back(platformStoreJson(store->view, account));
    }
    const Json primary = stores.empty() ? Json(nullptr) : json::member(stores.front(), "id");
    if (!phone && account.phone)
        phone = std::string(account.phone);
    return Json{{"id", account.id},
                {"name", text(account.name())},
                {"email", emailOf(account)},
                {"phone", optionalJson(phone)},
                {"avatar_url", nullptr},
                {"email_verified", emailVerified},
                {"phone_verified", phoneVerified},
                {"has_store", !stores.empty()},
                {"primary_store_id", primary},
                {"created_at", kSince},
                {"updated_at", kSince},
                {"stores", stores},
                {"roles", texts({"owner"})}};
}

Json currentStaffJson(const StaffMember &member)
{
    const bool manager = QLatin1String(member.role) == QLatin1String("manager");
    return Json{{"id", member.id},
                {"name", text(member.name())},
                {"email", member.email},
                {"phone", nullptr},
                {"avatar_url", nullptr},
                {"role", member.role},
                {"has_pos_pin", true},
                {"pos_permissions",
                 {{"can_apply_discounts", manager},
                  {"can_void_orders", manager},
                  {"can_refund", manager},
                  {"can_manage_cash_drawer", true},
                  {"can_view_reports", manager},
                  {"can_manage_inventory", manager},
                  {"can_manage_customers", true},
                  {"can_manage_staff", false}}},
                {"email_verified", true},
                {"created_at", kSince},
                {"updated_at", kSince}};
}

// The account user as the retail backend's staff answer describes an owner. The owner has
// set a PIN, so a shared terminal asks for a staff PIN at once instead of asking the owner
// to set one.
Json ownerAsCurrentStaffJson(const Account &account)
{
    return Json{{"id", account.id},
                {"name", text(account.name())},
                {"email", emailOf(account)},
                {"phone", nullptr},
                {"avatar_url", nullptr},
                {"role", "owner"},
                {"has_pos_pin", true},
                {"pos_permissions",
                 {{"can_apply_discounts", true},
                  {"can_void_orders", true},
                  {"can_refund", true},
                  {"can_manage_cash_drawer", true},
                  {"can_view_reports", true},
                  {"can_manage_inventory", true},
                  {"can_manage_customers", true},
                  {"can_manage_staff", true}}},
                {"email_verified", true},
                {"created_at", kSince},
                {"updated_at", kSince}};
}

Json restaurantJson()
{
    return Json{{"id", demo::kBistroId},
                {"name", kBistroName},
                {"slug", kBistroSlug},
                {"type", "casual_dining"},
                {"logo_url", nullptr},
                {"website", text(QStringLiteral("https://") + domainOf(kBistroSlug))},
                {"currency", kCurrency},
                {"currency_symbol", kCurrency},
                {"timezone", kTimezone},
                {"country", "MV"}};
}

Json restaurantStaffJson(const QString &id, const char *firstName, const char *lastName,
                         const char *email, const char *role, bool hasPin,
                         const char *status = "active")
{
    const bool lead = QLatin1String(role) == QLatin1String("owner") ||
                      QLatin1String(role) == QLatin1String("manager");
    return Json{{"id", text(id)},
                {"first_name", firstName},
                {"last_name", lastName},
                {"email", email},
                {"phone", nullptr},
                {"avatar_url", nullptr},
                {"role", role},
                {"status", status},
                {"hourly_rate", nullptr},
                {"has_pos_pin", hasPin},
                {"account_access_enabled", lead},
                {"account_status", lead ? "active" : "pos_only"},
                {"can_void_orders", lead},
                {"can_apply_discounts", lead},
                {"can_refund", lead},
                {"can_manage_cash", true},
                {"can_view_reports", lead},
                {"hire_date", kSince},
                {"created_at", kSince},
                {"updated_at", kSince}};
}

Json restaurantStaffJson(const StaffMember &member)
{
    return restaurantStaffJson(QString::fromUtf8(member.id), member.firstName, member.lastName,
                               member.email, member.role, true);
}

Json restaurantStaffJson(const RestaurantColleague &colleague)
{
    return restaurantStaffJson(demo::bistroStaffId(colleague.number), colleague.firstName,
                               colleague.lastName, colleague.email, colleague.role, false,
                               colleague.status);
}

// The account's own staff record in the restaurant.
Json restaurantOwnerJson(const Account &account)
{
    const std::string address = text(accountAddress(account));
    return restaurantStaffJson(QStringLiteral("owner-") + QString::fromUtf8(account.id),
                               account.firstName, account.lastName, address.c_str(), "owner",
                               false);
}

// ---- answers -------------------------------------------------------------------------------

FakeResponse ok(Json body)
{
    return FakeResponse::json(200, std::move(body));
}

FakeResponse failure(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

FakeResponse invalid(const char *field, const char *message)
{
    return FakeResponse::json(422,
                              Json{{"message", message}, {"errors", {{field, texts({message})}}}});
}

FakeResponse unauthenticated()
{
    return failure(401, "Unauthenticated.");
}

QString bodyText(const RecordedRequest &request, const char *key)
{
    return json::toQString(json::member(request.json(), key)).trimmed();
}

// ---- tokens --------------------------------------------------------------------------------
// "<kind>.<account>[.<store>[.<staff member>]]": the account, the store the token is scoped to
// and the staff member signed in there on the account's terminal.

constexpr auto kAccess = "demo-access";
constexpr auto kMfa = "demo-mfa";
constexpr auto kRetail = "demo-retail";
constexpr auto kRestaurant = "demo-restaurant";

struct Bearer {
    QString kind;
    QString account;
    QString scope;
    QString staff;
};

QString token(const char *kind, const QString &account, const QString &scope = {},
              const QString &staff = {})
{
    QString out = QString::fromLatin1(kind) + QLatin1Char('.') + account;
    if (!scope.isEmpty())
        out += QLatin1Char('.') + scope;
    if (!staff.isEmpty())
        out += QLatin1Char('.') + staff;
    return out;
}

std::optional<Bearer> parseToken(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char('.'));
    if (parts.size() < 2 || parts.size() > 4 || parts.contains(QString()))
        return std::nullopt;
    return Bearer{parts.at(0), parts.at(1), parts.value(2), parts.value(3)};
}

std::optional<Bearer> bearerOf(const RecordedRequest &request)
{
    const QByteArray header = request.header("authorization");
    if (!header.startsWith("Bearer "))
        return std::nullopt;
    return parseToken(QString::fromUtf8(header.mid(7)).trimmed());
}

const Account *accountOfAccessToken(const QString &value)
{
    const std::optional<Bearer> parsed = parseToken(value);
    if (!parsed || parsed->kind != QLatin1String(kAccess) || !parsed->scope.isEmpty())
        return nullptr;
    return accountById(parsed->account);
}

// Who a retail request speaks for: the account, possibly scoped to a store, and the staff
// member signed in at that store.
struct RetailCaller {
    const Account *account = nullptr;
    const StaffMember *staff = nullptr;
    const RetailStore *store = nullptr; // the token's store, else the store headers'
};

std::optional<RetailCaller> retailCaller(const RecordedRequest &request)
{
    const std::optional<Bearer> bearer = bearerOf(request);
    if (!bearer || bearer->kind != QLatin1String(kRetail))
        return std::nullopt;
    RetailCaller caller;
    caller.account = accountById(bearer->account);
    if (!caller.account)
        return std::nullopt;
    if (!bearer->scope.isEmpty()) {
        caller.store = retailStoreById(bearer->scope);
        if (!caller.store)
            return std::nullopt;
    }
    if (!bearer->staff.isEmpty()) {
        caller.staff = staffById(retailStaff(), bearer->staff);
        if (!caller.staff)
            return std::nullopt;
    }
    if (!caller.store)
        caller.store = retailStoreById(QString::fromUtf8(request.header("x-store-id")));
    if (!caller.store)
        caller.store = retailStoreBySlug(QString::fromUtf8(request.header("x-store-slug")));
    return caller;
}

struct RestaurantCaller {
    const Account *account = nullptr;
    const StaffMember *staff = nullptr;
    bool atBistro = false; // the token's restaurant, else the restaurant header's
};

std::optional<RestaurantCaller> restaurantCaller(const RecordedRequest &request)
{
    const std::optional<Bearer> bearer = bearerOf(request);
    if (!bearer || bearer->kind != QLatin1String(kRestaurant))
        return std::nullopt;
    RestaurantCaller caller;
    caller.account = accountById(bearer->account);
    if (!caller.account)
        return std::nullopt;
    if (!bearer->scope.isEmpty()) {
        if (bearer->scope != QLatin1String(demo::kBistroId))
            return std::nullopt;
        caller.atBistro = true;
    }
    if (!bearer->staff.isEmpty()) {
        caller.staff = staffById(restaurantStaff(), bearer->staff);
        if (!caller.staff)
            return std::nullopt;
    }
    if (!caller.atBistro)
        caller.atBistro = request.header("x-restaurant-id") == demo::kBistroId;
    return caller;
}

// ---- notifications and stock ---------------------------------------------------------------

struct DemoNotification {
    const char *id;
    const char *type;
    const char *title;
    const char *message;
    qint64 ageSeconds;
};

const std::vector<DemoNotification> &notificationsOf(const RetailStore &store)
{
    static const std::vector<DemoNotification> mart{
        {"n-11-1", "order_created", "New online order", "Order #1042 is waiting to be packed.",
         20 * 60},
        {"n-11-2", "low_stock", "Running low", "Coconut water 330 ml is down to 4 bottles.",
         3 * 3600},
        {"n-11-3", "payment_received", "Payment received",
         "MVR 1520.50 arrived by bank transfer for order #1038.", 26 * 3600},
    };
    static const std::vector<DemoNotification> outlet{
        {"n-12-1", "inventory_transfer", "Stock transfer arrived",
         "12 items from Kelvra Demo Mart were received.", 2 * 3600},
    };
    return QLatin1String(store.id) == QLatin1String(demo::kMartId) ? mart : outlet;
}

struct NotificationState {
    QSet<QString> read;
    bool pushEnabled = true;
};

Json notificationJson(const DemoNotification &notification, const NotificationState &state)
{
    const bool isRead = state.read.contains(QString::fromUtf8(notification.id));
    return Json{{"id", notification.id},
                {"type", notification.type},
                {"data", {{"title", notification.title}, {"message", notification.message}}},
                {"read_at", isRead ? Json(text(isoAgo(60))) : Json()},
                {"created_at", text(isoAgo(notification.ageSeconds))}};
}

struct DemoLocation {
    const char *id;
    const char *name;
    const char *street;
    bool pickup;
};

std::vector<DemoLocation> locationsOf(const RetailStore &store)
{
    if (QLatin1String(store.id) == QLatin1String(demo::kMartId))
        return {{"loc-11-main", "Main floor", store.street, true},
                {"loc-11-back", "Back store", store.street, false}};
    return {{"loc-12-main", "Outlet floor", store.street, true}};
}

Json locationJson(const DemoLocation &location)
{
    return Json{
        {"id", location.id},
        {"name", location.name},
        {"address1", location.street},
        {"address2", nullptr},
        {"city", "Male"},
        {"province", "Kaafu"},
        {"country", "Maldives"},
        {"is_active", true},
        {"pickup_enabled", location.pickup},
        {"pickup_instructions", location.pickup ? Json("Ask at the counter.") : Json(nullptr)},
        {"pickup_lead_time_minutes", location.pickup ? Json(30) : Json(nullptr)},
        {"fulfills_online_orders", location.pickup}};
}

struct DemoProduct {
    const char *productId;
    const char *variantId;
    const char *title;
    const char *variant;
    const char *sku;
    const char *barcode;
    int available;
};

const std::vector<DemoProduct> &products()
{
    static const std::vector<DemoProduct> list{
        {"p-1", "v-1", "Coconut water", "330 ml", "CW-330", "8901234500011", 4},
        {"p-2", "v-2", "Tuna flakes", "185 g", "TF-185", "8901234500028", 48},
        {"p-3", "v-3", "Basmati rice", "5 kg", "BR-5000", "8901234500035", 17},
        {"p-4", "v-4", "Sun hat", "One size", "SH-01", "8901234500042", 0},
        {"p-5", "v-5", "Reef-safe sunscreen", "SPF 50", "SS-50", "8901234500059", 23},
    };
    return list;
}

// `moved`: what the inventory writes changed since the seed.
Json levelJson(const DemoProduct &product, const DemoLocation &location, int shift, double moved)
{
    const int seeded = std::max(0, product.available - shift);
    const int committed = seeded > 2 ? 2 : 0;
    const auto figure = [](double value) {
        return std::trunc(value) == value ? Json(static_cast<std::int64_t>(value)) : Json(value);
    };
    const double available = seeded + moved;
    return Json{{"variant_id", product.variantId},
                {"product_id", product.productId},
                {"product_title", product.title},
                {"variant_title", product.variant},
                {"product_status", "active"},
                {"vendor", "Demo Supplies"},
                {"product_type", "General"},
                {"sku", product.sku},
                {"available", figure(available)},
                {"committed", committed},
                {"incoming", seeded == 0 ? 24 : 0},
                {"on_hand", figure(available + committed)},
                {"location_id", location.id},
                {"location_name", location.name},
                {"barcode", product.barcode},
                {"unit", "pcs"},
                {"low_stock_threshold", 5},
                {"out_of_stock_threshold", 0},
                {"updated_at", kSince}};
}

// A catalogue variant's level at a location before any write: the store stock on the first
// location, half of it on the others. Packs hold none of their own and have no level.
std::optional<Json> catalogueVariantLevel(const Json &product, const Json &variant,
                                          const DemoLocation &location, bool first, double moved)
{
    if (json::member(variant, "is_pack_variant") == Json(true))
        return std::nullopt;
    const Json &stock = json::member(variant, "inventory_quantity");
    const int store = stock.is_number() ? std::max(0, int(stock.get<double>())) : 0;
    const int seeded = first ? store : store / 2;
    const double available = seeded + moved;
    const auto figure = [](double value) {
        return std::trunc(value) == value ? Json(static_cast<std::int64_t>(value)) : Json(value);
    };
    return Json{{"variant_id", json::member(variant, "id")},
                {"product_id", json::member(product, "id")},
                {"product_title", json::member(product, "title")},
                {"variant_title", json::member(variant, "title")},
                {"product_status", json::member(product, "status")},
                {"vendor", json::member(product, "vendor")},
                {"product_type", json::member(product, "product_type")},
                {"sku", json::member(variant, "sku")},
                {"available", figure(available)},
                {"committed", 0},
                {"incoming", 0},
                {"on_hand", figure(available)},
                {"location_id", location.id},
                {"location_name", location.name},
                {"barcode", json::member(variant, "barcode")},
                {"unit", "pcs"},
                {"low_stock_threshold", 5},
                {"out_of_stock_threshold", 0},
                {"updated_at", kSince}};
}

Json catalogueLevelsJson(const Json &product, const DemoLocation &location,
                         const DemoStockBook &book, const QString &storeId)
{
    Json levels = Json::array();
    const bool first = QString::fromLatin1(location.id).endsWith(QLatin1String("-main"));
    for (const Json &variant : json::member(product, "variants")) {
        const QString variantId = json::toQString(json::member(variant, "id"));
        if (std::optional<Json> level = catalogueVariantLevel(
                product, variant, location, first,
                book.shift(storeId, QString::fromLatin1(location.id), variantId)))
            levels.push_back(std::move(*level));
    }
    return levels;
}

// Demo Mart's Cola Zero at a location: the cans (the catalogue's store stock on the floor, half
// in the back store) and the six-pack over them, whose level the server gives in whole packs of
// the cans.
Json demoColaLevelsJson(const Json &product, const DemoLocation &location,
                        const DemoStockBook &book, const QString &storeId)
{
    Json levels = Json::array();
    const Json *pack = nullptr;
    std::optional<Json> cans;
    const bool first = QString::fromLatin1(location.id).endsWith(QLatin1String("-main"));
    for (const Json &variant : json::member(product, "variants")) {
        const QString variantId = json::toQString(json::member(variant, "id"));
        if (variantId == QLatin1String("v-7"))
            cans = catalogueVariantLevel(
                product, variant, location, first,
                book.shift(storeId, QString::fromLatin1(location.id), variantId));
        else if (variantId == QLatin1String("v-9"))
            pack = &variant;
    }
    if (!cans || !pack)
        return levels;
    Json packs = *cans;
    const int wholePacks =
        int(std::trunc(json::member(*cans, "available").get<double>() /
                       std::max(1, json::member(*pack, "pack_quantity").get<int>())));
    packs["variant_id"] = json::member(*pack, "id");
    packs["variant_title"] = json::member(*pack, "title");
    packs["sku"] = json::member(*pack, "sku");
    packs["barcode"] = json::member(*pack, "barcode");
    packs["available"] = wholePacks;
    packs["on_hand"] = wholePacks;
    levels.push_back(std::move(*cans));
    levels.push_back(std::move(packs));
    return levels;
}

std::optional<Json> catalogueSeededLevelOf(const std::function<Json(const QString &)> &catalogue,
                                           const DemoLocation &location, const QString &variantId)
{
    const Json product = catalogue(variantId);
    for (const Json &variant : json::member(product, "variants")) {
        if (json::toQString(json::member(variant, "id")) == variantId)
            return catalogueVariantLevel(
                product, variant, location,
                QString::fromLatin1(location.id).endsWith(QLatin1String("-main")), 0);
    }
    return std::nullopt;
}

} // namespace

bool demoCallerReadsReports(const RecordedRequest &request)
{
    const std::optional<RetailCaller> caller = retailCaller(request);
    if (!caller || !caller->staff)
        return true;
    for (const Json &ability : staffAbilities(*caller->staff)) {
        const std::string text = ability.get<std::string>();
        if (text.rfind("reports:", 0) == 0)
            return true;
    }
    return false;
}

QString demoRetailStaffName(const QString &staffId)
{
    for (const StaffMember &member : retailStaff()) {
        if (staffId == QLatin1String(member.id))
            return member.name();
    }
    return QString();
}

std::optional<DemoRetailCallerView> demoRetailCallerView(const RecordedRequest &request)
{
    const std::optional<RetailCaller> caller = retailCaller(request);
    if (!caller)
        return std::nullopt;
    DemoRetailCallerView view;
    if (caller->store)
        view.storeId = QString::fromUtf8(caller->store->id);
    if (caller->staff)
        view.staffId = QString::fromUtf8(caller->staff->id);
    for (const Json &ability : caller->staff ? staffAbilities(*caller->staff) : ownerAbilities())
        view.abilities << QString::fromStdString(ability.get<std::string>());
    return view;
}

std::optional<FakeResponse> demoRestaurantRefusal(const RecordedRequest &request, bool atBistro)
{
    const std::optional<RestaurantCaller> caller = restaurantCaller(request);
    if (!caller)
        return unauthenticated();
    if (atBistro && !caller->atBistro)
        return failure(403, "Select a restaurant first.");
    return std::nullopt;
}

std::optional<QString> demoRestaurantStaffRole(const RecordedRequest &request)
{
    const std::optional<RestaurantCaller> caller = restaurantCaller(request);
    if (!caller)
        return std::nullopt;
    // The account's own token speaks for the restaurant's owner.
    return caller->staff ? QString::fromUtf8(caller->staff->role) : QStringLiteral("owner");
}

bool demoAccountAccessTokenValid(const QString &accessToken)
{
    return accountOfAccessToken(accessToken) != nullptr;
}

std::optional<Json> demoRetailStoreOf(const RecordedRequest &request)
{
    const std::optional<RetailCaller> caller = retailCaller(request);
    const RetailStore *store = caller ? caller->store : nullptr;
    if (!store)
        store = retailStoreById(QString::fromUtf8(request.header("x-store-id")));
    if (!store)
        store = retailStoreBySlug(QString::fromUtf8(request.header("x-store-slug")));
    if (!store)
        return std::nullopt;
    return storeJson(*store);
}

QString demoRetailStoreIdOf(const RecordedRequest &request)
{
    const std::optional<Json> store = demoRetailStoreOf(request);
    if (!store)
        return QString();
    const Json &id = json::member(*store, "id");
    return id.is_string() ? QString::fromStdString(id.get<std::string>())
                          : QString::fromStdString(id.dump());
}

std::optional<Json> demoObjectBody(const RecordedRequest &request)
{
    try {
        Json body = request.json();
        if (body.is_object())
            return body;
    } catch (...) {
    }
    return std::nullopt;
}

FakeBackend::Handler demoBistroRoute(FakeBackend::Handler handler)
{
    return
        [handler = std::move(handler)](const RecordedRequest &request, const RouteParams &params) {
            if (std::optional<FakeResponse> refusal = demoRestaurantRefusal(request))
                return std::move(*refusal);
            return handler(request, params);
        };
}

FakeBackend::Handler demoBistroWriteRoute(DemoBistroWrite write)
{
    return demoBistroRoute(
        [write = std::move(write)](const RecordedRequest &request, const RouteParams &params) {
            if (request.body.isEmpty())
                return write(Json::object(), params);
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return FakeResponse::json(400, Json{{"message", "The body must be an object."}});
            return write(*body, params);
        });
}

Json demoBistroProfile()
{
    return Json{{"id", demo::kBistroId},
                {"name", kBistroName},
                {"slug", kBistroSlug},
                {"type", "casual_dining"},
                {"email", "bistro@kelvra.test"},
                {"phone", "+9603005678"},
                {"currency", kCurrency},
                {"timezone", kTimezone},
                {"country", "MV"},
                {"address",
                 {{"line_1", "Boduthakurufaanu Magu 8"},
                  {"city", "Male"},
                  {"state", "Kaafu"},
                  {"postal_code", "20026"}}}};
}

QString demo::bistroStaffId(int number)
{
    return QStringLiteral("b1575aff-0000-4000-8000-%1").arg(number, 12, 10, QLatin1Char('0'));
}

QString demo::staffInvitationToken(const QString &staffId)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(("kelvra-demo-invitation:" + staffId).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex());
}

QString demo::staffInvitationLink()
{
    return QStringLiteral("/staff-invitation?token=") +
           staffInvitationToken(bistroStaffId(kInvitedStaffNumber));
}

Json demoBistroStaff()
{
    Json staff = Json::array();
    for (const StaffMember &member : restaurantStaff())
        staff.push_back(restaurantStaffJson(member));
    for (const RestaurantColleague &colleague : restaurantColleagues())
        staff.push_back(restaurantStaffJson(colleague));
    return staff;
}

QString demo::customerId(int number)
{
    return QStringLiteral("c0570e11-d3e0-4c5a-9b1e-%1").arg(number, 12, 10, QLatin1Char('0'));
}

// ---- the help text -------------------------------------------------------------------------

QString demo::summary()
{
    QStringList lines;
    lines << QStringLiteral("Demo accounts (password \"%1\"):").arg(QLatin1String(kPassword));
    for (const Account &account : accounts()) {
        const QString name = QLatin1String(*account.email ? account.email : account.phone);
        QString how =
            account.secondFactor
                ? QStringLiteral("second factor by e-mail, code %1").arg(QLatin1String(kMfaCode))
                : QStringLiteral("signs in at once");
        if (!*account.email)
            how = QStringLiteral("signs in by phone, has no e-mail and is asked to add one");
        lines << QStringLiteral("  %1  %2").arg(name, -20).arg(how);
    }
    lines << QStringLiteral("Password reset code (any account): %1")
                 .arg(QLatin1String(kVerificationCode));
    QStringList stores;
    for (const RetailStore &store : retailStores())
        stores << QString::fromUtf8(store.name);
    lines << QStringLiteral("Stores: %1 (retail), %2 (restaurant)")
                 .arg(stores.join(QStringLiteral(" and ")), QLatin1String(kBistroName));
    auto pins = [](const std::vector<StaffMember> &staff) {
        QStringList out;
        for (const StaffMember &member : staff)
            out << QStringLiteral("%1 %2 (%3)")
                       .arg(QLatin1String(member.pin), member.name(), QLatin1String(member.role));
        return out.join(QStringLiteral(", "));
    };
    lines << QStringLiteral("New accounts: \"Create Account\" on the welcome page; the e-mail "
                            "and phone code is %1.")
                 .arg(QLatin1String(demo::kVerificationCode));
    lines << QStringLiteral("Staff invitation of Hassan Nizam (hassan@kelvra.test; create the "
                            "account, code %1): kelvra_pos \"%2\"")
                 .arg(QLatin1String(kVerificationCode), staffInvitationLink());
    lines << QStringLiteral("%1's Bar prints on a loopback printer (retail port + 3): its "
                            "tickets show in the fake backend's output.")
                 .arg(QLatin1String(kBistroName));
    lines << QStringLiteral("Retail staff PINs: ") + pins(retailStaff());
    lines << QStringLiteral("Restaurant staff PINs: ") + pins(restaurantStaff());
    return lines.join(QLatin1Char('\n'));
}

// ---- self-service onboarding ---------------------------------------------------------------

namespace {

bool demoEmailTaken(const QString &email)
{
    QMutexLocker lock(&accountBook().mutex);
    for (const Account &account : accounts()) {
        if (email.compare(accountAddressLocked(account), Qt::CaseInsensitive) == 0)
            return true;
    }
    for (const RegisteredAccount &account : accountBook().accounts) {
        if (email.compare(accountAddressLocked(account.view), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The registered account that `identifier` (an e-mail or the full phone number) and
// `password` sign in; none otherwise.
const Account *registeredSignIn(const QString &identifier, const QString &password)
{
    QMutexLocker lock(&accountBook().mutex);
    for (const RegisteredAccount &account : accountBook().accounts) {
        const bool known =
            identifier.compare(accountAddressLocked(account.view), Qt::CaseInsensitive) == 0 ||
            (!account.phone.empty() && identifier == QString::fromStdString(account.phone));
        if (known && password == QString::fromStdString(account.password))
            return &account.view;
    }
    return nullptr;
}

FakeResponse wrongVerificationCode()
{
    return invalid("code", "The verification code is not correct.");
}

// Five free names near a taken one.
Json slugSuggestions(const QString &slug)
{
    Json out = Json::array();
    for (const char *pattern : {"%1-1", "%1-store", "%1-shop", "my-%1", "%1-mv"})
        out.push_back(text(QString::fromLatin1(pattern).arg(slug)));
    return out;
}

Json slugAnswer(const QString &slug, bool taken)
{
    if (!taken)
        return Json{{"available", true}, {"message", "This subdomain is available."}};
    return Json{{"available", false},
                {"message", "This subdomain is already taken."},
                {"suggestions", slugSuggestions(slug)}};
}

bool retailSlugTaken(const QString &slug)
{
    return retailStoreBySlug(slug) != nullptr;
}

bool restaurantSlugTaken(const QString &slug)
{
    if (slug == QLatin1String(kBistroSlug))
        return true;
    QMutexLocker lock(&accountBook().mutex);
    for (const auto &[account, restaurants] : accountBook().restaurantsByAccount) {
        for (const Json &restaurant : restaurants) {
            if (json::member(restaurant, "slug") == Json(text(slug)))
                return true;
        }
    }
    return false;
}

void registerDemoOnboardingAuthRoutes(FakeBackend &auth)
{
    auth.on("POST", QStringLiteral("/api/auth/register"),
            [](const RecordedRequest &request, const RouteParams &) {
                const QString email = bodyText(request, "email").toLower();
                const QString password = json::toQString(json::member(request.json(), "password"));
                const QString confirmation =
                    json::toQString(json::member(request.json(), "password_confirmation"));
                const QString number = bodyText(request, "phone_number");
                if (email.isEmpty() && number.isEmpty())
                    return invalid("email", "The email field is required.");
                if (!email.isEmpty() && demoEmailTaken(email))
                    return invalid("email", "The email has already been taken.");
                if (password.size() < 8)
                    return invalid("password", "The password must be at least 8 characters.");
                if (password != confirmation)
                    return invalid("password", "The password confirmation does not match.");
                AccountBook &book = accountBook();
                QMutexLocker lock(&book.mutex);
                RegisteredAccount &account = book.accounts.emplace_back();
                account.id = std::to_string(3001 + book.accounts.size() - 1);
                account.email = text(email);
                account.firstName = text(bodyText(request, "first_name"));
                account.lastName = text(bodyText(request, "last_name"));
                account.password = text(password);
                if (!number.isEmpty())
                    account.phone = text(bodyText(request, "phone_country_code") + number);
                account.view = Account{account.id.c_str(),
                                       account.email.c_str(),
                                       account.firstName.c_str(),
                                       account.lastName.c_str(),
                                       false,
                                       true};
                return FakeResponse::json(
                    201, Json{{"success", true},
                              {"message", "Account created. Check your inbox for a code."},
                              {"user", {{"id", account.id}, {"email", account.email}}}});
            });

    // The caller's registered account, under the book's lock; none for the fixtures, whose
    // addresses are verified already.
    const auto verifying = [](const RecordedRequest &request,
                              const std::function<FakeResponse(RegisteredAccount *)> &act) {
        const std::optional<Bearer> bearer = bearerOf(request);
        if (!bearer || bearer->kind != QLatin1String(kAccess) || !bearer->scope.isEmpty() ||
            !accountById(bearer->account))
            return unauthenticated();
        QMutexLocker lock(&accountBook().mutex);
        return act(registeredAccountLocked(bearer->account));
    };
    auth.on("POST", QStringLiteral("/api/auth/email/verify/request"),
            [verifying](const RecordedRequest &request, const RouteParams &) {
                return verifying(request, [](RegisteredAccount *account) {
                    if (!account || account->emailVerified)
                        return ok(Json{{"success", true}, {"already_verified", true}});
                    return ok(Json{{"success", true},
                                   {"already_verified", false},
                                   {"message", "A verification code has been sent."}});
                });
            });
    auth.on("POST", QStringLiteral("/api/auth/email/verify/confirm"),
            [verifying](const RecordedRequest &request, const RouteParams &) {
                const bool right =
                    bodyText(request, "code") == QLatin1String(demo::kVerificationCode);
                return verifying(request, [right](RegisteredAccount *account) {
                    if (!right)
                        return wrongVerificationCode();
                    if (account)
                        account->emailVerified = true;
                    return ok(Json{{"success", true}, {"message", "Email verified."}});
                });
            });
    // A new address for the signed-in account: a code goes to it, and the confirmation with
    // that code makes it the account's.
    auth.on("POST", QStringLiteral("/api/auth/email/change"),
            [verifying](const RecordedRequest &request, const RouteParams &) {
                const QString email = bodyText(request, "email");
                const bool valid =
                    QRegularExpression(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"))
                        .match(email)
                        .hasMatch();
                if (!valid)
                    return invalid("email", "The email must be a valid email address.");
                if (demoEmailTaken(email))
                    return invalid("email", "The email has already been taken.");
                const std::optional<Bearer> bearer = bearerOf(request);
                return verifying(request, [&](RegisteredAccount *) {
                    accountBook().addressRequests[text(bearer->account)] = text(email.toLower());
                    return ok(
                        Json{{"success", true}, {"message", "A verification code has been sent."}});
                });
            });
    // The code confirms the address it was sent to, which becomes the account's.
    auth.on("POST", QStringLiteral("/api/auth/email/change/confirm"),
            [verifying](const RecordedRequest &request, const RouteParams &) {
                const bool right =
                    bodyText(request, "code") == QLatin1String(demo::kVerificationCode);
                const std::string email = text(bodyText(request, "email").toLower());
                const std::optional<Bearer> bearer = bearerOf(request);
                return verifying(request, [&](RegisteredAccount *) {
                    AccountBook &book = accountBook();
                    const std::string account = text(bearer->account);
                    const auto asked = book.addressRequests.find(account);
                    if (asked == book.addressRequests.end() || asked->second != email)
                        return invalid("email", "Ask for a code for this address first.");
                    if (!right)
                        return wrongVerificationCode();
                    book.addresses[account] = email;
                    book.addressRequests.erase(asked);
                    return ok(Json{{"success", true}, {"message", "Email updated."}});
                });
            });
    auth.on("POST", QStringLiteral("/api/auth/phone/verify/request"),
            [verifying](const RecordedRequest &request, const RouteParams &) {
                return verifying(request, [](RegisteredAccount *account) {
                    if (!account || account->phone.empty())
                        return invalid("phone", "This account has no phone number.");
                    return ok(Json{{"success", true},
                                   {"message", "A verification code has been sent by SMS."}});
                });
            });
    auth.on("POST", QStringLiteral("/api/auth/phone/verify/confirm"),
            [verifying](const RecordedRequest &request, const RouteParams &) {
                const bool right =
                    bodyText(request, "code") == QLatin1String(demo::kVerificationCode);
                return verifying(request, [right](RegisteredAccount *account) {
                    if (!account || account->phone.empty())
                        return invalid("phone", "This account has no phone number.");
                    if (!right)
                        return wrongVerificationCode();
                    account->phoneVerified = true;
                    return ok(Json{{"success", true}, {"message", "Phone verified."}});
                });
            });
}

// ---- password reset ------------------------------------------------------------------------

namespace {

// The id of the account `identifier` (its e-mail address or a full phone number) names;
// empty when none does.
std::string resetAccountOf(const QString &identifier)
{
    const QString wanted = identifier.trimmed().toLower();
    QMutexLocker lock(&accountBook().mutex);
    for (const Account &account : accounts()) {
        const QString address = accountAddressLocked(account).toLower();
        if ((!address.isEmpty() && wanted == address) ||
            (account.phone && wanted == QLatin1String(account.phone)))
            return account.id;
    }
    for (const RegisteredAccount &account : accountBook().accounts) {
        if (wanted == accountAddressLocked(account.view).toLower() ||
            (!account.phone.empty() && wanted == QString::fromStdString(account.phone)))
            return account.id;
    }
    return {};
}

} // namespace

bool demoFixturePasswordMatches(const Account &account, const QString &password)
{
    QMutexLocker lock(&accountBook().mutex);
    const auto reset = accountBook().resetPasswords.find(account.id);
    if (reset != accountBook().resetPasswords.end())
        return password == QString::fromStdString(reset->second);
    return password == QLatin1String(demo::kPassword);
}

void registerDemoPasswordResetRoutes(FakeBackend &auth)
{
    // The same answer for a known and an unknown account: the service gives nothing away.
    auth.on("POST", QStringLiteral("/api/auth/password/forgot"),
            [](const RecordedRequest &request, const RouteParams &) {
                if (bodyText(request, "identifier").trimmed().isEmpty())
                    return invalid("identifier", "The identifier field is required.");
                return ok(Json{{"success", true},
                               {"message", "If an account exists, a reset code has been sent."}});
            });
    auth.on("POST", QStringLiteral("/api/auth/password/verify-otp"),
            [](const RecordedRequest &request, const RouteParams &) {
                const std::string account = resetAccountOf(bodyText(request, "identifier"));
                if (account.empty() ||
                    bodyText(request, "otp") != QLatin1String(demo::kVerificationCode))
                    return invalid("otp", "The code is invalid or has expired.");
                AccountBook &book = accountBook();
                QMutexLocker lock(&book.mutex);
                const std::string resetToken =
                    "demo-reset-" + std::to_string(book.nextResetToken++) + "-" + account;
                book.resetTokens[resetToken] = account;
                return ok(Json{{"success", true}, {"reset_token", resetToken}});
            });
    auth.on("POST", QStringLiteral("/api/auth/password/reset"),
            [](const RecordedRequest &request, const RouteParams &) {
                const std::string resetToken = text(bodyText(request, "reset_token"));
                const QString password = json::toQString(json::member(request.json(), "password"));
                const QString confirmation =
                    json::toQString(json::member(request.json(), "password_confirmation"));
                AccountBook &book = accountBook();
                QMutexLocker lock(&book.mutex);
                const auto known = book.resetTokens.find(resetToken);
                if (known == book.resetTokens.end())
                    return invalid("reset_token", "This reset link has expired. Start again.");
                if (password.size() < 8)
                    return invalid("password", "The password must be at least 8 characters.");
                if (password != confirmation)
                    return invalid("password", "The password confirmation does not match.");
                const std::string account = known->second;
                book.resetTokens.erase(known);
                book.resetPasswords[account] = text(password);
                for (RegisteredAccount &registered : book.accounts) {
                    if (registered.id == account)
                        registered.password = text(password);
                }
                return ok(Json{{"success", true},
                               {"message", "Your password has been reset. Please sign in."}});
            });
}

void registerDemoOnboardingRetailRoutes(FakeBackend &retail)
{
    retail.on("GET", QStringLiteral("/api/v1/platform/check-slug"),
              [](const RecordedRequest &request, const RouteParams &) {
                  if (!retailCaller(request))
                      return unauthenticated();
                  const QString slug = request.queryValue(QStringLiteral("slug"));
                  return ok(Json{{"data", slugAnswer(slug, retailSlugTaken(slug))}});
              });
    // A few choices, the demo's own not first, so a screen's preselection shows.
    retail.onJson("GET", QStringLiteral("/api/v1/platform/currencies"),
                  Json{{"data",
                        {{"USD", {{"name", "US Dollar"}, {"symbol", "$"}}},
                         {"MVR", {{"name", "Maldivian Rufiyaa"}, {"symbol", "Rf"}}},
                         {"EUR", {{"name", "Euro"}, {"symbol", "€"}}},
                         {"INR", {{"name", "Indian Rupee"}, {"symbol", "₹"}}}}}});
    retail.onJson("GET", QStringLiteral("/api/v1/platform/timezones"),
                  Json{{"data",
                        {{"UTC", "Coordinated Universal Time"},
                         {"Indian/Maldives", "Maldives Time"},
                         {"Asia/Kolkata", "India Standard Time"},
                         {"Europe/London", "London"}}}});

    retail.on(
        "POST", QStringLiteral("/api/v1/platform/stores"),
        [](const RecordedRequest &request, const RouteParams &) {
            const std::optional<RetailCaller> caller = retailCaller(request);
            if (!caller)
                return unauthenticated();
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return FakeResponse::json(400, Json{{"message", "The body must be an object."}});
            const std::string key = request.header("idempotency-key").toStdString();
            AccountBook &book = accountBook();
            {
                QMutexLocker lock(&book.mutex);
                if (const auto seen = book.storeCreates.find(key);
                    !key.empty() && seen != book.storeCreates.end())
                    return FakeResponse::json(201, seen->second);
            }
            const QString name = bodyText(request, "name");
            const QString slug = bodyText(request, "slug");
            if (name.isEmpty())
                return invalid("name", "The name field is required.");
            if (slug.isEmpty())
                return invalid("slug", "The slug field is required.");
            if (bodyText(request, "email").isEmpty())
                return invalid("email", "The email field is required.");
            if (retailSlugTaken(slug))
                return invalid("slug", "The slug has already been taken.");
            QMutexLocker lock(&book.mutex);
            CreatedRetailStore &store = book.stores.emplace_back();
            store.id = std::to_string(41 + book.stores.size() - 1);
            store.name = text(name);
            store.slug = text(slug);
            store.view = RetailStore{store.id.c_str(), store.name.c_str(), store.slug.c_str(),
                                     "owner", "Majeedhee Magu 12"};
            book.storesByAccount[caller->account->id].push_back(&store);
            Json answer{{"success", true},
                        {"data",
                         {{"store", platformStoreJson(store.view, *caller->account)},
                          {"message", "Store created."}}}};
            if (!key.empty())
                book.storeCreates.emplace(key, answer);
            return FakeResponse::json(201, std::move(answer));
        });
}

void registerDemoOnboardingRestaurantRoutes(FakeBackend &restaurant)
{
    restaurant.on("GET", QStringLiteral("/api/v1/platform/slug-check"),
                  [](const RecordedRequest &request, const RouteParams &) {
                      if (!restaurantCaller(request))
                          return unauthenticated();
                      const QString slug = request.queryValue(QStringLiteral("slug"));
                      return ok(Json{{"success", true},
                                     {"data", slugAnswer(slug, restaurantSlugTaken(slug))}});
                  });
    restaurant.on(
        "POST", QStringLiteral("/api/v1/restaurants"),
        [](const RecordedRequest &request, const RouteParams &) {
            const std::optional<RestaurantCaller> caller = restaurantCaller(request);
            if (!caller)
                return unauthenticated();
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return FakeResponse::json(400, Json{{"message", "The body must be an object."}});
            const std::string key = request.header("idempotency-key").toStdString();
            AccountBook &book = accountBook();
            {
                QMutexLocker lock(&book.mutex);
                if (const auto seen = book.restaurantCreates.find(key);
                    !key.empty() && seen != book.restaurantCreates.end())
                    return FakeResponse::json(201, seen->second);
            }
            const QString name = bodyText(request, "name");
            const QString slug = bodyText(request, "slug");
            if (name.isEmpty())
                return invalid("name", "The name field is required.");
            if (slug.isEmpty())
                return invalid("slug", "The slug field is required.");
            if (restaurantSlugTaken(slug))
                return invalid("slug", "The slug has already been taken.");
            QMutexLocker lock(&book.mutex);
            const QString id = QStringLiteral("r-%1").arg(book.nextRestaurant++);
            Json created{{"id", text(id)},
                         {"name", text(name)},
                         {"slug", text(slug)},
                         {"type", text(bodyText(request, "type"))},
                         {"email", text(bodyText(request, "email"))},
                         {"logo_url", nullptr},
                         {"website", text(QStringLiteral("https://") + slug +
                                          QStringLiteral(".kelvrapos.store"))},
                         {"currency", json::member(*body, "currency")},
                         {"currency_symbol", json::member(*body, "currency")},
                         {"timezone", json::member(*body, "timezone")},
                         {"country", json::member(*body, "country")}};
            book.restaurantsByAccount[caller->account->id].push_back(created);
            Json answer{{"success", true},
                        {"message", "Restaurant created."},
                        {"data", {{"restaurant", created}}}};
            if (!key.empty())
                book.restaurantCreates.emplace(key, answer);
            return FakeResponse::json(201, std::move(answer));
        });
}

// The restaurants `account` created, as bootstrap memberships.
Json createdMemberships(const Account &account)
{
    QMutexLocker lock(&accountBook().mutex);
    Json memberships = Json::array();
    for (const Json &restaurant : accountBook().restaurantsByAccount[account.id])
        memberships.push_back(Json{{"id", "m-" + std::string(account.id) + "-" +
                                              json::member(restaurant, "id").get<std::string>()},
                                   {"role", "owner"},
                                   {"restaurant", restaurant}});
    return memberships;
}

} // namespace

// ---- authentication service ----------------------------------------------------------------

void registerDemoAuthRoutes(FakeBackend &auth)
{
    resetAccountBook();
    auth.onJson("GET", QStringLiteral("/api/auth/health"), Json{{"status", "ok"}});
    registerDemoOnboardingAuthRoutes(auth);
    registerDemoPasswordResetRoutes(auth);

    auto signedIn = [](const Account &account) {
        return ok(Json{{"access_token", text(token(kAccess, QString::fromUtf8(account.id)))},
                       {"token_type", "Bearer"},
                       {"expires_in", 30 * 24 * 3600},
                       {"user", authUserJson(account)}});
    };
    auto challengedAccount = [](const RecordedRequest &request) -> const Account * {
        const std::optional<Bearer> challenge = parseToken(bodyText(request, "mfa_token"));
        if (!challenge || challenge->kind != QLatin1String(kMfa))
            return nullptr;
        const Account *account = accountById(challenge->account);
        return account && account->secondFactor ? account : nullptr;
    };

    auth.on("POST", QStringLiteral("/api/auth/login"),
            [signedIn](const RecordedRequest &request, const RouteParams &) {
                const QString identifier = bodyText(request, "identifier").toLower();
                const QString password = json::toQString(json::member(request.json(), "password"));
                for (const Account &account : accounts()) {
                    const QString address = accountAddress(account).toLower();
                    const bool named =
                        (!address.isEmpty() && identifier == address) ||
                        (account.phone && identifier == QLatin1String(account.phone));
                    if (!named || !demoFixturePasswordMatches(account, password))
                        continue;
                    if (!account.secondFactor)
                        return signedIn(account);
                    return ok(Json{{"requires_mfa", true},
                                   {"mfa_token", text(token(kMfa, QString::fromUtf8(account.id)))},
                                   {"mfa_method", "email"},
                                   {"mfa_target_hint", "m***@kelvra.test"}});
                }
                if (const Account *registered = registeredSignIn(identifier, password))
                    return signedIn(*registered);
                return invalid("identifier", "These credentials do not match our records.");
            });

    auth.on("POST", QStringLiteral("/api/auth/mfa/login/verify"),
            [signedIn, challengedAccount](const RecordedRequest &request, const RouteParams &) {
                const Account *account = challengedAccount(request);
                if (!account)
                    return invalid("mfa_token", "This sign-in has expired. Please sign in again.");
                if (bodyText(request, "code") != QLatin1String(demo::kMfaCode))
                    return invalid("code", "The code is not correct.");
                return signedIn(*account);
            });
    for (const char *path :
         {"/api/auth/mfa/login/email/request", "/api/auth/mfa/login/sms/request"}) {
        auth.on("POST", QString::fromLatin1(path),
                [challengedAccount](const RecordedRequest &request, const RouteParams &) {
                    if (!challengedAccount(request))
                        return invalid("mfa_token",
                                       "This sign-in has expired. Please sign in again.");
                    return ok(Json{{"success", true}, {"message", "A new code is on its way."}});
                });
    }

    auto caller = [](const RecordedRequest &request) -> const Account * {
        const std::optional<Bearer> bearer = bearerOf(request);
        if (!bearer || bearer->kind != QLatin1String(kAccess) || !bearer->scope.isEmpty())
            return nullptr;
        return accountById(bearer->account);
    };

    auth.on("GET", QStringLiteral("/api/auth/me"),
            [caller](const RecordedRequest &request, const RouteParams &) {
                const Account *account = caller(request);
                if (!account)
                    return unauthenticated();
                return ok(Json{{"success", true}, {"user", authUserJson(*account)}});
            });

    // This device and one other; revoked ones leave the list until the program restarts.
    auto revoked = std::make_shared<QSet<QString>>();
    auth.on("GET", QStringLiteral("/api/auth/sessions"),
            [caller, revoked](const RecordedRequest &request, const RouteParams &) {
                const Account *account = caller(request);
                if (!account)
                    return unauthenticated();
                const QString id = QString::fromUtf8(account->id);
                Json sessions = Json::array();
                sessions.push_back(Json{{"id", text(QStringLiteral("s-") + id + "-this")},
                                        {"is_current", true},
                                        {"device_name", "Kelvra POS - windows"},
                                        {"ip_address", "127.0.0.1"},
                                        {"user_agent", request.header("user-agent").toStdString()},
                                        {"created_at", text(isoAgo(600))},
                                        {"last_used_at", text(isoAgo(0))},
                                        {"expires_at", nullptr}});
                const QString other = QStringLiteral("s-") + id + "-phone";
                if (!revoked->contains(other)) {
                    sessions.push_back(Json{{"id", text(other)},
                                            {"is_current", false},
                                            {"device_name", "Back-office phone"},
                                            {"ip_address", "10.0.0.23"},
                                            {"user_agent", nullptr},
                                            {"created_at", text(isoAgo(9 * 24 * 3600))},
                                            {"last_used_at", text(isoAgo(5 * 3600))},
                                            {"expires_at", nullptr}});
                }
                return ok(Json{{"success", true}, {"sessions", sessions}});
            });
    auth.on("DELETE", QStringLiteral("/api/auth/sessions/:id"),
            [caller, revoked](const RecordedRequest &request, const RouteParams &params) {
                if (!caller(request))
                    return unauthenticated();
                revoked->insert(params.value(QStringLiteral("id")));
                return ok(Json{{"success", true}, {"message", "Session revoked."}});
            });
    auth.on("DELETE", QStringLiteral("/api/auth/sessions"),
            [caller, revoked](const RecordedRequest &request, const RouteParams &) {
                const Account *account = caller(request);
                if (!account)
                    return unauthenticated();
                revoked->insert(QStringLiteral("s-") + QString::fromUtf8(account->id) + "-phone");
                return ok(Json{{"success", true}, {"message", "Other sessions revoked."}});
            });
    auth.on("POST", QStringLiteral("/api/auth/logout"),
            [](const RecordedRequest &, const RouteParams &) {
                return ok(Json{{"success", true}, {"message", "Signed out."}});
            });
}

// ---- retail backend ------------------------------------------------------------------------

void registerDemoRetailRoutes(FakeBackend &retail, int catalogueProducts)
{
    registerDemoTaxRoutes(retail);
    retail.onJson("GET", QStringLiteral("/api/v1/health"), Json{{"status", "ok"}});
    const std::function<Json(const QString &)> catalogueProduct =
        registerDemoCatalogueRoutes(retail, catalogueProducts);
    registerDemoPopularRoutes(retail);
    registerDemoCollectionRoutes(retail);
    // Every feature at its default, no maintenance.
    retail.onJson("GET", QStringLiteral("/api/v1/pos/app-config"),
                  Json{{"data", {{"features", Json::object()}, {"config", Json::object()}}}});
    // The release policy's mirror (a demo build points it here): the first release is the
    // latest, so every build reads as up to date and nothing is offered for download.
    retail.on("GET", QStringLiteral("/v0/b/:bucket/o/:object"),
              [](const RecordedRequest &, const RouteParams &) {
                  const Json policy{{"schema_version", 1},
                                    {"latest", "1.0.0"},
                                    {"minimum", "1.0.0"},
                                    {"severity", "optional"},
                                    // Never fetched: no update is offered. Loopback all the same.
                                    {"url", "https://127.0.0.1/demo/kelvra_pos_setup.exe"},
                                    {"sha256", std::string(64, '0')}};
                  return FakeResponse::raw(200, json::dump(policy), "application/json");
              });

    // The account's access token for a retail token: account-level, or scoped to a store.
    retail.on("POST", QStringLiteral("/api/v1/auth/sso/exchange"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const Account *account = accountOfAccessToken(bodyText(request, "access_token"));
                  if (!account)
                      return failure(401, "The access token is not valid.");
                  const QString id = QString::fromUtf8(account->id);
                  const QString slug = bodyText(request, "store_slug");
                  if (slug.isEmpty()) {
                      Json data{{"token", text(token(kRetail, id))},
                                {"user", retailUserJson(*account)},
                                {"store", storeJson(retailStores().front())},
                                {"abilities", Json::array()}};
                      if (accountAddress(*account).isEmpty())
                          data["profile_incomplete"] = Json{{"email", true}};
                      return ok(Json{{"data", std::move(data)}});
                  }
                  const RetailStore *store = retailStoreBySlug(slug);
                  if (!store)
                      return failure(403, "You do not have access to this store.");
                  Json data{{"token", text(token(kRetail, id, QString::fromUtf8(store->id)))},
                            {"user", retailUserJson(*account)},
                            {"store", storeJson(*store)},
                            {"abilities", ownerAbilities()}};
                  if (accountAddress(*account).isEmpty())
                      data["profile_incomplete"] = Json{{"email", true}};
                  return ok(Json{{"data", std::move(data)}});
              });

    retail.on("GET", QStringLiteral("/api/v1/platform/user"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<RetailCaller> caller = retailCaller(request);
                  if (!caller)
                      return unauthenticated();
                  return ok(Json{{"data", platformUserJson(*caller->account)}});
              });

    retail.on("GET", QStringLiteral("/api/v1/auth/user"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<RetailCaller> caller = retailCaller(request);
                  if (!caller)
                      return unauthenticated();
                  if (!caller->store)
                      return failure(404, "No store selected.");
                  Json user = caller->staff ? staffUserJson(*caller->staff)
                                            : retailUserJson(*caller->account);
                  Json abilities =
                      caller->staff ? staffAbilities(*caller->staff) : ownerAbilities();
                  return ok(Json{{"data",
                                  {{"user", std::move(user)},
                                   {"store", storeJson(*caller->store)},
                                   {"abilities", std::move(abilities)}}}});
              });

    // Staff sign in at the store the terminal is signed in to.
    retail.on("POST", QStringLiteral("/api/v1/auth/pos/login"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<RetailCaller> caller = retailCaller(request);
                  if (!caller)
                      return unauthenticated();
                  if (!caller->store)
                      return invalid("pin", "Select a store before signing in with a PIN.");
                  const StaffMember *member = staffByPin(retailStaff(), bodyText(request, "pin"));
                  if (!member)
                      return invalid("pin", "The PIN is not correct.");
                  const QString session =
                      token(kRetail, QString::fromUtf8(caller->account->id),
                            QString::fromUtf8(caller->store->id), QString::fromUtf8(member->id));
                  return ok(Json{{"data",
                                  {{"token", text(session)},
                                   {"user", staffUserJson(*member)},
                                   {"store", storeJson(*caller->store)},
                                   {"abilities", staffAbilities(*member)}}}});
              });

    retail.on("GET", QStringLiteral("/api/v1/staff/current"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<RetailCaller> caller = retailCaller(request);
                  if (!caller)
                      return unauthenticated();
                  return ok(
                      Json{{"data", caller->staff ? currentStaffJson(*caller->staff)
                                                  : ownerAsCurrentStaffJson(*caller->account)}});
              });

    retail.on("GET", QStringLiteral("/api/v1/auth/session"),
              [](const RecordedRequest &request, const RouteParams &) {
                  if (!retailCaller(request))
                      return unauthenticated();
                  return ok(Json{{"active", true}});
              });
    retail.on("POST", QStringLiteral("/api/v1/auth/logout"),
              [](const RecordedRequest &, const RouteParams &) {
                  return ok(Json{{"success", true}, {"message", "Signed out."}});
              });

    auto state = std::make_shared<NotificationState>();
    // The store's notifications, or none when the caller has no store.
    auto feedOf = [](const RecordedRequest &request) -> const std::vector<DemoNotification> * {
        const std::optional<RetailCaller> caller = retailCaller(request);
        if (!caller || !caller->store)
            return nullptr;
        return &notificationsOf(*caller->store);
    };
    retail.on("GET", QStringLiteral("/api/v1/notifications/unread-count"),
              [state, feedOf](const RecordedRequest &request, const RouteParams &) {
                  if (!retailCaller(request))
                      return unauthenticated();
                  int unread = 0;
                  if (const auto *feed = feedOf(request)) {
                      for (const DemoNotification &notification : *feed)
                          unread +=
                              state->read.contains(QString::fromUtf8(notification.id)) ? 0 : 1;
                  }
                  return ok(Json{{"data", {{"unread", unread}}}});
              });
    retail.on(
        "GET", QStringLiteral("/api/v1/notifications"),
        [state, feedOf](const RecordedRequest &request, const RouteParams &) {
            if (!retailCaller(request))
                return unauthenticated();
            Json list = Json::array();
            if (const auto *feed = feedOf(request)) {
                for (const DemoNotification &notification : *feed)
                    list.push_back(notificationJson(notification, *state));
            }
            const auto total = list.size();
            return ok(Json{
                {"data", std::move(list)},
                {"meta",
                 {{"current_page", 1}, {"last_page", 1}, {"per_page", 25}, {"total", total}}}});
        });
    retail.on("POST", QStringLiteral("/api/v1/notifications/:id/read"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  if (!retailCaller(request))
                      return unauthenticated();
                  state->read.insert(params.value(QStringLiteral("id")));
                  return ok(Json{{"success", true}});
              });
    retail.on("POST", QStringLiteral("/api/v1/notifications/read-all"),
              [state, feedOf](const RecordedRequest &request, const RouteParams &) {
                  if (!retailCaller(request))
                      return unauthenticated();
                  if (const auto *feed = feedOf(request)) {
                      for (const DemoNotification &notification : *feed)
                          state->read.insert(QString::fromUtf8(notification.id));
                  }
                  return ok(Json{{"success", true}});
              });
    retail.on("GET", QStringLiteral("/api/v1/notifications/preferences"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  if (!retailCaller(request))
                      return unauthenticated();
                  return ok(Json{{"data", {{"push_notifications_enabled", state->pushEnabled}}}});
              });
    retail.on("PUT", QStringLiteral("/api/v1/notifications/preferences"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  if (!retailCaller(request))
                      return unauthenticated();
                  const Json body = request.json();
                  const Json &flag = json::member(body, "push_notifications_enabled");
                  if (flag.is_boolean())
                      state->pushEnabled = flag.get<bool>();
                  return ok(Json{{"data", {{"push_notifications_enabled", state->pushEnabled}}}});
              });

    registerDemoDashboardRoutes(retail);

    retail.on("GET", QStringLiteral("/api/v1/inventory/locations"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<RetailCaller> caller = retailCaller(request);
                  if (!caller)
                      return unauthenticated();
                  if (!caller->store)
                      return failure(404, "No store selected.");
                  Json list = Json::array();
                  for (const DemoLocation &location : locationsOf(*caller->store))
                      list.push_back(locationJson(location));
                  return ok(Json{{"data", std::move(list)}});
              });
    // The levels in pages of the size asked for, each moved by the inventory writes booked.
    auto stockBook = std::make_shared<DemoStockBook>();
    retail.on(
        "GET", QStringLiteral("/api/v1/inventory/locations/:id/levels"),
        [stockBook, catalogueProduct](const RecordedRequest &request, const RouteParams &params) {
            const std::optional<RetailCaller> caller = retailCaller(request);
            if (!caller)
                return unauthenticated();
            if (!caller->store)
                return failure(404, "No store selected.");
            const QString id = params.value(QStringLiteral("id"));
            const QString storeId = QString::fromLatin1(caller->store->id);
            const std::vector<DemoLocation> locations = locationsOf(*caller->store);
            for (std::size_t index = 0; index < locations.size(); ++index) {
                if (id != QLatin1String(locations[index].id))
                    continue;
                const QString productId = request.queryValue(QStringLiteral("product_id"));
                const int perPage =
                    std::max(1, request.queryValue(QStringLiteral("per_page")).toInt() > 0
                                    ? request.queryValue(QStringLiteral("per_page")).toInt()
                                    : 50);
                const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
                Json matching = Json::array();
                for (const DemoProduct &product : products()) {
                    if (productId.isEmpty() || productId == QLatin1String(product.productId)) {
                        matching.push_back(levelJson(
                            product, locations[index], int(index) * 3,
                            stockBook->shift(storeId, id, QString::fromLatin1(product.variantId))));
                    }
                }
                // Any other product's variants have stock too, read one product at a time; the
                // whole location's list names those a write has moved.
                if (matching.empty() && !productId.isEmpty()) {
                    for (Json &level : catalogueLevelsJson(catalogueProduct(productId),
                                                           locations[index], *stockBook, storeId))
                        matching.push_back(std::move(level));
                } else if (productId.isEmpty()) {
                    if (storeId == QLatin1String(demo::kMartId)) {
                        for (Json &level :
                             demoColaLevelsJson(catalogueProduct(QStringLiteral("p-7")),
                                                locations[index], *stockBook, storeId))
                            matching.push_back(std::move(level));
                    }
                    QStringList moved;
                    const QString prefix = DemoStockBook::keyOf(storeId, id, QString());
                    for (auto entry = stockBook->shifts.cbegin(); entry != stockBook->shifts.cend();
                         ++entry) {
                        const QString variantId = entry.key().mid(prefix.size());
                        const bool seeded = std::any_of(
                            products().begin(), products().end(), [&](const DemoProduct &p) {
                                return variantId == QLatin1String(p.variantId);
                            });
                        const bool cola = storeId == QLatin1String(demo::kMartId) &&
                                          (variantId == QLatin1String("v-7") ||
                                           variantId == QLatin1String("v-9"));
                        if (entry.key().startsWith(prefix) && !seeded && !cola)
                            moved << variantId;
                    }
                    moved.sort();
                    for (const QString &variantId : std::as_const(moved)) {
                        const Json product = catalogueProduct(variantId);
                        for (Json &level :
                             catalogueLevelsJson(product, locations[index], *stockBook, storeId)) {
                            if (json::toQString(json::member(level, "variant_id")) == variantId)
                                matching.push_back(std::move(level));
                        }
                    }
                }
                const int total = int(matching.size());
                Json levels = Json::array();
                for (int at = (page - 1) * perPage; at < std::min(total, page * perPage); ++at)
                    levels.push_back(matching[std::size_t(at)]);
                return ok(Json{{"data", std::move(levels)},
                               {"meta",
                                {{"current_page", page},
                                 {"last_page", std::max(1, (total + perPage - 1) / perPage)},
                                 {"per_page", perPage},
                                 {"total", total}}}});
            }
            return failure(404, "No such location.");
        });
    registerDemoInventoryRoutes(
        retail, stockBook,
        [catalogueProduct](const QString &storeId, const QString &locationId,
                           const QString &variantId) -> std::optional<Json> {
            const RetailStore *store = retailStoreById(storeId);
            if (!store)
                return std::nullopt;
            const std::vector<DemoLocation> locations = locationsOf(*store);
            for (std::size_t index = 0; index < locations.size(); ++index) {
                if (locationId != QLatin1String(locations[index].id))
                    continue;
                for (const DemoProduct &product : products()) {
                    if (variantId == QLatin1String(product.variantId))
                        return levelJson(product, locations[index], int(index) * 3, 0);
                }
                if (std::optional<Json> level =
                        catalogueSeededLevelOf(catalogueProduct, locations[index], variantId))
                    return level;
            }
            return std::nullopt;
        });
    registerDemoReturnRoutes(retail);
    registerDemoOrderRoutes(retail);
    registerDemoOrderDetailRoutes(retail);
    registerDemoShippingRoutes(retail);
    registerDemoCustomerRoutes(retail);
    registerDemoCustomerFieldRoutes(retail);
    registerDemoSessionRoutes(retail);
    registerDemoSessionAdminRoutes(retail);
    registerDemoReportRoutes(retail);
    registerDemoReceiptSettingsRoutes(retail);
    registerDemoSyncRoutes(retail);
    registerDemoEreceiptRoutes(retail);
    registerDemoBarcodeRoutes(retail);
    registerDemoHeldOrderRoutes(retail);
    registerDemoRegisterRoutes(retail);
    registerDemoQuotationRoutes(retail);
    registerDemoLoyaltyRoutes(retail);
    const DemoExpensesReport expensesReport = registerDemoExpenseRoutes(retail);
    registerDemoMarketingAdminRoutes(retail);
    registerDemoOrderFulfilmentRoutes(retail);
    registerDemoOrderActionRoutes(retail);
    registerDemoOrderSettlementRoutes(retail);
    registerDemoOrderCorrectionRoutes(retail);
    registerDemoOrderProofRoutes(retail);
    registerDemoPosReportRoutes(retail);
    registerDemoInsuranceReportRoutes(retail);
    registerDemoStockProfitReportRoutes(retail, expensesReport);
    registerDemoCustomerImportRoutes(retail);
    registerDemoProductImportRoutes(retail);
    registerDemoOnboardingRetailRoutes(retail);
    registerDemoAdminSettingsRoutes(retail);
}

// ---- restaurant backend --------------------------------------------------------------------

// The bistro's menu import (CSV and photo extraction, the import once per "request_id", a
// menu's CSV export) and its item pictures (upload, generation, the pictures themselves, shown
// only with a restaurant token), in demo_routes_restaurant_menu_import.cpp.
void registerDemoRestaurantMenuImportRoutes(FakeBackend &restaurant);

void registerDemoRestaurantRoutes(FakeBackend &restaurant)
{
    restaurant.onJson("GET", QStringLiteral("/api/v1/health"), Json{{"status", "ok"}});

    // The account's access token for a restaurant token: account-level, or scoped to the
    // restaurant asked for.
    restaurant.on("POST", QStringLiteral("/api/v1/auth/sso/exchange"),
                  [](const RecordedRequest &request, const RouteParams &) {
                      const Account *account =
                          accountOfAccessToken(bodyText(request, "access_token"));
                      if (!account)
                          return failure(401, "The access token is not valid.");
                      const QString id = QString::fromUtf8(account->id);
                      const QString restaurantId = bodyText(request, "restaurant_id");
                      if (restaurantId.isEmpty())
                          return ok(Json{{"success", true},
                                         {"data", {{"token", text(token(kRestaurant, id))}}}});
                      if (restaurantId != QLatin1String(demo::kBistroId))
                          return failure(403, "You are not a member of this restaurant.");
                      return ok(Json{{"success", true},
                                     {"data",
                                      {{"token", text(token(kRestaurant, id, restaurantId))},
                                       {"restaurant_id", demo::kBistroId}}}});
                  });

    restaurant.on("GET", QStringLiteral("/api/v1/platform/bootstrap"),
                  [](const RecordedRequest &request, const RouteParams &) {
                      const std::optional<RestaurantCaller> caller = restaurantCaller(request);
                      if (!caller)
                          return unauthenticated();
                      const Account &account = *caller->account;
                      Json memberships = Json::array();
                      if (!account.registered)
                          memberships.push_back(Json{
                              {"id", text(QStringLiteral("m-") + QString::fromUtf8(account.id))},
                              {"role", "owner"},
                              {"restaurant", restaurantJson()}});
                      for (Json &created : createdMemberships(account))
                          memberships.push_back(std::move(created));
                      return ok(Json{{"success", true},
                                     {"data",
                                      {{"user",
                                        {{"id", account.id},
                                         {"name", text(account.name())},
                                         {"email", emailOf(account)}}},
                                       {"restaurants", std::move(memberships)}}}});
                  });

    restaurant.on("GET", QStringLiteral("/api/v1/auth/staff/current"),
                  [](const RecordedRequest &request, const RouteParams &) {
                      const std::optional<RestaurantCaller> caller = restaurantCaller(request);
                      if (!caller)
                          return unauthenticated();
                      if (!caller->atBistro)
                          return failure(403, "Select a restaurant first.");
                      return ok(
                          Json{{"data", caller->staff ? restaurantStaffJson(*caller->staff)
                                                      : restaurantOwnerJson(*caller->account)}});
                  });

    restaurant.on(
        "POST", QStringLiteral("/api/v1/auth/pin/login"),
        [](const RecordedRequest &request, const RouteParams &) {
            const std::optional<RestaurantCaller> caller = restaurantCaller(request);
            if (!caller)
                return unauthenticated();
            if (!caller->atBistro)
                return invalid("pin", "Select a restaurant before signing in.");
            const StaffMember *member = staffByPin(restaurantStaff(), bodyText(request, "pin"));
            if (!member)
                return invalid("pin", "The PIN is not correct.");
            const QString session =
                token(kRestaurant, QString::fromUtf8(caller->account->id),
                      QString::fromLatin1(demo::kBistroId), QString::fromUtf8(member->id));
            return ok(Json{
                {"data", {{"token", text(session)}, {"staff", restaurantStaffJson(*member)}}}});
        });

    restaurant.on("GET", QStringLiteral("/api/v1/staff"),
                  [](const RecordedRequest &request, const RouteParams &) {
                      if (std::optional<FakeResponse> refusal = demoRestaurantRefusal(request))
                          return std::move(*refusal);
                      const QString activeOnly = request.queryValue(QStringLiteral("active_only"));
                      const bool onlyActive =
                          activeOnly == QLatin1String("true") || activeOnly == QLatin1String("1");
                      Json staff = Json::array();
                      for (const Json &member : demoBistroStaff()) {
                          if (!onlyActive || json::member(member, "status") == Json("active"))
                              staff.push_back(member);
                      }
                      return ok(Json{{"data", std::move(staff)}});
                  });

    restaurant.on("GET", QStringLiteral("/api/v1/auth/session"),
                  [](const RecordedRequest &request, const RouteParams &) {
                      if (!restaurantCaller(request))
                          return unauthenticated();
                      return ok(Json{{"active", true}});
                  });
    restaurant.on("POST", QStringLiteral("/api/v1/auth/logout"),
                  [](const RecordedRequest &, const RouteParams &) {
                      return ok(Json{{"success", true}, {"message", "Signed out."}});
                  });
    registerDemoRestaurantSettingsRoutes(restaurant);
    registerDemoRestaurantMenuRoutes(restaurant);
    registerDemoRestaurantMenuImportRoutes(restaurant);
    registerDemoRestaurantStationRoutingRoutes(restaurant);
    const std::shared_ptr<DemoBistroFloor> floor = registerDemoRestaurantFloorRoutes(restaurant);
    registerDemoRestaurantFloorEditorRoutes(restaurant, floor);
    registerDemoRestaurantOrderRoutes(restaurant, floor);
    registerDemoRestaurantKitchenRoutes(restaurant, floor);
    registerDemoRestaurantKitchenActionRoutes(restaurant, floor);
    registerDemoRestaurantOfflineConfigRoutes(restaurant);
    registerDemoRestaurantCashDrawerRoutes(restaurant, floor);
    registerDemoRestaurantCustomerRoutes(restaurant);
    registerDemoRestaurantDeliveryRoutes(restaurant);
    registerDemoRestaurantCateringRoutes(restaurant, demoToday());
    registerDemoRestaurantWasteRoutes(restaurant, demoToday());
    registerDemoRestaurantAnalyticsRoutes(restaurant);
    registerDemoRestaurantInventoryRoutes(restaurant);
    registerDemoRestaurantFoodSafetyRoutes(restaurant);
    registerDemoRestaurantAiRoutes(restaurant);
    registerDemoRestaurantReservationRoutes(restaurant, floor, demoNow());
    registerDemoRestaurantOfflineSalesRoutes(restaurant, floor);
    registerDemoRestaurantHotelRoutes(restaurant);
    registerDemoRestaurantDashboardRoutes(restaurant);
    registerDemoRestaurantLoyaltyRoutes(restaurant);
    registerDemoRestaurantReportsRoutes(restaurant);
    registerDemoRestaurantPaymentRoutes(restaurant);
    registerDemoRestaurantStaffRoutes(restaurant);
    registerDemoRestaurantTableQrRoutes(restaurant, floor);
    registerDemoRestaurantGuestRequestRoutes(restaurant);
    registerDemoRestaurantSchedulingRoutes(restaurant, demoToday());
    registerDemoOnboardingRestaurantRoutes(restaurant);
}

void registerDemoRoutes(FakeBackend &retail, FakeBackend &restaurant, FakeBackend &auth,
                        int catalogueProducts)
{
    // The connectivity probe asks each origin with HEAD; any answer means reachable.
    for (FakeBackend *backend : {&retail, &restaurant, &auth})
        backend->on("HEAD", QStringLiteral("/"), FakeResponse::empty(200));
    registerDemoRetailRoutes(retail, catalogueProducts);
    registerDemoRestaurantRoutes(restaurant);
    registerDemoRestaurantHistoryRoutes(restaurant, demoNow());
    registerDemoRestaurantTipsRoutes(restaurant, demoToday());
    registerDemoRestaurantTimeClockRoutes(restaurant, demoNow());
    registerDemoRestaurantShiftRoutes(restaurant, demoToday());
    registerDemoRestaurantStaffOpsRoutes(restaurant, demoToday());
    registerDemoTransferMonitorRoutes(retail, restaurant);
    registerDemoAuthRoutes(auth);
}

} // namespace kelvra::test
