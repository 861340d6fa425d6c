// Kitchen ticket records: the stable job id, the destination's rules as a stored destination
// meets them, and the stored forms of jobs and send intents read back as written.

#include "data/models/restaurant/preparation_print_models.h"

#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelvra {
namespace {

Json preparationDestinationJson(Json extra = Json::object())
{
    Json json{{"station_id", "st-1"}, {"station_name", "Grill"}, {"address", "192.168.1.50"}};
    for (auto &[key, value] : extra.items())
        json[key] = value;
    return json;
}

// The sentence the read fails with, empty when it reads.
QString preparationDestinationRefusal(const Json &json)
{
    try {
        PreparationPrinterDestination::fromJson(json);
        return QString();
    } catch (const PreparationPrinterArgumentError &error) {
        return error.message();
    } catch (const FormatException &error) {
        return QStringLiteral("format: ") + error.message();
    }
}

TEST(StablePreparationJobIdTest, GivesTheSameIdForTheSameLinesInAnyOrderAndDiffersPerInput)
{
    EXPECT_EQ(stablePreparationJobId({"line-2", "line-1"}, PreparationPrintKind::initial, "o-42",
                                     "r-17", "st-grill"),
              QStringLiteral("prep-ci0xNx9vLTQyH3N0LWdyaWxsH2luaXRpYWwfbGluZS0xH2xpbmUtMg"));
    EXPECT_EQ(QStringLiteral("intent-") + stablePreparationJobId({"line-1", "line-2"},
                                                                 PreparationPrintKind::addition,
                                                                 "o-42", "r-17", "send"),
              QStringLiteral("intent-prep-ci0xNx9vLTQyH3NlbmQfYWRkaXRpb24fbGluZS0xH2xpbmUtMg"));

    const QString base =
        stablePreparationJobId({"a", "b"}, PreparationPrintKind::initial, "o", "r", "s");
    EXPECT_EQ(base,
              stablePreparationJobId({"b", "a"}, PreparationPrintKind::initial, "o", "r", "s"));
    EXPECT_NE(base,
              stablePreparationJobId({"a", "b"}, PreparationPrintKind::initial, "o", "r", "t"));
    EXPECT_NE(base,
              stablePreparationJobId({"a", "b"}, PreparationPrintKind::addition, "o", "r", "s"));
    EXPECT_NE(base,
              stablePreparationJobId({"a", "b"}, PreparationPrintKind::initial, "p", "r", "s"));
    EXPECT_NE(base,
              stablePreparationJobId({"a", "b"}, PreparationPrintKind::initial, "o", "q", "s"));
    // Bytes that base64 writes as "+" and "/" and a length that needs padding.
    const QString awkward = stablePreparationJobId({QStringLiteral("\u00fb\u00ff?>")},
                                                   PreparationPrintKind::initial, "o", "r", "~~~");
    EXPECT_EQ(awkward, QStringLiteral("prep-ch9vH35-fh9pbml0aWFsH8O7w78_Pg"));
}

TEST(PreparationPrinterDestinationTest, HostRule)
{
    struct HostCase {
        QString host;
        bool valid;
    };
    const QList<HostCase> cases{
        {"192.168.1.50", true},
        {"kitchen-printer.local", true},
        {"fe80::1", true},
        {"  printer.local ", true},
        {"192.168.1", false},
        {"300.1.1.1", false},
        {"-printer", false},
        {"printer-", false},
        {"a..b", false},
        {".a", false},
        {"a.", false},
        {"kitchen printer", false},
        {"", false},
        {QString(254, u'a'), false},
        {QString(64, u'a') + QStringLiteral(".local"), false},
        {QString(63, u'a') + QStringLiteral(".local"), true},
    };
    for (const HostCase &c : cases)
        EXPECT_EQ(PreparationPrinterDestination::isValidHost(c.host), c.valid)
            << c.host.toStdString();
}

TEST(PreparationPrinterDestinationTest, ReadingAppliesDefaultsAndTheFirstBrokenRule)
{
    const PreparationPrinterDestination plain =
        PreparationPrinterDestination::fromJson(preparationDestinationJson());
    EXPECT_EQ(plain.port, 9100);
    EXPECT_EQ(plain.paperWidth, PaperWidth::mm80);
    EXPECT_TRUE(plain.autoCut);
    EXPECT_EQ(plain.connection, PreparationPrinterConnection::network);
    EXPECT_EQ(PreparationPrinterDestination::fromJson(plain.toJson()), plain);
    EXPECT_EQ(PreparationPrinterDestination::fromJson(
                  preparationDestinationJson({{"port", 9100.9}, {"paper_width", "mm100"}}))
                  .port,
              9100);

    struct RuleCase {
        Json extra;
        QString refusal;
    };
    const QString portRule = QStringLiteral("Use a port from 1 to 65535.");
    const QList<RuleCase> cases{
        {{{"station_id", " "}}, "Choose a kitchen station supplied by the server."},
        {{{"address", "a..b"}}, "Enter a valid printer IP address or host name."},
        {{{"connection", "bluetooth"}, {"address", "00:11:22:AA:bb:CC"}}, ""},
        {{{"connection", "bluetooth"}, {"address", "00-11-22-AA-bb-CC"}},
         "Choose a paired Bluetooth printer with a valid address."},
        {{{"connection", "bluetooth"}, {"address", "0011.22AA.bbCC"}},
         "Choose a paired Bluetooth printer with a valid address."},
        {{{"connection", "windows"}, {"address", " "}, {"port", 0}},
         "Choose an installed Windows printer queue."},
        {{{"port", 70000}}, portRule},
        {{{"connection", "windows"}, {"address", "Kitchen"}, {"port", 70000}}, portRule},
        {{{"port", 0}}, portRule},
        {{{"station_name", ""}}, "The kitchen station name cannot be empty."},
        {{{"connection", "usb"}}, "format: Unknown preparation printer connection: usb."},
    };
    for (const RuleCase &c : cases)
        EXPECT_EQ(preparationDestinationRefusal(preparationDestinationJson(c.extra)), c.refusal)
            << c.extra.dump();

    try {
        PreparationPrinterDestination::fromJson(preparationDestinationJson({{"port", 70000}}));
        FAIL() << "the port rule held";
    } catch (const PreparationPrinterArgumentError &error) {
        EXPECT_EQ(error.argument(), QStringLiteral("port"));
        EXPECT_EQ(error.value(), 70000);
    }
}

TEST(PreparationPrintJobTest, StoredJobReadsBackAndUnknownNamesTakeTheirDefaults)
{
    PreparationPrintJob job;
    job.id = QStringLiteral("prep-abc");
    job.restaurantId = QStringLiteral("r-17");
    job.orderId = QStringLiteral("o-42");
    job.orderNumber = QStringLiteral("1042");
    job.kind = PreparationPrintKind::addition;
    job.lineIds = {"line-1", "line-2"};
    job.items = {
        {"line-1", "Burger", 2, QStringLiteral("no onions"), {{"Cheese", 1}, {"Bacon", 2}}},
        {"line-2", "Fries", 1, std::nullopt, {}}};
    job.ticketNotes = QStringLiteral("table by window");
    job.createdAt =
        QDateTime::fromString(QStringLiteral("2026-12-15T11:00:00.250+02:00"), Qt::ISODateWithMs);
    job.status = PreparationPrintStatus::uncertain;
    job.stationId = QStringLiteral("st-1");
    job.stationName = QStringLiteral("Grill");
    job.destination = PreparationPrinterDestination::fromJson(preparationDestinationJson());
    job.message = QStringLiteral("Printer transfer outcome is uncertain.");
    job.isReprint = true;
    job.parentJobId = QStringLiteral("prep-old");

    const Json stored = job.toJson();
    EXPECT_EQ(stored.at("created_at"), "2026-12-15T09:00:00.250Z");
    std::vector<std::string> keys;
    for (auto &[key, value] : stored.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "id", "restaurant_id", "order_id", "order_number", "kind", "line_ids",
                        "items", "ticket_notes", "created_at", "status", "station_id",
                        "station_name", "destination", "message", "is_reprint", "parent_job_id"}));
    EXPECT_EQ(PreparationPrintJob::fromJson(stored), job);

    Json odd = stored;
    odd["status"] = "printed";
    odd["kind"] = "rush";
    odd.erase("is_reprint");
    const PreparationPrintJob read = PreparationPrintJob::fromJson(odd);
    EXPECT_EQ(read.status, PreparationPrintStatus::failed);
    EXPECT_EQ(read.kind, PreparationPrintKind::initial);
    EXPECT_FALSE(read.isReprint);

    Json brokenDestination = stored;
    brokenDestination["destination"]["connection"] = "usb";
    const QString journal = QString::fromUtf8(json::dump(Json::array({stored, brokenDestination})));
    EXPECT_THROW(preparationJobsFromDocument(journal), FormatException);
    EXPECT_EQ(preparationJobsFromDocument(preparationJobsDocument({job, read})),
              (QList<PreparationPrintJob>{job, read}));

    const PreparationPrintJob kept = job.copyWith(PreparationPrintStatus::submitted);
    EXPECT_EQ(kept.message, job.message);
    EXPECT_EQ(job.copyWith(PreparationPrintStatus::failed, QStringLiteral("x")).message,
              QStringLiteral("x"));
}

