#pragma once
// The routes the standalone fake backend serves, so a development build can be tried end to
// end without real backends: account sign-in (one account with a second factor), two retail
// stores and one restaurant, staff PIN sign-in on both, and what the signed-in home reads.
// Each of the three services answers on its own backend, as the program reaches three origins.
// Each area adds its own routes here as it is built.
//
// Tokens are fixed texts derived from the account, store and staff member, so a session
// kept in the keyring survives a restart of the fake backend.

#include "foundation/utils/json.h"
#include "support/fake_backend.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvra::test {

struct DemoBistroFloor;
struct FakeResponse;
struct RecordedRequest;

// Fixtures of the demo road, named once for the program's help text and the tests. They are
// test data, never used by the application.
namespace demo {

inline constexpr auto kEmail = "demo@kelvra.test";
inline constexpr auto kMfaEmail = "mfa@kelvra.test";
// The account without an e-mail address, which signs in by this number.
inline constexpr auto kPhoneOnlyNumber = "+9607001234";
inline constexpr auto kPassword = "demo1234";
inline constexpr auto kMfaCode = "123456";
// The code that confirms a new account's e-mail address or phone number.
inline constexpr auto kVerificationCode = "123456";

inline constexpr auto kRetailManagerPin = "1111";
inline constexpr auto kRetailCashierPin = "2222";
inline constexpr auto kRestaurantManagerPin = "3333";
inline constexpr auto kRestaurantServerPin = "4444";
// Every active bistro member's time-clock PIN at start: not a sign-in PIN.
inline constexpr auto kBistroTimeClockPin = "2580";

inline constexpr auto kMartId = "11";
inline constexpr auto kMartSlug = "demo-mart";
inline constexpr auto kOutletId = "12";
inline constexpr auto kOutletSlug = "demo-outlet";
inline constexpr auto kBistroId = "21";

// The id of the bistro's staff member `number` (601 Fathimath Zahir, 602 Ahmed Rizwan, 603 to 605
// without a PIN): a UUID, as the till names servers to the restaurant backend only by UUIDs.
QString bistroStaffId(int number);

// The id of the demo's customer number `number` (1001 to 1008 in the book, 2001 on for the
// customers made at the till): a UUID, as the till sends only UUID customer ids.
QString customerId(int number);

// The bistro's member invited to an account at start (Hassan Nizam, hassan@kelvra.test).
inline constexpr int kInvitedStaffNumber = 604;
// The 64-character token of the invitation link sent to the staff member `staffId`.
QString staffInvitationToken(const QString &staffId);
// The link of the invitation waiting at start, as the program takes it on its command line.
QString staffInvitationLink();

// The accounts, stores and PINs in a few lines, for --help.
QString summary();

} // namespace demo

void registerDemoAuthRoutes(FakeBackend &auth);
void registerDemoTaxRoutes(FakeBackend &retail);
void registerDemoRetailRoutes(FakeBackend &retail, int catalogueProducts = 0);
// The catalogue holds `products` products: the hand-made ones, then generated ones up to that
// number (ids "g-1" on, SKUs "GEN-000001" on, EAN-13 barcodes from "8909", titles such as
// "Cola zero 160"); fewer than the hand-made ones serves those alone.
// Answers a reader of each product as the routes serve it now (null when there is none).
std::function<Json(const QString &productId)> registerDemoCatalogueRoutes(FakeBackend &retail,
                                                                          int products = 0);
