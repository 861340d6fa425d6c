#include "features/restaurant/settings/state/preparation_setup_model.h"

#include "data/api/request_failure.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "foundation/errors/exceptions.h"
#include "services/printing/restaurant/preparation_print_transport.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The text of one member of a refusal's "errors": a list gives each item its own line.
void preparationSetupErrorLines(const Json &value, QStringList &lines)
{
    if (value.is_array()) {
        for (const Json &item : value)
            lines << json::textOf(item);
        return;
    }
    lines << json::textOf(value);
}

std::optional<QString> preparationSetupRequestText(const RequestFailure &request)
{
    const Json *body = request.response() && request.response()->body.is_object()
                           ? &request.response()->body
                           : nullptr;
    if (body) {
        const Json &errors = json::member(*body, "errors");
        if (errors.is_object()) {
            QStringList lines;
            for (const auto &[field, value] : errors.items())
                preparationSetupErrorLines(value, lines);
            return lines.join(u'\n');
        }
    }
    if (request.error()) {
        try {
            std::rethrow_exception(request.error());
        } catch (const AppException &app) {
            return app.message();
        } catch (...) {
        }
    }
    if (body) {
        const Json &message = json::member(*body, "message");
        if (message.is_string())
            return json::toQString(message);
    }
    return std::nullopt;
}

} // namespace

const QList<PreparationArea> &preparationAreas()
{
    static const QList<PreparationArea> areas{
        {u"other"_s, u"General preparation"_s},
        {u"bar"_s, u"Beverages / bar"_s},
        {u"grill"_s, u"Grill"_s},
        {u"fry"_s, u"Fryer"_s},
        {u"saute"_s, u"Saute"_s},
        {u"salad"_s, u"Salads / cold preparation"_s},
        {u"dessert"_s, u"Desserts"_s},
        {u"prep"_s, u"Preparation"_s},
        {u"assembly"_s, u"Assembly"_s},
        {u"pizza"_s, u"Pizza"_s},
        {u"sushi"_s, u"Sushi"_s},
        {u"expo"_s, u"Expeditor"_s},
    };
    return areas;
}

QString preparationAreaLabel(KitchenStationType type)
{
    const QString wire = wireText(type);
    for (const PreparationArea &area : preparationAreas()) {
        if (area.type == wire)
            return area.label;
    }
    return preparationAreas().front().label;
}

bool preparationStationPasses(const KitchenStationModel &station, const QString &statusFilter,
                              const QString &search)
{
    const bool status = statusFilter == u"all"_s ||
                        (station.isActive() && statusFilter == u"active"_s) ||
                        (!station.isActive() && statusFilter == u"inactive"_s);
    return status && station.name().toLower().contains(search.trimmed().toLower());
}

QString preparationConnectionLabel(PreparationPrinterConnection connection)
{
    switch (connection) {
    case PreparationPrinterConnection::windows:
        return u"Windows queue / USB"_s;
    case PreparationPrinterConnection::bluetooth:
        return u"Android Bluetooth"_s;
    case PreparationPrinterConnection::network:
        break;
    }
    return u"Network"_s;
}