TEST(PreparationPrintJobTest, AStoredDestinationIsReadAsKeptAndCheckedOnlyWhenUsed)
{
    const Json badPort = preparationDestinationJson(Json{{"port", 0}});
    Json stored{{"id", "prep-abc"},
                {"restaurant_id", "r-17"},
                {"order_id", "o-42"},
                {"order_number", "1042"},
                {"created_at", "2026-12-15T09:00:00.000Z"},
                {"destination", badPort}};
    const QString journal = QString::fromUtf8(json::dump(Json::array({stored})));
    const QList<PreparationPrintJob> jobs = preparationJobsFromDocument(journal);
    ASSERT_EQ(jobs.size(), 1);
    ASSERT_TRUE(jobs.first().destination);
    EXPECT_EQ(jobs.first().destination->port, 0);
    EXPECT_EQ(preparationDestinationRefusal(badPort),
              QStringLiteral("Use a port from 1 to 65535."));
    EXPECT_THROW(
        preparationDestinationsFromDocument(QString::fromUtf8(json::dump(Json::array({badPort})))),
        PreparationPrinterArgumentError);

    // The values' own checks still hold inside a job.
    stored["destination"]["port"] = "9100";
    EXPECT_THROW(PreparationPrintJob::fromJson(stored), FormatException);
}

