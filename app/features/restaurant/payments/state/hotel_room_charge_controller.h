#pragma once
// The room charge page without widgets: a guest found by room number and, optionally, last
// name, then one restaurant order at a time posted to that guest's room. The charge goes to
// the room the guest was found in: editing the room number lets go of the guest, so a guest of
// one room is never charged to another. A charge keeps its request id while it is sent again
// unchanged, and a lost answer (time-out, no answer, 408, 5xx, an unreadable answer) is shown
// as uncertain: the charge may be on the room, and sending it again records it once. A change
// of the selected restaurant empties the page and drops every answer still on its way.

#include "data/api/restaurant/hotel_room_charge_api.h"
#include "data/models/restaurant/hotel_room_charge_records.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;

class HotelRoomChargeController {
public:
    struct Ui {
        // Redraw from the controller's state (the three fields' texts included).
        std::function<void()> changed;
    };

    static QString noRestaurantMessage()
    {
        return QStringLiteral("Select a restaurant to continue.");
    }
    static QString lookUpFirstMessage()
    {
        return QStringLiteral("Look up the guest in this restaurant before posting a charge.");
    }
    static QString uncertainMessage()
    {
        return QStringLiteral(
            "No answer came from the hotel, so this charge may already be on the room. Check the "
            "guest's folio before charging another way. \"Post Charge to Room\" sends the same "
            "charge again, and the hotel records it only once.");
    }

    // The container outlives the controller. Nothing is sent until lookup() or post().
    HotelRoomChargeController(ProviderContainer &container, Ui ui);
    ~HotelRoomChargeController();
    HotelRoomChargeController(const HotelRoomChargeController &) = delete;
    HotelRoomChargeController &operator=(const HotelRoomChargeController &) = delete;

    // The fields as typed. A room number other than the one shown lets go of the guest.
    void setRoomNumber(const QString &text);
    void setLastName(const QString &text) { m_lastName = text; }
    void setOrderId(const QString &text);

    // "Look Up Guest" and "Post Charge to Room"; each runs to its end on its own.
    void lookup();
    void post();
    QCoro::Task<> runLookup();
    QCoro::Task<> runPost();

    const QString &roomNumber() const { return m_roomNumber; }
    const QString &lastName() const { return m_lastName; }
    const QString &orderId() const { return m_orderId; }
    // The last lookup's guest, while it is held (an empty answer is held but not shown).
    const std::optional<HotelGuestRecord> &guest() const { return m_guest; }
    bool showsGuest() const { return m_guest && !m_guest->blank; }
    // The guest's name, or "—".
    QString guestName() const;
    // "Room 204" / "Check-out: 2026-12-18", empty when the guest has none.
    QString guestRoomLine() const;
    QString guestCheckOutLine() const;
    // The room the charge goes to: the guest's own, else the one the guest was found by.
    QString chargeRoom() const;
    bool isLookingUp() const { return m_lookingUp; }
    bool isPosting() const { return m_posting; }
    bool canLookUp() const { return !m_lookingUp && !m_posting; }
    bool canPost() const { return !m_posting && !m_orderId.trimmed().isEmpty(); }
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<QString> &confirmation() const { return m_confirmation; }
    // Set while the last charge's outcome is unknown.
    const std::optional<QString> &uncertain() const { return m_uncertain; }
    // The request id a charge sent now would carry again, while one is kept.
    std::optional<QString> keptRequestId() const;
    TaskScope &tasks() { return m_tasks; }

private:
    void restaurantChanged();
    void notify();
    std::optional<QString> selectedRestaurant() const;

    ProviderContainer &m_container;
    Ui m_ui;
    QString m_roomNumber;
    QString m_lastName;
    QString m_orderId;
    std::optional<HotelGuestRecord> m_guest;
    std::optional<QString> m_guestRestaurant;
    // The trimmed room number the guest was found by.
    QString m_lookedUpRoom;
    bool m_lookingUp = false;
    bool m_posting = false;
    std::optional<QString> m_error;
    std::optional<QString> m_confirmation;
    std::optional<QString> m_uncertain;
    // The last charge not known to be recorded, with its request id.
    std::optional<HotelRoomCharge> m_unsettled;
    // Lookups are the loads; a charge is an action. A restaurant change forgets both.
    LatestLoad m_loads;
    Subscription m_restaurantWatch;
    TaskScope m_tasks;
};

} // namespace kelvra