PreparationStationCard
preparationStationCard(const KitchenStationModel &station,
                       const std::optional<PreparationPrinterDestination> &destination,
                       bool kdsPrintingHere)
{
    PreparationStationCard card;
    card.kds = station.showsOnKds();
    card.subtitle = preparationAreaLabel(station.type()) + u"  |  "_s +
                    (card.kds ? u"KDS station"_s : u"Printer station"_s) +
                    u"  |  Display order "_s + QString::number(station.sortOrder());
    if (!station.isActive()) {
        card.statusChip = u"Inactive"_s;
        card.statusPaused = true;
    } else if (card.kds) {
        card.statusChip = kdsPrintingHere ? u"KDS printing on this device"_s
                                          : u"KDS screen - printing off on this device"_s;
    } else {
        card.statusChip = destination ? u"Printer assigned on this device"_s
                                      : u"Printer assignment needed on this device"_s;
    }
    card.routedChip = QString::number(station.routedItemCount()) + u" routed menu items"_s;
    card.waitingChip = QString::number(station.pendingTicketCount()) + u" waiting tickets"_s;
    if (!card.kds && station.pendingTicketCount() > 0)
        card.waitingNote = u"To review or finish retained preparation work, switch this station "
                           "to KDS. Existing tickets will be visible without automatically "
                           "reprinting them."_s;
    if (!destination) {
        card.printerLine = card.kds
                               ? u"Optional. Connect a printer to use the KDS printing switch."_s
                               : u"Connect a printer on each POS that sends orders to this "
                                 "station."_s;
        card.printerButton = u"Connect printer"_s;
    } else {
        QString address = destination->address;
        if (destination->connection == PreparationPrinterConnection::network)
            address += u':' + QString::number(destination->port);
        card.printerLine =
            preparationConnectionLabel(destination->connection) + u" - "_s + address + u" - "_s +
            QString::number(paperWidthMillimetres(destination->paperWidth)) + u" mm"_s;
        card.printerButton = u"Edit device printer"_s;
    }
    if (card.kds)
        card.kdsNote = u"Enable automatic printing from the KDS screen on the station device. Use "
                       "one enabled device per station unless extra copies are intended."_s;
    return card;
}

std::optional<PreparationPrinterDestination>
preparationPrinterOf(const QList<PreparationPrinterDestination> &destinations,
                     const QString &stationId)
{
    for (const PreparationPrinterDestination &destination : destinations) {
        if (destination.stationId == stationId)
            return destination;
    }
    return std::nullopt;
}

bool preparationHasRetainedPrinters(const QList<KitchenStationModel> &stations,
                                    const QList<PreparationPrinterDestination> &destinations)
{
    QSet<QString> known;
    for (const KitchenStationModel &station : stations)
        known.insert(station.id());
    return std::any_of(destinations.cbegin(), destinations.cend(),
                       [&known](const PreparationPrinterDestination &destination) {
                           return !known.contains(destination.stationId);
                       });
}

QList<KitchenStationModel> preparationStationsFromAnswer(const Json &answer,
                                                         const QString &restaurantId)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_array())
        throw FormatException(u"Invalid kitchen station list."_s);
    QList<KitchenStationModel> stations;
    for (const Json &entry : data) {
        if (!entry.is_object())
            throw FormatException(u"Invalid kitchen station list."_s);
        stations << KitchenStationModel::fromJson(entry);
    }
    for (const KitchenStationModel &station : stations) {
        if (station.storeId() != restaurantId)
            throw RestaurantOrderStateError(
                u"Kitchen station settings belong to another restaurant."_s);
    }
    return stations;
}

KitchenStationModel preparationSavedStation(const Json &answer, const QString &restaurantId,
                                            const std::optional<QString> &editedId)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw FormatException(u"Station save was not confirmed."_s);
    const KitchenStationModel saved = KitchenStationModel::fromJson(data);
    if (saved.storeId() != restaurantId || (editedId && saved.id() != *editedId))
        throw RestaurantOrderStateError(u"Station save belongs to another restaurant."_s);
    return saved;
}

QList<KitchenStationModel> preparationStationsAfterSave(QList<KitchenStationModel> stations,
                                                        const KitchenStationModel &saved)
{
    stations.removeIf(
        [&saved](const KitchenStationModel &station) { return station.id() == saved.id(); });
    stations << saved;
    std::stable_sort(stations.begin(), stations.end(),
                     [](const KitchenStationModel &a, const KitchenStationModel &b) {
                         return a.sortOrder() < b.sortOrder();
                     });
    return stations;
}

QString preparationSetupMessage(std::exception_ptr failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        return preparationSetupRequestText(request).value_or(QString::fromUtf8(request.what()));
    } catch (const AppException &app) {
        return app.message();
    } catch (const RestaurantOrderStateError &state) {
        return state.message();
    } catch (const PreparationPrinterStateError &state) {
        return QString::fromUtf8(state.what());
    } catch (const std::invalid_argument &argument) {
        return QString::fromUtf8(argument.what());
    } catch (const FormatException &format) {
        return u"FormatException: "_s + format.message();
    } catch (...) {
    }
    return failureTextForm(failure);
}