TEST(PreparationPrintBatchResultTest, EmptyBatchSucceedsAndOneUncertainJobFails)
{
    EXPECT_TRUE(PreparationPrintBatchResult{}.succeeded());
    EXPECT_FALSE(PreparationPrintBatchResult{}.hasFailures());
    const PreparationPrintBatchResult mixed{
        {PreparationPrintJob{.status = PreparationPrintStatus::submitted},
         PreparationPrintJob{.status = PreparationPrintStatus::uncertain}}};
    EXPECT_FALSE(mixed.succeeded());
    EXPECT_TRUE(mixed.hasFailures());
}

TEST(PreparationDocumentTest, AbsentReadsEmptyAndOtherShapesFailWithTheirSentence)
{
    EXPECT_TRUE(preparationDestinationsFromDocument(std::nullopt).isEmpty());
    struct DocumentCase {
        std::function<void(const QString &)> read;
        QString sentence;
    };
    const QList<DocumentCase> cases{
        {[](const QString &text) { preparationDestinationsFromDocument(text); },
         "Saved preparation printer settings are invalid."},
        {[](const QString &text) { preparationJobsFromDocument(text); },
         "Saved preparation print history is invalid."},
        {[](const QString &text) { preparationIntentsFromDocument(text); },
         "Saved preparation send intents are invalid."},
    };
    for (const DocumentCase &c : cases) {
        for (const QString &text :
             {QStringLiteral("{}"), QStringLiteral("[1]"), QStringLiteral("not json")}) {
            try {
                c.read(text);
                ADD_FAILURE() << text.toStdString() << " was read";
            } catch (const FormatException &error) {
                EXPECT_EQ(error.message(), c.sentence);
            }
        }
    }
}