// The catalogue's product writes, as the variant and option routes share them.
struct DemoCatalogueWrites {
    // The product as served now; null when there is none.
    std::function<Json(const std::string &productId)> current;
    // Keeps the changed product (price range and stock summed again) and answers it.
    std::function<Json(Json product)> store;
    // A multipart form's text fields, nested again from their bracketed names.
    std::function<Json(const RecordedRequest &request)> formFields;
};
// A variant's update (PUT, or a multipart POST naming "_method" PUT; "position" moves it among
// the product's variants, positions from 0), its deletion (never the last one) and the
// product's whole option set (PUT ".../options", at most 3, answered with the product).
void registerDemoVariantRoutes(FakeBackend &retail, DemoCatalogueWrites writes);
// A saved product's pictures (upload, reorder, delete) and their composition: the store's image
// generation settings and choices (on in Kelvra Demo Mart, off in Kelvra Demo Outlet), and a
// queued composition whose picture joins the product 20 seconds later on the demo clock.
void registerDemoProductImageRoutes(FakeBackend &retail, DemoCatalogueWrites writes);
// The back office's collections of each store over the catalogue's products: the three the
// register filters by, a smart one matching its rules, a draft and an archived one.
void registerDemoCollectionRoutes(FakeBackend &retail);
// One demo catalogue product in the catalogue's JSON form; null for an unknown id.
Json demoCatalogueProduct(const QString &productId);
// The product at `position` (from 0) of the served catalogue, as the routes list it at no
// location: the hand-made products come first, then the generated ones.
Json demoCatalogueProductAt(int position);
int demoCatalogueHandMadeCount();
// The selling fields of generated product `number` (from 1; position hand-made count +
// number - 1), as the routes serve it.
struct DemoGeneratedProduct {
    std::string id;
    std::string variantId;
    std::string title;
    std::string vendor;
    std::string type;
    std::string sku;
    std::string barcode;
    std::string collectionId;
    std::string imageUrl;
    double price = 0;
    int stock = 0;
};
DemoGeneratedProduct demoGeneratedProduct(int number);
void registerDemoPopularRoutes(FakeBackend &retail);
void registerDemoReturnRoutes(FakeBackend &retail);
void registerDemoOrderRoutes(FakeBackend &retail);
// The orders the order routes start with, oldest first, as they serve them.
Json demoOrderBookAtStart();
// Passes each order the retail backend serves (one by id, and every one of a list) through
// `revise` on its way out, so what a demo area stored shows in the reads that follow.
void reviseDemoServedOrders(FakeBackend &retail, std::function<void(Json &order)> revise);
// The order sheet's invoice (PDF) and e-mailed receipt.
void registerDemoOrderDetailRoutes(FakeBackend &retail);
// A PDF of one page per content stream, every page of that size in points, with Helvetica as
// /F1 and Helvetica-Bold as /F2 (WinAnsi encoded).
QByteArray demoPdf(const QList<QByteArray> &pageContents, int pageWidth, int pageHeight);
// A one-page PDF in Helvetica with the content stream's text, on a page of that size in points.
QByteArray demoOnePagePdf(const QByteArray &content, int pageWidth, int pageHeight);
// `text` as a PDF string for those fonts, "(...)": brackets and backslashes escaped, Latin-1
// letters kept, any other character written as "?".
QByteArray demoPdfText(const QString &text);
// Registered after the order routes: lays its changes over what they serve.
void registerDemoOrderFulfilmentRoutes(FakeBackend &retail);
// Registered after the fulfilment routes: an order's ready-for-pickup and picked-up steps.
void registerDemoOrderActionRoutes(FakeBackend &retail);
// Registered after the order routes: settlement of an overpayment, detail corrections and
// insurer payments on claims.
void registerDemoOrderSettlementRoutes(FakeBackend &retail);
// Registered after the order routes: item adjustments and delivery addresses, previewed then
// committed once per idempotency key.
void registerDemoOrderCorrectionRoutes(FakeBackend &retail);
// Registered after the order routes: the transfer order's pending proof, and approvals that
// mark the order paid.
void registerDemoOrderProofRoutes(FakeBackend &retail);
void registerDemoShippingRoutes(FakeBackend &retail);
void registerDemoCustomerRoutes(FakeBackend &retail);
void registerDemoCustomerFieldRoutes(FakeBackend &retail);
void registerDemoCustomerImportRoutes(FakeBackend &retail);
// Bulk product imports over the catalogue (registered after it): uploads, jobs that advance as
// they are read, retry, cancel, the error report, the template and the image localisation.
void registerDemoProductImportRoutes(FakeBackend &retail);
// The demo's import template: two good rows and one whose price is no number.
QByteArray demoProductImportTemplate();
void registerDemoSessionRoutes(FakeBackend &retail);
void registerDemoSessionAdminRoutes(FakeBackend &retail);
// The sales reports over any period and their CSV and PDF exports.
void registerDemoReportRoutes(FakeBackend &retail);
// False for a request of a signed-in staff member whose abilities hold no reports scope.
bool demoCallerReadsReports(const RecordedRequest &request);
// The back-office dashboard of any period, with every part the screen shows.
void registerDemoDashboardRoutes(FakeBackend &retail);
// The point-of-sale summary, the paged cash movements and the X and Z reports as JSON.
void registerDemoPosReportRoutes(FakeBackend &retail);
// Kelvra Demo Mart's month of insurance claims and their insurer payments; registered after the
// order routes, whose claims it leaves to them.
void registerDemoInsuranceReportRoutes(FakeBackend &retail);
// The expenses report's answer to a request of it: the period's bills of the asked store.
using DemoExpensesReport = std::function<Json(const RecordedRequest &)>;
// The profit, sale profitability, stock, reconciliation and expense reports and their CSVs;
// `expenses` answers the expenses report.
void registerDemoStockProfitReportRoutes(FakeBackend &retail, DemoExpensesReport expenses);
void registerDemoReceiptSettingsRoutes(FakeBackend &retail);
void registerDemoSyncRoutes(FakeBackend &retail);
void registerDemoEreceiptRoutes(FakeBackend &retail);
void registerDemoBarcodeRoutes(FakeBackend &retail);
void registerDemoHeldOrderRoutes(FakeBackend &retail);
void registerDemoRegisterRoutes(FakeBackend &retail);
void registerDemoQuotationRoutes(FakeBackend &retail);
void registerDemoLoyaltyRoutes(FakeBackend &retail);
// The customer book as it stands at start, oldest first, in the customer JSON form.
std::vector<Json> demoCustomersAtStart();
// Kelvra Demo Mart's loyalty programme: its settings, figures, fifty member accounts of the
// book's customers, rewards, earning rules and tiers, the account writes and the two jobs.
void registerDemoLoyaltyProgrammeRoutes(FakeBackend &retail);
// Kelvra Demo Mart's bills with their workflow and payments, vendors, categories and schedules.
// Answers the expenses report over those bills.
DemoExpensesReport registerDemoExpenseRoutes(FakeBackend &retail);
// The store administration panel's documents, notification types and logs, abandoned carts and
// the protected writes with their step-up approvals (registered after the session routes, so its
// step-up route answers).
void registerDemoAdminSettingsRoutes(FakeBackend &retail);
// A protected write's check: none when the request may write with `ability` (its caller's own
// or an approved step-up token), else the refusal to answer.
using DemoWriteRefusal =
    std::function<std::optional<FakeResponse>(const RecordedRequest &request, const char *ability)>;
