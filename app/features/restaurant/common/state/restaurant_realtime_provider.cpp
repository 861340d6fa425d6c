#include "features/restaurant/common/state/restaurant_realtime_provider.h"

#include "data/api/http_providers.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/broadcast_channel.h"
#include "foundation/utils/clock_provider.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra {

// Holds no copy of its own beyond the entry, so the clear-all's discarding of the tagged
// entry (which disposes the service) is all it needs.
const Family<RestaurantRealtimeKey, StreamProvider<RestaurantRealtimeMessage>>
    restaurantRealtimeMessagesProvider(
        [](Ref &ref, const RestaurantRealtimeKey &key, StreamSink<RestaurantRealtimeMessage> sink) {
            auto service = std::make_shared<RestaurantRealtimeService>(
                ref.watch(restaurantApiClientProvider), ref.read(envConfigProvider),
                *ref.read(clockProvider));
            auto listening = std::make_shared<BroadcastListening>(service->messages(
                [sink](const RestaurantRealtimeMessage &message) { sink.add(message); }));
            ref.onDispose([service, listening] {
                listening->close();
                service->dispose();
            });
            service->connect(key.toString());
        },
        ProviderOptions{u"restaurantRealtimeMessagesProvider"_s, true,
                        QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
