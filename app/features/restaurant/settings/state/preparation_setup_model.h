#pragma once
// The widget-free rules of the kitchen stations and printers page: the preparation areas, the
// filters and texts of a station card, the station editor's form and body, the routing
// editor's selection, and the sentence a failure shows.

#include "data/models/restaurant/kitchen_model.h"
#include "data/models/restaurant/preparation_print_models.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <exception>
#include <optional>

namespace kelvra {

struct PreparationArea {
    QString type;
    QString label;
};

// The twelve areas in the order the editor lists them.
const QList<PreparationArea> &preparationAreas();
// "General preparation" for a type outside the table ("general", "cold").
QString preparationAreaLabel(KitchenStationType type);

inline QString preparationRestaurantChangedMessage()
{
    return QStringLiteral("Restaurant changed. Reopen kitchen station setup.");
}

// "active", "inactive" or "all".
bool preparationStationPasses(const KitchenStationModel &station, const QString &statusFilter,
                              const QString &search);

// The card's texts of one station.
struct PreparationStationCard {
    bool kds = true;
    QString subtitle;
    QString statusChip;
    bool statusPaused = false;
    QString routedChip;
    QString waitingChip;
    // Empty when not shown.
    QString waitingNote;
    QString printerLine;
    QString printerButton;
    QString kdsNote;
};
PreparationStationCard
preparationStationCard(const KitchenStationModel &station,
                       const std::optional<PreparationPrinterDestination> &destination,
                       bool kdsPrintingHere);

// The first saved destination of the station.
std::optional<PreparationPrinterDestination>
preparationPrinterOf(const QList<PreparationPrinterDestination> &destinations,
                     const QString &stationId);
// Whether a saved destination names a station not in the list.
bool preparationHasRetainedPrinters(const QList<KitchenStationModel> &stations,
                                    const QList<PreparationPrinterDestination> &destinations);
QString preparationConnectionLabel(PreparationPrinterConnection connection);

// The stations of a list answer in the server's order. FormatException "Invalid kitchen station
// list." when "data" is no list; RestaurantOrderStateError "Kitchen station settings belong to
// another restaurant." when one names another store.
QList<KitchenStationModel> preparationStationsFromAnswer(const Json &answer,
                                                         const QString &restaurantId);
// The station a save answered. FormatException "Station save was not confirmed." without a
// station object; RestaurantOrderStateError "Station save belongs to another restaurant." for
// another store or, after an update, another id.
KitchenStationModel preparationSavedStation(const Json &answer, const QString &restaurantId,
                                            const std::optional<QString> &editedId);
// The list after a save: the returned station in place of its old copy, by display order.
QList<KitchenStationModel> preparationStationsAfterSave(QList<KitchenStationModel> stations,
                                                        const KitchenStationModel &saved);

// The text a failure shows, first match wins: a backend refusal's "errors" one per line, the
// wrapped AppException's message, the refusal's "message"; an AppException's message; a state
// or argument error's message; else the failure's text form with its kind.
QString preparationSetupMessage(std::exception_ptr failure);

// What the station editor holds and sends.
class PreparationStationForm {
public:
    explicit PreparationStationForm(const std::optional<KitchenStationModel> &station);

    static constexpr int kNameMaxLength = 50;

    QString name;
    QString position;
    QString type;
    // "kds_only" or "printer_only".
    QString output;
    bool active = true;

    // None when acceptable.
    static std::optional<QString> nameProblem(const QString &name);
    static std::optional<QString> positionProblem(const QString &position);
    std::optional<QString> firstProblem() const;
    // name, display_name, type, position, is_active, output_mode.
    Json body() const;
    bool isNew() const { return !m_original.has_value(); }

    static QString outputExplanation(const QString &output);

private:
    std::optional<KitchenStationModel> m_original;
};

// A menu item as the routing editor lists it: its id and name in their text forms (empty
// when missing), and the station it is routed to (none when it names none).
struct PreparationRoutingItem {
    QString id;
    QString name;
    std::optional<QString> primaryStationId;
    // Only an item whose station is named by a text counts as routed there at load.
    bool primaryStationIsText = false;

    static PreparationRoutingItem fromJson(const Json &item);
    bool operator==(const PreparationRoutingItem &) const = default;
};

// The routing answer's items, in order.
QList<PreparationRoutingItem> preparationRoutingItems(const QList<Json> &items);

// Digits of a typed port number; none for anything else.
std::optional<std::int64_t> preparationPortNumber(const QString &typed);

// The routing editor's choice: the ids routed here at load first, then those ticked later.
class PreparationRoutingSelection {
public:
    PreparationRoutingSelection() = default;
    PreparationRoutingSelection(const QList<PreparationRoutingItem> &items,
                                const QString &stationId);

    const QStringList &ids() const { return m_ids; }
    bool contains(const QString &id) const { return m_ids.contains(id); }
    void set(const QString &id, bool selected);

    // The item's name text; its route's label among `stations`.
    static QString routeLabel(const PreparationRoutingItem &item,
                              const QList<KitchenStationModel> &stations);
    // Name, in lower case, contains the search text trimmed and in lower case.
    static bool itemPasses(const PreparationRoutingItem &item, const QString &search);

private:
    QStringList m_ids;
};

} // namespace kelvra