// The commerce sections' documents and record writes (tax settings and rates), registered by
// the administration routes with their write check.
void registerDemoCommerceSettingsRoutes(FakeBackend &retail, DemoWriteRefusal refusal);
// Each store's staff members with their writes (staff section of the administration panel),
// registered by the administration routes with their write check.
void registerDemoStaffAdminRoutes(FakeBackend &retail, DemoWriteRefusal refusal);
// Each store's image generation settings as saved from the administration panel.
void registerDemoAiImageSettingsRoutes(FakeBackend &retail, DemoWriteRefusal refusal);
// The inventory section's settings save and location writes over what the inventory routes
// serve, registered by the administration routes with their write check.
void registerDemoInventorySettingsRoutes(FakeBackend &retail, DemoWriteRefusal refusal);
// The online store's setup document, custom domain, theme presets and installed themes, and the
// storefront's theme preview page. Registered by registerDemoAdminSettingsRoutes.
void registerDemoStorefrontRoutes(FakeBackend &retail, DemoWriteRefusal refusal);
// The storefront's content pages with their writes. Registered by
// registerDemoAdminSettingsRoutes.
void registerDemoStorefrontPageRoutes(FakeBackend &retail, DemoWriteRefusal refusal);
// The theme preview's signed link (on this backend's origin) and the storefront page it
// opens. Registered by registerDemoStorefrontRoutes.
void registerDemoThemePreviewRoutes(FakeBackend &retail);
// Who a retail request speaks for: its store (the token's, else the store headers'), its staff
// member (empty for the account's own token) and what it may do; none without a demo retail
// token.
struct DemoRetailCallerView {
    QString storeId;
    QString staffId;
    QStringList abilities;
};
std::optional<DemoRetailCallerView> demoRetailCallerView(const RecordedRequest &request);
// The name of the retail staff member who signs in at the till under `staffId`; empty for
// another id.
QString demoRetailStaffName(const QString &staffId);
// Kelvra Demo Mart's discounts with their applications and its gift cards with their movements.
void registerDemoMarketingAdminRoutes(FakeBackend &retail);