Json preparationIntentJson()
{
    const Json order{
        {"id", "o-42"},      {"restaurant_id", "r-17"}, {"order_number", "1042"},
        {"status", "open"},  {"order_type", "dine_in"}, {"created_at", "2026-12-15T08:00:00Z"},
        {"currency", "MVR"}, {"items", Json::array()}};
    const RestaurantOrderModel before = RestaurantOrderModel::fromJson(order);
    const Json line = json::parse(QByteArray(
        R"({"id":"line-1","order_id":"o-42","menu_item_id":"m-1","menu_item_name":"Burger",)"
        R"("quantity":2,"unit_price":4.5,"total_price":9.0,"created_at":"2026-12-15T08:00:05.000Z",)"
        R"("modifiers":[],"notes":null,"course_type":null,"course_id":null,"course_name":null,)"
        R"("course_status":"pending","prep_station_id":"st-1","requires_kitchen":true,)"
        R"("status":"pending","is_fired":false,"fired_at":null,"ready_at":null,)"
        R"("seat_number":null,"updated_at":null})"));
    return Json{{"id", "intent-prep-x"},
                {"restaurant_id", "r-17"},
                {"order_id", "o-42"},
                {"before_order", before.toJson()},
                {"station_output_snapshot",
                 Json::array({Json{{"id", "st-1"}, {"output_mode", "printer_only"}}})},
                {"line_ids", Json::array({"line-1"})},
                {"items", Json::array({line})},
                {"kind", "addition"},
                {"offline_local_send", true},
                {"created_at", "2026-12-15T08:00:06.000Z"},
                {"attempted_line_ids", Json::array({"line-1"})},
                {"resolved_line_ids", Json{{"line-1", "item-9"}}},
                {"completed", false},
                {"last_error", "Kitchen printer offline"}};
}

TEST(PreparationSendIntentTest, StoredIntentReadsBackAndCopiesAsAsked)
{
    const Json stored = preparationIntentJson();
    const PreparationSendIntent intent = PreparationSendIntent::fromJson(stored);
    EXPECT_EQ(intent.toJson(), stored);
    EXPECT_EQ(intent.kind, PreparationPrintKind::addition);
    EXPECT_EQ(intent.items.value(0).id(), QStringLiteral("line-1"));
    EXPECT_EQ(preparationIntentsFromDocument(preparationIntentsDocument({intent})),
              QList<PreparationSendIntent>{intent});

    Json sparse = stored;
    sparse.erase("resolved_line_ids");
    EXPECT_TRUE(PreparationSendIntent::fromJson(sparse).resolvedLineIds.isEmpty());
    sparse["resolved_line_ids"] = Json{{"line-1", 9}, {"line-2", "a"}};
    const QMap<QString, QString> texts{{"line-1", "9"}, {"line-2", "a"}};
    EXPECT_EQ(PreparationSendIntent::fromJson(sparse).resolvedLineIds, texts);

    const PreparationSendIntent cleared = intent.copyWith(
        {.completed = true, .lastError = QStringLiteral("new"), .clearError = true});
    EXPECT_TRUE(cleared.completed);
    EXPECT_FALSE(cleared.lastError.has_value());
    EXPECT_EQ(cleared.attemptedLineIds, intent.attemptedLineIds);
    EXPECT_EQ(intent.copyWith({.lastError = QStringLiteral("new")}).lastError,
              QStringLiteral("new"));
}

} // namespace
} // namespace kelvra
