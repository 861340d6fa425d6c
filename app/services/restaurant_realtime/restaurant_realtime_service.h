#pragma once
// Push events of the restaurant backend over a WebSocket speaking the Pusher Channels protocol
// (version 7, as a Reverb server serves it): one channel per service, the subscription signed
// by the restaurant backend, pings answered, reconnection with a growing delay. Off while the
// realtime key or host is blank, as in the shipped settings.

#include "foundation/config/env_config.h"
#include "foundation/utils/async/broadcast_channel.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

class QWebSocket;

namespace kelvra {

class ApiClient;
class Clock;
class ClockTimer;

enum class RestaurantRealtimeChannel { staff, kitchen };

// "restaurant.<id>" for staff, "kitchen.<id>" for kitchen.
QString restaurantRealtimeChannelName(RestaurantRealtimeChannel channel,
                                      const QString &restaurantId);

// One application event. No ==: two equal events in a row are still two events, and the
// state container drops a pushed value equal to the last one.
class RestaurantRealtimeMessage {
public:
    RestaurantRealtimeMessage(QString event, Json data);

    // The empty text when the frame has none.
    const QString &event() const { return m_event; }
    // Always an object.
    const Json &data() const { return m_data; }

    // A frame's text. Throws FormatException "Invalid Reverb event frame." when it is no JSON
    // object, "Invalid Reverb event payload." when its data (decoded first when it is a text)
    // is no object; a frame without data has an empty one.
    static RestaurantRealtimeMessage parse(const QString &frame);

private:
    QString m_event;
    Json m_data;
};

class RestaurantRealtimeService {
public:
    using Listener = std::function<void(const RestaurantRealtimeMessage &)>;

    static constexpr std::chrono::milliseconds kReadyTimeout{10'000};
    static constexpr std::chrono::seconds kMaxBackoff{30};
    static constexpr const char *kAuthorizationPath = "/api/broadcasting/auth";

    // `client` is the restaurant backend's; `clock` times the readiness wait and the
    // reconnections and must outlive the service.
    RestaurantRealtimeService(std::shared_ptr<ApiClient> client, EnvConfig config, Clock &clock);
    ~RestaurantRealtimeService();
    RestaurantRealtimeService(const RestaurantRealtimeService &) = delete;
    RestaurantRealtimeService &operator=(const RestaurantRealtimeService &) = delete;

    // Every application event from now on, each delivered from the event loop; nothing
    // after dispose().
    [[nodiscard]] BroadcastListening messages(Listener listener);

    // Starts the connection, or switches it to another channel. Nothing when disposed, when
    // the realtime settings are not configured, or when already on this channel with a socket.
    void connect(const QString &channelName);

    // Stops everything for good; pending callbacks of earlier attempts do nothing.
    void dispose();
    bool isDisposed() const { return m_disposed; }
    // A failed or ended connection waits for its next attempt.
    bool isWaitingToReconnect() const;

private:
    bool isCurrent(quint64 generation) const;
    void openConnection(quint64 generation);
    // The socket URL; throws FormatException for a scheme this build does not accept.
    QUrl socketUrl() const;
    void handleFrame(const QString &frame, quint64 generation);
    QCoro::Task<> subscribe(quint64 generation);
    void scheduleReconnect(quint64 generation);
    void sendFrame(const char *event, Json data);
    void closeSocket();

    std::shared_ptr<ApiClient> m_client;
    EnvConfig m_config;
    Clock &m_clock;
    BroadcastChannel<RestaurantRealtimeMessage> m_messages;
    QWebSocket *m_socket = nullptr; // deleted later once closed
    QList<QMetaObject::Connection> m_socketConnections;
    std::unique_ptr<ClockTimer> m_readyTimer;
    std::unique_ptr<ClockTimer> m_reconnectTimer;
    QString m_channelName;
    QString m_socketId;
    quint64 m_generation = 0;
    std::chrono::seconds m_backoff{1};
    bool m_disposed = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    TaskScope m_tasks;
};

} // namespace kelvra