// What the demo's inventory writes changed: each store's, location's and variant's stock
// moved from its seeded figure, kept for the backend's life.
struct DemoStockBook {
    QHash<QString, double> shifts; // "store|location|variant" -> change since the seed
    static QString keyOf(const QString &store, const QString &location, const QString &variant)
    {
        return store + QLatin1Char('|') + location + QLatin1Char('|') + variant;
    }
    double shift(const QString &store, const QString &location, const QString &variant) const
    {
        return shifts.value(keyOf(store, location, variant));
    }
    // Lists a change booked elsewhere (a count's line) in the store's adjustment history:
    // store, the record as the history answers it. Set by registerDemoInventoryRoutes.
    std::function<void(const QString &, Json)> recordAdjustment;
};

// The stores' inventory settings (Demo Mart tracks batches, costs by "wac" and has both
// capabilities; Demo Outlet none), the adjustments list (Demo Mart: sixty at Main floor) and
// detail, quantity changes (adjust and set, a repeated Idempotency-Key answers the first result
// and books nothing) and cost corrections, over `book`. `levelOf(store, location, variant)` gives
// the seeded level or none.
void registerDemoInventoryRoutes(
    FakeBackend &retail, std::shared_ptr<DemoStockBook> book,
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf);
// The stores' stock batches (Demo Mart's Tuna flakes at Main floor in three: one expiring
// within the month, one expired, one sold out; Coconut water and Basmati rice there counted
// before batch tracking): the list and its filters, detail, movements, affected orders, the
// expiring and expired lists, variant summaries, unbatched stock and every batch write, kept
// for the backend's life. Registered by registerDemoInventoryRoutes, which books through the
// answer a quantity change that names a batch.
// One active batch's share of a variant's stock at a location.
struct DemoBatchShare {
    QString batchId;
    QString batchNumber;
    double onHand = 0; // available plus committed there
};
struct DemoBatchStock {
    // The batch's on hand at the location (available plus committed); none when the store has
    // no such batch there.
    std::function<std::optional<double>(const QString &store, const QString &batchId,
                                        const QString &locationId)>
        onHandAt;
    // The store's active batches of the variant with a level at the location, in seed order.
    std::function<QList<DemoBatchShare>(const QString &store, const QString &variantId,
                                        const QString &locationId)>
        sharesAt;
    // Moves the batch's available quantity there by `change`, with a movement in its history.
    std::function<void(const QString &store, const QString &batchId, const QString &locationId,
                       double change, const QString &reason)>
        change;
};
DemoBatchStock registerDemoInventoryBatchRoutes(FakeBackend &retail);
// Goods receipts over `book`: the history (Demo Mart: fourteen at Main floor), receive and
// relocate; a repeated Idempotency-Key answers the first result and books nothing.
// Registered by registerDemoInventoryRoutes.
void registerDemoInventoryReceiptRoutes(
    FakeBackend &retail, std::shared_ptr<DemoStockBook> book,
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf);
// Stock transfers over `book` with their status machine (a move it does not allow is refused
// with 422); Demo Mart has one pending and one in transit from the back store to Main floor.
// A repeated Idempotency-Key answers the first result. Registered by registerDemoInventoryRoutes.
void registerDemoStockTransferRoutes(
    FakeBackend &retail, std::shared_ptr<DemoStockBook> book,
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf);
// Stock counts over `book` (Demo Mart: two at Main floor): history, detail, a count that sets
// the on hand and answers its variances, reversal, the count sheet template, a preview of the
// demo sheet (two lines, one error, one warning), and the history's and a count's exports.
// Registered by registerDemoInventoryRoutes; with `batches`, a store that tracks batches gets
// a sheet row per batch.
void registerDemoInventoryCountRoutes(
    FakeBackend &retail, std::shared_ptr<DemoStockBook> book,
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf,
    DemoBatchStock batches = {});
