// The rules of the kitchen stations page that hold without widgets: the station editor's checks
// and body, the saved station's checks, the routing selection's order and labels, the card
// texts, and the sentence each kind of failure shows.

#include "features/restaurant/settings/state/preparation_setup_model.h"

#include "data/api/request_failure.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "foundation/errors/exceptions.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <stdexcept>

using kelvra::test::fieldOf;
using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

KitchenStationModel setupStation(const char *id, const char *type, const char *mode,
                                 bool active = true, const char *store = "21")
{
    return KitchenStationModel::fromJson(Json{{"id", id},
                                              {"name", "Line"},
                                              {"restaurant_id", store},
                                              {"type", type},
                                              {"output_mode", mode},
                                              {"position", 3},
                                              {"is_active", active}});
}

std::exception_ptr setupRefusal(Json body, std::exception_ptr inner = nullptr)
{
    HttpResponse response;
    response.statusCode = 422;
    response.body = std::move(body);
    return std::make_exception_ptr(
        RequestFailure(HttpRequest{}, FailureKind::BadResponse, response, inner, u"raw"_s));
}

} // namespace

TEST(PreparationSetupModelTest, TheEditorKeepsTheAreaAndTheKdsModeItCanShow)
{
    const struct {
        std::optional<KitchenStationModel> station;
        QString chosenOutput; // empty: left as opened
        QString type;
        QString sentMode;
    } cases[] = {
        {std::nullopt, {}, u"other"_s, u"kds_only"_s},
        {setupStation("ks-1", "general", "kds_only"), {}, u"other"_s, u"kds_only"_s},
        {setupStation("ks-1", "cold", "kds_only"), {}, u"other"_s, u"kds_only"_s},
        {setupStation("ks-1", "grill", "kds_and_printer"), {}, u"grill"_s, u"kds_and_printer"_s},
        {setupStation("ks-1", "bar", "printer_only"), u"kds_only"_s, u"bar"_s, u"kds_only"_s},
        {setupStation("ks-1", "bar", "kds_and_printer"), u"printer_only"_s, u"bar"_s,
         u"printer_only"_s},
    };
    for (const auto &c : cases) {
        PreparationStationForm form(c.station);
        form.name = u"  Hot Line  "_s;
        if (!c.chosenOutput.isEmpty())
            form.output = c.chosenOutput;
        const Json body = form.body();
        EXPECT_EQ(json::toQString(fieldOf(body, "type")), c.type);
        EXPECT_EQ(json::toQString(fieldOf(body, "output_mode")), c.sentMode)
            << c.type.toStdString();
        EXPECT_EQ(fieldOf(body, "name"), Json("Hot Line"));
        EXPECT_EQ(fieldOf(body, "display_name"), Json("Hot Line"));
    }
    PreparationStationForm kdsAndPrinter(setupStation("ks-1", "grill", "kds_and_printer"));
    EXPECT_EQ(kdsAndPrinter.output, u"kds_only"_s) << "shown as a KDS station";
    EXPECT_EQ(kdsAndPrinter.position, u"3"_s);
}

TEST(PreparationSetupModelTest, NameAndDisplayOrderChecks)
{
    EXPECT_EQ(PreparationStationForm::nameProblem(u"   "_s), u"Enter a station name."_s);
    EXPECT_EQ(PreparationStationForm::nameProblem(QString(50, u'x')), std::nullopt);
    for (const QString &refused : {u"10000"_s, u"-1"_s, u"abc"_s, u""_s, u"1.5"_s})
        EXPECT_EQ(PreparationStationForm::positionProblem(refused),
                  u"Enter a number from 0 to 9999."_s)
            << refused.toStdString();
    for (const QString &accepted : {u"0"_s, u"9999"_s, u" 12 "_s})
        EXPECT_EQ(PreparationStationForm::positionProblem(accepted), std::nullopt);
}

