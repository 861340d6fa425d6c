#include "features/restaurant/payments/state/hotel_room_charge_controller.h"

#include "data/api/failure_sentence.h"
#include "data/api/uncertain_outcome.h"
#include "data/repositories/restaurant/hotel_room_charge_repository.h"
#include "foundation/state/provider_container.h"
#include "session/entries/restaurant_context_provider.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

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
    m_loads.forget();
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
    m_loads.begin();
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
    return m_guest && m_guest->name ? *m_guest->name : u"—"_s;
}

QString HotelRoomChargeController::guestRoomLine() const
{
    const auto room = m_guest ? m_guest->roomNumber : std::nullopt;
    return room ? u"Room "_s + *room : QString();
}

QString HotelRoomChargeController::guestCheckOutLine() const
{
    const auto checkOut = m_guest ? m_guest->checkOut : std::nullopt;
    return checkOut ? u"Check-out: "_s + *checkOut : QString();
}

QString HotelRoomChargeController::chargeRoom() const
{
    const auto own = m_guest ? m_guest->roomNumber : std::nullopt;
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
    const LatestLoad::Ticket ticket = m_loads.begin();
    m_lookingUp = true;
    m_error.reset();
    m_guest.reset();
    m_guestRestaurant.reset();
    m_lookedUpRoom.clear();
    notify();

    const QString room = m_roomNumber.trimmed();
    const auto hotel = m_container.read(hotelRoomChargeRepositoryProvider);
    std::optional<HotelGuestRecord> found;
    std::exception_ptr failure;
    try {
        auto looking = hotel->findGuest(*restaurantId, hotelChargeTrimmedOrNone(m_lastName),
                                        hotelChargeTrimmedOrNone(room));
        found = co_await std::move(looking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!open || !m_loads.isRemembered(ticket) || selectedRestaurant() != restaurantId)
        co_return;
    if (!m_loads.isLatest(ticket))
        co_return; // the room was edited meanwhile: that edit ended the lookup
    m_lookingUp = false;
    if (failure) {
        m_error = failureSentence(failure);
    } else {
        m_guest = std::move(found);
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
    const LatestLoad::Ticket ticket = m_loads.action();

    HotelRoomCharge charge(m_orderId.trimmed(), chargeRoom(), m_guest->id, QString());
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

    const auto hotel = m_container.read(hotelRoomChargeRepositoryProvider);
    std::optional<HotelChargeReceipt> receipt;
    std::exception_ptr failure;
    try {
        auto posting = hotel->postCharge(*restaurantId, charge);
        receipt = co_await std::move(posting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!open || !m_loads.isRemembered(ticket) || selectedRestaurant() != restaurantId)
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
    m_confirmation = receipt->confirmation;
    m_orderId.clear();
    notify();
}

} // namespace kelvra