// Cost corrections at Demo Mart: a preview against the stock at Main floor under a token that
// expires ten minutes later, and its single apply (a spent or expired token answers 409).
// Registered by registerDemoInventoryRoutes.
void registerDemoCostCorrectionRoutes(
    FakeBackend &retail, std::shared_ptr<DemoStockBook> book,
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf);
// The products and stock levels exports (CSV or PDF with Content-Disposition). Registered by
// registerDemoInventoryRoutes, after the products list it renders.
void registerDemoInventoryExportRoutes(
    FakeBackend &retail, std::shared_ptr<DemoStockBook> book,
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf);
void registerDemoRestaurantRoutes(FakeBackend &restaurant);
// The bistro's dashboard overview of any range of days up to a year, with the two periods before
// it, a trend row per day, the order mix and best sellers counted from the bistro's book
// (demo_bistro_book.h), and the floor's live counters. Registered by
// registerDemoRestaurantRoutes.
void registerDemoRestaurantDashboardRoutes(FakeBackend &restaurant);
// The bistro's loyalty programme: three tiers, three rewards and its figures; a new tier or
// reward is kept for this backend's life. Registered by registerDemoRestaurantRoutes.
void registerDemoRestaurantLoyaltyRoutes(FakeBackend &restaurant);
// The bistro's operational report of any range of up to 93 days, every section counted from the
// orders of the bistro's book on those days (its history, some thirty a day, and what the floor
// sold), its servers, warnings and the comparison; each section as its CSV file. Registered by
// registerDemoRestaurantRoutes.
void registerDemoRestaurantReportsRoutes(FakeBackend &restaurant);
// The bistro's profile, hours, settings and kitchen stations, and the platform configuration;
// what is written is kept for this backend's life. Registered by registerDemoRestaurantRoutes.
void registerDemoRestaurantSettingsRoutes(FakeBackend &restaurant);
// The bistro's menus, categories, items (twelve to a page) and modifier groups, with their
// writes kept for this backend's life. Registered by registerDemoRestaurantRoutes.
void registerDemoRestaurantMenuRoutes(FakeBackend &restaurant);
// The bistro's two floors, their sections and twelve tables in every service state, the table
// actions, and the order and reservation calls the floor's table actions make; what they change
// is kept for this backend's life, in the floor it returns. Registered by
// registerDemoRestaurantRoutes.
std::shared_ptr<DemoBistroFloor> registerDemoRestaurantFloorRoutes(FakeBackend &restaurant);
// Floor plan setup's writes over that floor: plans, sections and tables created, changed and
// deleted; a create resent under its "Idempotency-Key" answers its first result again.
// Registered by registerDemoRestaurantRoutes.
void registerDemoRestaurantFloorEditorRoutes(FakeBackend &restaurant,
                                             std::shared_ptr<DemoBistroFloor> floor);
// The bistro's orders on that floor: the open orders' lines, a few finished ones, the order,
// line, course, check, payment, document and history calls; a repeated "Idempotency-Key" or
// payment "request_id" answers its first result again. Registered by
// registerDemoRestaurantRoutes.
void registerDemoRestaurantOrderRoutes(FakeBackend &restaurant,
                                       std::shared_ptr<DemoBistroFloor> floor);
// The kitchen tickets of that floor's orders, all or one station's: a ticket per station of
// each order with lines sent that was not cancelled, its lines carrying their "order_item_id";
// a paid order's ticket stays until it is bumped. Registered by registerDemoRestaurantRoutes.
void registerDemoRestaurantKitchenRoutes(FakeBackend &restaurant,
                                         std::shared_ptr<DemoBistroFloor> floor);
// The all-day counts of that floor's dishes still to make (all or one station's) and the five
// ticket actions, which move the ticket's lines on its order; a repeated "Idempotency-Key"
// answers its first result again. Registered by registerDemoRestaurantRoutes.
void registerDemoRestaurantKitchenActionRoutes(FakeBackend &restaurant,
                                               std::shared_ptr<DemoBistroFloor> floor);