TEST(PreparationSetupModelTest, ASavedStationMustBeThisRestaurantsAndTheEditedOne)
{
    const Json good{{"data", setupStation("ks-9", "grill", "kds_only").toJson()}};
    EXPECT_EQ(preparationSavedStation(good, u"21"_s, u"ks-9"_s).id(), u"ks-9"_s);
    EXPECT_EQ(preparationSavedStation(good, u"21"_s, std::nullopt).id(), u"ks-9"_s);

    const struct {
        Json answer;
        std::optional<QString> editedId;
        QString message;
    } refused[] = {
        {Json{{"message", "ok"}}, std::nullopt,
         u"FormatException: Station save was not confirmed."_s},
        {Json{{"data", setupStation("ks-9", "grill", "kds_only", true, "22").toJson()}},
         std::nullopt, u"Station save belongs to another restaurant."_s},
        {good, u"ks-1"_s, u"Station save belongs to another restaurant."_s},
    };
    for (const auto &c : refused) {
        try {
            preparationSavedStation(c.answer, u"21"_s, c.editedId);
            ADD_FAILURE() << "accepted " << c.message.toStdString();
        } catch (...) {
            EXPECT_EQ(preparationSetupMessage(std::current_exception()), c.message);
        }
    }

    // The list takes the saved copy in place of the old one, by display order.
    const QList<KitchenStationModel> list{setupStation("ks-1", "grill", "kds_only"),
                                          setupStation("ks-9", "bar", "kds_only")};
    const KitchenStationModel moved = KitchenStationModel::fromJson(
        Json{{"id", "ks-9"}, {"name", "Bar"}, {"restaurant_id", "21"}, {"position", 0}});
    const QList<KitchenStationModel> after = preparationStationsAfterSave(list, moved);
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after.at(0).id(), u"ks-9"_s);
    EXPECT_EQ(after.at(1).id(), u"ks-1"_s);
}

TEST(PreparationSetupModelTest, AStationListMustBeAListOfThisRestaurant)
{
    const struct {
        Json answer;
        QString message;
    } refused[] = {
        {Json{{"data", Json::object()}}, u"FormatException: Invalid kitchen station list."_s},
        {Json::object(), u"FormatException: Invalid kitchen station list."_s},
        {Json{{"data",
               Json::array({setupStation("ks-1", "grill", "kds_only", true, "7").toJson()})}},
         u"Kitchen station settings belong to another restaurant."_s},
    };
    for (const auto &c : refused) {
        try {
            preparationStationsFromAnswer(c.answer, u"21"_s);
            ADD_FAILURE() << "accepted " << c.message.toStdString();
        } catch (...) {
            EXPECT_EQ(preparationSetupMessage(std::current_exception()), c.message);
        }
    }
}