PreparationStationForm::PreparationStationForm(const std::optional<KitchenStationModel> &station)
    : m_original(station)
{
    if (!station) {
        position = u"0"_s;
        type = u"other"_s;
        output = u"kds_only"_s;
        return;
    }
    name = station->name();
    position = QString::number(station->sortOrder());
    const QString wire = wireText(station->type());
    type = u"other"_s;
    for (const PreparationArea &area : preparationAreas()) {
        if (area.type == wire)
            type = wire;
    }
    output = station->outputMode() == u"printer_only"_s ? u"printer_only"_s : u"kds_only"_s;
    active = station->isActive();
}

std::optional<QString> PreparationStationForm::nameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return u"Enter a station name."_s;
    return std::nullopt;
}

std::optional<QString> PreparationStationForm::positionProblem(const QString &position)
{
    const std::optional<std::int64_t> value = json::parseIntegerText(position.trimmed());
    if (!value || *value < 0 || *value > 9999)
        return u"Enter a number from 0 to 9999."_s;
    return std::nullopt;
}

std::optional<QString> PreparationStationForm::firstProblem() const
{
    if (std::optional<QString> problem = nameProblem(name))
        return problem;
    return positionProblem(position);
}

Json PreparationStationForm::body() const
{
    const QString trimmed = name.trimmed();
    QString mode = output;
    // A KDS choice keeps a stored KDS mode ("kds_and_printer") through an edit.
    if (output == u"kds_only"_s && m_original && m_original->showsOnKds())
        mode = m_original->outputMode();
    return Json{{"name", trimmed.toStdString()},
                {"display_name", trimmed.toStdString()},
                {"type", type.toStdString()},
                {"position", json::parseIntegerText(position.trimmed()).value_or(0)},
                {"is_active", active},
                {"output_mode", mode.toStdString()}};
}

QString PreparationStationForm::outputExplanation(const QString &output)
{
    if (output == u"kds_only"_s)
        return u"Orders appear on KDS. Printing is optional and enabled on the KDS device."_s;
    return u"The sending POS prints to the assigned preparation printer. No KDS is required at "
           "this station."_s;
}

namespace {

QString preparationRoutingText(const Json &item, std::string_view key)
{
    const Json &value = json::member(item, key);
    return value.is_null() ? QString() : json::textOf(value);
}

} // namespace

PreparationRoutingItem PreparationRoutingItem::fromJson(const Json &item)
{
    PreparationRoutingItem out;
    out.id = preparationRoutingText(item, "id");
    out.name = preparationRoutingText(item, "name");
    const Json &primary = json::member(item, "primary_station_id");
    if (!primary.is_null())
        out.primaryStationId = json::textOf(primary);
    out.primaryStationIsText = primary.is_string();
    return out;
}

QList<PreparationRoutingItem> preparationRoutingItems(const QList<Json> &items)
{
    QList<PreparationRoutingItem> out;
    out.reserve(items.size());
    for (const Json &item : items)
        out.append(PreparationRoutingItem::fromJson(item));
    return out;
}

std::optional<std::int64_t> preparationPortNumber(const QString &typed)
{
    return json::parseIntegerText(typed);
}

PreparationRoutingSelection::PreparationRoutingSelection(const QList<PreparationRoutingItem> &items,
                                                         const QString &stationId)
{
    for (const PreparationRoutingItem &item : items) {
        if (item.primaryStationIsText && item.primaryStationId == stationId &&
            !m_ids.contains(item.id))
            m_ids << item.id;
    }
}

void PreparationRoutingSelection::set(const QString &id, bool selected)
{
    if (!selected) {
        m_ids.removeAll(id);
        return;
    }
    if (!m_ids.contains(id))
        m_ids << id;
}

QString PreparationRoutingSelection::routeLabel(const PreparationRoutingItem &item,
                                                const QList<KitchenStationModel> &stations)
{
    if (!item.primaryStationId)
        return u"Default station"_s;
    for (const KitchenStationModel &station : stations) {
        if (station.id() == *item.primaryStationId)
            return station.name();
    }
    return u"Assigned station"_s;
}

bool PreparationRoutingSelection::itemPasses(const PreparationRoutingItem &item,
                                             const QString &search)
{
    return item.name.toLower().contains(search.trimmed().toLower());
}

} // namespace kelvra
