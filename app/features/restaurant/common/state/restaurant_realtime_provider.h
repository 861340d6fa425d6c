#pragma once
// The restaurant backend's push events of one restaurant and channel, for as long as someone
// listens: the entry owns a realtime service, connected on creation and disposed with the
// entry. Silent while the realtime settings are blank. Store-scoped.

#include "foundation/state/family.h"
#include "foundation/state/stream_provider.h"
#include "services/restaurant_realtime/restaurant_realtime_service.h"

#include <QtCore/QString>

#include <tuple>
#include <utility>

namespace kelvra {

struct RestaurantRealtimeKey {
    QString restaurantId;
    RestaurantRealtimeChannel channel = RestaurantRealtimeChannel::staff;

    RestaurantRealtimeKey(QString restaurantId, RestaurantRealtimeChannel channel)
        : restaurantId(std::move(restaurantId))
        , channel(channel)
    {}

    // The channel name, which also names the entry.
    QString toString() const { return restaurantRealtimeChannelName(channel, restaurantId); }
    bool operator==(const RestaurantRealtimeKey &) const = default;
    bool operator<(const RestaurantRealtimeKey &other) const
    {
        return std::tie(restaurantId, channel) < std::tie(other.restaurantId, other.channel);
    }
};

extern const Family<RestaurantRealtimeKey, StreamProvider<RestaurantRealtimeMessage>>
    restaurantRealtimeMessagesProvider;

} // namespace kelvra