TEST(PreparationSetupModelTest, FailuresShowTheirMostUsefulSentence)
{
    const struct {
        std::exception_ptr failure;
        QString text;
    } cases[] = {
        {setupRefusal(Json{{"message", "The given data was invalid."},
                           {"errors",
                            {{"name", Json::array({"The name is taken.", "Too long."})},
                             {"position", "Must be a number."}}}}),
         u"The name is taken.\nToo long.\nMust be a number."_s},
        {setupRefusal(Json{{"message", "Server says no."}},
                      std::make_exception_ptr(AppException(u"Wrapped sentence."_s))),
         u"Wrapped sentence."_s},
        {setupRefusal(Json{{"message", "Server says no."}}), u"Server says no."_s},
        {std::make_exception_ptr(AppException(u"No connection."_s)), u"No connection."_s},
        {std::make_exception_ptr(RestaurantOrderStateError(preparationRestaurantChangedMessage())),
         u"Restaurant changed. Reopen kitchen station setup."_s},
        {std::make_exception_ptr(std::invalid_argument("Use a port from 1 to 65535.")),
         u"Use a port from 1 to 65535."_s},
        {std::make_exception_ptr(std::runtime_error("boom")), u"Exception: boom"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(preparationSetupMessage(c.failure), c.text);
}

TEST(PreparationSetupModelTest, RoutingKeepsLoadedIdsFirstThenTicksInOrder)
{
    const QList<PreparationRoutingItem> items = preparationRoutingItems({
        Json{{"id", "mi-1"}, {"name", "Tuna Tartare"}, {"primary_station_id", "ks-2"}},
        Json{{"id", "mi-2"}, {"name", 42}, {"primary_station_id", nullptr}},
        Json{{"id", "mi-3"}, {"name", "Crab Cakes"}, {"primary_station_id", "ks-1"}},
        Json{{"id", "mi-4"}, {"name", "Gone"}, {"primary_station_id", "ks-77"}},
        Json{{"id", "mi-5"}, {"name", "Numbered"}, {"primary_station_id", 1}},
    });
    PreparationRoutingSelection selection(items, u"ks-1"_s);
    EXPECT_EQ(selection.ids(), QStringList{u"mi-3"_s});
    selection.set(u"mi-2"_s, true);
    selection.set(u"mi-1"_s, true);
    selection.set(u"mi-2"_s, true);
    EXPECT_EQ(selection.ids(), (QStringList{u"mi-3"_s, u"mi-2"_s, u"mi-1"_s}));
    selection.set(u"mi-3"_s, false);
    EXPECT_EQ(selection.ids(), (QStringList{u"mi-2"_s, u"mi-1"_s}));

    const QList<KitchenStationModel> stations{
        KitchenStationModel::fromJson(Json{{"id", "ks-2"}, {"name", "Cold Kitchen"}})};
    EXPECT_EQ(PreparationRoutingSelection::routeLabel(items.at(0), stations), u"Cold Kitchen"_s);
    EXPECT_EQ(PreparationRoutingSelection::routeLabel(items.at(1), stations), u"Default station"_s);
    EXPECT_EQ(PreparationRoutingSelection::routeLabel(items.at(3), stations),
              u"Assigned station"_s);
    EXPECT_EQ(items.at(1).name, u"42"_s);
    EXPECT_FALSE(PreparationRoutingSelection(items, u"1"_s).contains(u"mi-5"_s))
        << "a station named by a number is no route at load";
    EXPECT_EQ(PreparationRoutingSelection::routeLabel(items.at(4), stations),
              u"Assigned station"_s);
    EXPECT_TRUE(PreparationRoutingSelection::itemPasses(items.at(2), u"  CRAB "_s));
    EXPECT_FALSE(PreparationRoutingSelection::itemPasses(items.at(0), u"crab"_s));
}

TEST(PreparationSetupModelTest, CardsTellKdsFromPrinterStationsAndWhatThisDeviceDoes)
{
    PreparationPrinterDestination printer;
    printer.stationId = u"ks-1"_s;
    printer.stationName = u"Line"_s;
    printer.address = u"10.0.0.7"_s;
    printer.port = 9101;
    printer.paperWidth = PaperWidth::mm58;

    const KitchenStationModel waitingPrinterStation =
        KitchenStationModel::fromJson(Json{{"id", "ks-1"},
                                           {"name", "Bar"},
                                           {"restaurant_id", "21"},
                                           {"type", "cold"},
                                           {"output_mode", "printer_only"},
                                           {"pending_ticket_count", 2}});
    PreparationStationCard card = preparationStationCard(waitingPrinterStation, printer, false);
    EXPECT_FALSE(card.kds);
    EXPECT_EQ(card.subtitle, u"General preparation  |  Printer station  |  Display order 0"_s);
    EXPECT_EQ(card.statusChip, u"Printer assigned on this device"_s);
    EXPECT_EQ(card.printerLine, u"Network - 10.0.0.7:9101 - 58 mm"_s);
    EXPECT_EQ(card.printerButton, u"Edit device printer"_s);
    EXPECT_FALSE(card.waitingNote.isEmpty());
    EXPECT_TRUE(card.kdsNote.isEmpty());

    const KitchenStationModel waitingKds =
        KitchenStationModel::fromJson(Json{{"id", "ks-2"},
                                           {"name", "Grill"},
                                           {"restaurant_id", "21"},
                                           {"type", "grill"},
                                           {"output_mode", "kds_and_printer"},
                                           {"pending_ticket_count", 2}});
    card = preparationStationCard(waitingKds, std::nullopt, true);
    EXPECT_TRUE(card.kds);
    EXPECT_EQ(card.statusChip, u"KDS printing on this device"_s);
    EXPECT_TRUE(card.waitingNote.isEmpty()) << "only printer stations get the note";
    EXPECT_EQ(card.printerButton, u"Connect printer"_s);
    EXPECT_EQ(preparationStationCard(setupStation("ks-3", "bar", "kds_only", false), printer, true)
                  .statusChip,
              u"Inactive"_s);
}