// The bistro's archive of finished orders: this many, one every 3 h 10 min back from `now` over
// about ten days, in every history status and the four service types, served with the floor's
// finished orders by the history (so the last ten days fill 3 pages of 25), with their details,
// receipt PDF and receipt e-mail. Registered after registerDemoRestaurantRoutes by the demo run
// and by tests that page through the history.
inline constexpr int kDemoRestaurantHistoryArchiveSize = 70;
void registerDemoRestaurantHistoryRoutes(FakeBackend &restaurant, const QDateTime &now);
// The bistro's offline cash configuration (GET /api/v1/offline-sales/config), served for
// whatever terminal the query names. Registered by registerDemoRestaurantRoutes.
void registerDemoRestaurantOfflineConfigRoutes(FakeBackend &restaurant);
// The "data" of that answer for the terminal: the bistro's menu items with their modifier
// groups and options, the twelve tables, the active kitchen stations, its pricing policy and
// the open drawer session "cds-bistro-1".
Json demoBistroOfflineConfig(std::optional<QString> terminalId);
// What the bistro's menu, floor and kitchen areas serve as a demo run starts.
Json demoBistroMenuItemsAtStart();
Json demoBistroModifierGroupsAtStart();
Json demoBistroFloorTablesAtStart();
Json demoBistroKitchenStations();
// Every station of the settings routes, the inactive one included.
Json demoBistroAllKitchenStations();
// The bistro's settings document as a demo run starts: its "settings" (service charge, discount
// cap), "tax_config" and the rest, the one source of the rates orders and offline sales use.
Json demoBistroSettingsAtStart();
// The bistro's station setup: those stations with their preparation areas and display order,
// each written, deleted and routed for this backend's life; a station's routing is the menu
// items' "primary_station_id". Registered by registerDemoRestaurantRoutes after the settings
// and menu routes.
Json demoBistroStationSetupAtStart();
void registerDemoRestaurantStationRoutingRoutes(FakeBackend &restaurant);
// The bistro's shared cash drawer in MVR with its bills and coins, its open session
// "cds-bistro-1" and three closed days of history (each day's cash sales the bistro's book's),
// then a New Year's session in a status the
// terminal does not know ("reconciling") and 80 older closed days (85 sessions, four pages of
// 25, filtered by "status" and the opening day); every drawer write is kept for this
// backend's life, a repeated "request_id" or "Idempotency-Key" answers its first result, and a
// close off by more than the threshold needs the manager PIN 3333. Registered by
// registerDemoRestaurantRoutes.
void registerDemoRestaurantCashDrawerRoutes(FakeBackend &restaurant,
                                            std::shared_ptr<DemoBistroFloor> floor = nullptr);
// The bistro's customer book: twelve regulars searched by name, phone or e-mail, paged with
// "page" and "per_page", and new customers kept for this backend's life. Registered by
// registerDemoRestaurantRoutes.
void registerDemoRestaurantCustomerRoutes(FakeBackend &restaurant);
// The bistro's delivery board: a delivery in every status with drivers, zones and figures;
// each status step taken only from the statuses that allow it and kept for this backend's life.
// Registered by registerDemoRestaurantRoutes.
void registerDemoRestaurantDeliveryRoutes(FakeBackend &restaurant);
// The bistro's catering events in every status, most within 30 days of `today`, with the
// upcoming ones and figures; each step taken only from the statuses that allow it and kept for
// this backend's life. Registered by registerDemoRestaurantRoutes with the demo day.
void registerDemoRestaurantCateringRoutes(FakeBackend &restaurant, const QDate &today);
// The bistro's waste figures, analyses of the weeks before `today` and recommendations in every
// status; each step moves a recommendation as the server does.
void registerDemoRestaurantWasteRoutes(FakeBackend &restaurant, const QDate &today);
// The bistro's analytics for any range of days up to a year, counted from the bistro's book; a
// range that does not read is refused.
void registerDemoRestaurantAnalyticsRoutes(FakeBackend &restaurant);
// The bistro's ingredient inventory: ingredients, stock at "main" and "bar", suppliers, waste,
// history, count variance and purchase orders in every status with their steps; adjustments,
// waste, counts and receipts change the stock served, and those and a new purchase order are
// made once per "Idempotency-Key". Registered by
// registerDemoRestaurantRoutes.
void registerDemoRestaurantInventoryRoutes(FakeBackend &restaurant);
// The bistro's food-safety logs: temperature readings (one out of range), HACCP checklists,
// batches (one quarantined) and those expiring within the asked "days"; a logged reading and a
// quarantine are kept for this backend's life. Registered by registerDemoRestaurantRoutes.
void registerDemoRestaurantFoodSafetyRoutes(FakeBackend &restaurant);
// The bistro's assistant: chat answers that open a conversation ("42" first) and keep its id,
// insights of each severity, suggestions, and dismissals kept for this backend's life.
// Registered by registerDemoRestaurantRoutes.
void registerDemoRestaurantAiRoutes(FakeBackend &restaurant);
// The bistro's offline cash sales upload: each sale recorded once by its "request_id" (and in
// the bistro's book) and answered with the completed server order. Registered by
// registerDemoRestaurantRoutes.
void registerDemoRestaurantOfflineSalesRoutes(FakeBackend &restaurant,
                                              std::shared_ptr<DemoBistroFloor> floor = nullptr);
