#include "features/restaurant/payments/state/hotel_room_charge_controller.h"

#include "data/api/failure_sentence.h"
#include "data/api/restaurant/hotel_room_charge_api_provider.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/state/provider_container.h"
#include "session/entries/restaurant_context_provider.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The text of a present, non-null, non-empty value under `key`.
std::optional<QString> hotelChargeText(const Json &map, const char *key)
{
    const Json &value = json::member(map, key);
    if (value.is_null())
        return std::nullopt;
    QString text = json::textOf(value);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> hotelChargeTrimmedOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

HotelRoomChargeController::HotelRoomChargeController(ProviderContainer &container, Ui ui)
    : m_container(container)
    , m_ui(std::move(ui))
{
    m_restaurantWatch = m_container.listen(
        selectedRestaurantIdProvider,
        [this](const std::optional<QString> *previous, const std::optional<QString> &next) {
            if (!previous || *previous != next)
                restaurantChanged();
        });
}

HotelRoomChargeController::~HotelRoomChargeController()
{
    m_tasks.end();
}

std::optional<QString> HotelRoomChargeController::selectedRestaurant() const
{
    return m_container.read(selectedRestaurantIdProvider);
}

void HotelRoomChargeController::notify()
{
    if (m_ui.changed)
        m_ui.changed();
}

void HotelRoomChargeController::restaurantChanged()
{
    ++m_generation;
    ++m_lookupSerial;
    m_guest.reset();
    m_guestRestaurant.reset();
    m_lookedUpRoom.clear();
    m_confirmation.reset();
    m_error.reset();
    m_uncertain.reset();
    m_unsettled.reset();
    m_lookingUp = false;
    m_posting = false;
    m_roomNumber.clear();
    m_lastName.clear();
    m_orderId.clear();
    notify();
}

void HotelRoomChargeController::setRoomNumber(const QString &text)
{
    if (text == m_roomNumber)
        return;
    m_roomNumber = text;
    // The guest belongs to the room they were found by; a lookup still under way is dropped.
    ++m_lookupSerial;
    const bool hadGuest = m_guest.has_value() || m_lookingUp;
    m_guest.reset();
    m_guestRestaurant.reset();
    m_lookedUpRoom.clear();
    m_lookingUp = false;
    if (hadGuest)
        notify();
}

void HotelRoomChargeController::setOrderId(const QString &text)
{
    if (text == m_orderId)
        return;
    m_orderId = text;
    notify();
}

QString HotelRoomChargeController::guestName() const
{
    if (!m_guest)
        return u"—"_s;
    if (const auto name = hotelChargeText(*m_guest, "name"))
        return *name;
    return hotelChargeText(*m_guest, "guest_name").value_or(u"—"_s);
}

QString HotelRoomChargeController::guestRoomLine() const
{
    const auto room = m_guest ? hotelChargeText(*m_guest, "room_number") : std::nullopt;
    return room ? u"Room "_s + *room : QString();
}

QString HotelRoomChargeController::guestCheckOutLine() const
{
    const auto checkOut = m_guest ? hotelChargeText(*m_guest, "check_out") : std::nullopt;
    return checkOut ? u"Check-out: "_s + *checkOut : QString();
}

QString HotelRoomChargeController::chargeRoom() const
{
    const auto own = m_guest ? hotelChargeText(*m_guest, "room_number") : std::nullopt;
    return own ? own->trimmed() : m_lookedUpRoom;
}

std::optional<QString> HotelRoomChargeController::keptRequestId() const
{
    return m_unsettled ? std::optional<QString>(m_unsettled->requestId) : std::nullopt;
}

void HotelRoomChargeController::lookup()
{
    m_tasks.start(runLookup(), u"[HotelRoomCharge] lookup"_s);
}

void HotelRoomChargeController::post()
{
    m_tasks.start(runPost(), u"[HotelRoomCharge] post"_s);
}

QCoro::Task<> HotelRoomChargeController::runLookup()
{
    const std::optional<QString> restaurantId = selectedRestaurant();
    if (!restaurantId) {
        m_error = noRestaurantMessage();
        notify();
        co_return;
    }
    if (!canLookUp())
        co_return;
    const TaskScope::Token open = m_tasks.token();
    const std::uint64_t generation = m_generation;
    const std::uint64_t serial = ++m_lookupSerial;
    m_lookingUp = true;
    m_error.reset();
    m_guest.reset();
    m_guestRestaurant.reset();
    m_lookedUpRoom.clear();
    notify();

    const QString room = m_roomNumber.trimmed();
    const auto api = m_container.read(hotelRoomChargeApiProvider);
    Json answer;
    std::exception_ptr failure;
    try {
        auto looking = api->guestLookup(*restaurantId, hotelChargeTrimmedOrNone(m_lastName),
                                        hotelChargeTrimmedOrNone(room));
        answer = co_await std::move(looking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!open || generation != m_generation || selectedRestaurant() != restaurantId)
        co_return;
    if (serial != m_lookupSerial)
        co_return; // the room was edited meanwhile: that edit ended the lookup
    m_lookingUp = false;
    if (failure) {
        m_error = failureSentence(failure);
    } else {
        const Json &data = json::member(answer, "data");
        const Json &guest = json::member(answer, "guest");
        const Json &picked = !data.is_null() ? data : !guest.is_null() ? guest : answer;
        m_guest = picked.is_object() ? picked : Json::object();
        m_guestRestaurant = restaurantId;
        m_lookedUpRoom = room;
    }
    notify();
}

QCoro::Task<> HotelRoomChargeController::runPost()
{
    const std::optional<QString> restaurantId = selectedRestaurant();
    if (!restaurantId) {
        m_error = noRestaurantMessage();
        notify();
        co_return;
    }
    if (!m_guest || m_guestRestaurant != restaurantId) {
        m_error = lookUpFirstMessage();
        notify();
        co_return;
    }
    if (!canPost())
        co_return;
    const TaskScope::Token open = m_tasks.token();
    const std::uint64_t generation = m_generation;

    HotelRoomCharge charge(m_orderId.trimmed(), chargeRoom(), hotelChargeText(*m_guest, "id"),
                           QString());
    // The same charge sent again keeps its id; any other charge is a new write.
    if (m_unsettled && m_unsettled->orderId == charge.orderId &&
        m_unsettled->roomNumber == charge.roomNumber && m_unsettled->guestId == charge.guestId)
        charge.requestId = m_unsettled->requestId;
    else
        charge.requestId = newIdempotencyKey();
    m_unsettled = charge;
    m_posting = true;
    m_error.reset();
    m_uncertain.reset();
    notify();

    const auto api = m_container.read(hotelRoomChargeApiProvider);
    Json answer;
    std::exception_ptr failure;
    try {
        auto posting = api->postCharge(*restaurantId, charge);
        answer = co_await std::move(posting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!open || generation != m_generation || selectedRestaurant() != restaurantId)
        co_return;
    m_posting = false;
    if (failure) {
        // The order id stays, and with it the request id, for sending the same charge again.
        if (isUncertainOutcome(failure))
            m_uncertain = uncertainMessage();
        else
            m_error = failureSentence(failure);
        notify();
        co_return;
    }
    m_unsettled.reset();
    const Json &data = json::member(answer, "data");
    const Json result = data.is_object() ? data : data.is_null() ? answer : Json::object();
    m_confirmation = hotelChargeText(result, "confirmation")
                         .value_or(hotelChargeText(result, "charge_id").value_or(u"Posted"_s));
    m_orderId.clear();
    notify();
}

} // namespace kelvra
