#pragma once
// The staff operations holder's surroundings for its tests: the real session holder signed in
// at restaurant 21 ("Reef") on loopback, the seven board answers served as given, and a switch
// to another restaurant.

#include "foundation/constants/storage_keys.h"
#include "session/auth_state.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

namespace kelvra::test {

inline constexpr auto kStaffOpsTestBase = "/api/v1/restaurants/21";

struct StaffOpsAnswers {
    Json certifications = Json{{"data", Json::array()}};
    Json expiring = Json{{"data", Json::array()}};
    Json documents = Json{{"data", Json::array()}};
    Json announcements = Json{{"data", Json::array()}};
    Json messages = Json{{"data", Json::array()}};
    Json tasks = Json{{"data", Json::array()}};
    Json unread = Json{{"data", {{"unread_count", 0}}}};
};

class StaffOpsFixture : public SessionHolderFixture {
protected:
    StaffOpsFixture()
    {
        store->set(StorageKeys::selectedRestaurantId, QStringLiteral("21"));
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = QStringLiteral("21"), .name = "Reef"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
        serve(StaffOpsAnswers());
    }

    static QString staffOpsPath(const char *tail)
    {
        return QString::fromLatin1(kStaffOpsTestBase) + QString::fromLatin1(tail);
    }

    void serve(const StaffOpsAnswers &answers)
    {
        restaurant.onJson("GET", staffOpsPath("/certifications"), answers.certifications);
        restaurant.onJson("GET", staffOpsPath("/certifications/expiring"), answers.expiring);
        restaurant.onJson("GET", staffOpsPath("/documents/expiring"), answers.documents);
        restaurant.onJson("GET", staffOpsPath("/announcements"), answers.announcements);
        restaurant.onJson("GET", staffOpsPath("/messages/inbox"), answers.messages);
        restaurant.onJson("GET", staffOpsPath("/tasks"), answers.tasks);
        restaurant.onJson("GET", staffOpsPath("/messages/unread-count"), answers.unread);
    }

    // The seven board reads sent so far.
    int boardReads() const
    {
        int reads = 0;
        for (const RecordedRequest &request : restaurant.requests())
            if (request.method == "GET" &&
                request.path.startsWith(QString::fromLatin1(kStaffOpsTestBase)))
                ++reads;
        return reads;
    }

    void switchRestaurant(const QString &id)
    {
        store->set(StorageKeys::selectedRestaurantId, id);
        holder->update([id](AuthState::Fields &f) {
            f.selectedStore = StoreModel({.id = id, .name = "Cafe"});
        });
    }
};

} // namespace kelvra::test