// The bistro's tips of the ten days up to `today`, their totals and the evening's pending tip
// pool with its staff allocations, served for the days asked for; a distribution is recorded
// once per "Idempotency-Key". Registered by registerDemoRoutes with today's date, and by tests
// with their clock's.
void registerDemoRestaurantTipsRoutes(FakeBackend &restaurant, const QDate &today);
// The bistro's hotel guests (rooms 204, 310 and 512) found by room and last name, and room
// charges recorded once per "request_id". Registered by registerDemoRestaurantRoutes.
void registerDemoRestaurantHotelRoutes(FakeBackend &restaurant);
// The bistro's payment transactions: every payment of the finished orders the order routes
// serve, filtered and paged, one by id, its returnable items, and manual refunds recorded once
// per "request_id" (a repeat answers its first result) into the bistro's book, with their
// receipts. Registered by registerDemoRestaurantRoutes.
void registerDemoRestaurantPaymentRoutes(FakeBackend &restaurant);
// The guest ordering codes of that floor's tables: the main dining room's on, the terrace's
// off; a table's link carries its code's version, moved on by a replacement ("rotate").
// Registered by registerDemoRestaurantRoutes.
void registerDemoRestaurantTableQrRoutes(FakeBackend &restaurant,
                                         std::shared_ptr<DemoBistroFloor> floor);
// The bistro's pending guest requests (a bill asked for at T4) and their acknowledgement.
// Registered by registerDemoRestaurantRoutes.
void registerDemoRestaurantGuestRequestRoutes(FakeBackend &restaurant);
// The bistro's staff records as GET /api/v1/staff serves them: the PIN holders, then the
// others (a server, a cook, an inactive server).
Json demoBistroStaff();
// The refusal of a restaurant request that may not be answered: 401 without a demo restaurant
// token; with `atBistro`, 403 unless it speaks for the bistro (token or "X-Restaurant-Id").
std::optional<FakeResponse> demoRestaurantRefusal(const RecordedRequest &request,
                                                  bool atBistro = true);
// The role of the staff member a restaurant request speaks for ("owner" for the account's own
// token); none without a demo restaurant token.
std::optional<QString> demoRestaurantStaffRole(const RecordedRequest &request);
// Whether `accessToken` is a demo account's access token.
bool demoAccountAccessTokenValid(const QString &accessToken);
// The demo retail store a request is for, as the store answers of the sign-in give it: its
// token's store, else the one its store headers name; none when it names no demo store.
std::optional<Json> demoRetailStoreOf(const RecordedRequest &request);
// That store's "id" as text; empty when it names no demo store.
QString demoRetailStoreIdOf(const RecordedRequest &request);
// The bistro's staff list and its changes over the staff above: members added, edited and
// terminated, PINs (unique in the bistro, the sign-in PINs included), account invitations sent,
// revoked, previewed and accepted (demo::staffInvitationToken of the member's id; member
// demo::kInvitedStaffNumber is invited at start), kept for this
// backend's life. Staff writes need a manager or the owner (403 otherwise); a repeated
// "Idempotency-Key" of a create answers its first result. Registered by
// registerDemoRestaurantRoutes.
void registerDemoRestaurantStaffRoutes(FakeBackend &restaurant);
// The bistro's time clock: its staff punch with demo::kBistroTimeClockPin, stamped `now`, and
// a week of shifts up to yesterday (one flagged) is reviewed by its owner and managers only
// (403 otherwise). Registered by registerDemoRoutes with the time of the run, and by tests with
// their clock's.
void registerDemoRestaurantTimeClockRoutes(FakeBackend &restaurant, const QDateTime &now);
// The bistro's rostered shifts: a week of them for the week of `today` (one overnight from
// 22:00 to 06:00), listed by range, staff and status, today's schedule, creates (once per
// "Idempotency-Key") and updates by owners and managers, and the attendance, cancel and no-show
// steps with the bodies the terminal sends. Registered by registerDemoRoutes with today's
// date, and by tests with their clock's.
void registerDemoRestaurantShiftRoutes(FakeBackend &restaurant, const QDate &today);
// The bistro's staff operations board: announcements (one pinned), tasks to start and complete,
// an inbox with two unread messages, staff certifications and documents, one of each expiring
// within 30 days of `today`. A repeated "Idempotency-Key" of a post answers its first
// announcement. Registered by registerDemoRoutes with the day of the run, and by tests with
// their clock's.
void registerDemoRestaurantStaffOpsRoutes(FakeBackend &restaurant, const QDate &today);
// The bistro's scheduling as of `today`: open shifts (one with a pending claim) and their
// claims, time off and its pending count, shift swaps, a weekly template with its copies and
// applications, and compliance violations. Schedule changes need the owner or a manager.
// Registered by registerDemoRestaurantRoutes with today's date, and by tests with their
// clock's.
void registerDemoRestaurantSchedulingRoutes(FakeBackend &restaurant, const QDate &today);
// The bistro's reservations and waitlist as of `now`: today's bookings in every status and
// shape (the floor's reserved "res-1" among them), availability computed from the bookings held
// and the floor's tables, and every write; a repeated "Idempotency-Key" of a create or an add
// answers its first result. Registered by registerDemoRestaurantRoutes with the time of the run.
void registerDemoRestaurantReservationRoutes(FakeBackend &restaurant,
                                             std::shared_ptr<DemoBistroFloor> floor,
                                             const QDateTime &now);
// A request's body when it is a JSON object; none otherwise.
std::optional<Json> demoObjectBody(const RecordedRequest &request);
// A bistro route: refused as demoRestaurantRefusal says, else answered by `handler`.
FakeBackend::Handler demoBistroRoute(FakeBackend::Handler handler);
using DemoBistroWrite = std::function<FakeResponse(const Json &body, const RouteParams &params)>;
// A bistro write whose body is an object (an empty one when it sent none); any other body is
// answered 400.
FakeBackend::Handler demoBistroWriteRoute(DemoBistroWrite write);
// The bistro's profile as a demo run starts.
Json demoBistroProfile();

// The bank-transfer monitor of Kelvra Demo Mart (on, "record", tolerance 2, fourteen captured
// transfers with their unpaid transfer orders; Kelvra Demo Outlet's is off) on `retail` and of
// Kelvra Demo Bistro (on, "auto", checkout verification) on `restaurant`: settings, a paired
// phone each, matching, ignoring, acknowledging and pairing kept for the backend's life (a match
// or pairing resent under its "Idempotency-Key" answers its first result), and the Bistro's
// checkout candidates of an amount, empty on the first poll and one exact-amount alert from
// the second on. Registered by registerDemoRoutes.
void registerDemoTransferMonitorRoutes(FakeBackend &retail, FakeBackend &restaurant);
// `catalogueProducts`: see registerDemoCatalogueRoutes.
void registerDemoRoutes(FakeBackend &retail, FakeBackend &restaurant, FakeBackend &auth,
                        int catalogueProducts = 0);

} // namespace kelvra::test
