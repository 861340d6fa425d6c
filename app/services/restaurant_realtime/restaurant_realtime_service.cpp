#include "services/restaurant_realtime/restaurant_realtime_service.h"

#include "data/api/api_client.h"
#include "data/api/request_body.h"
#include "data/api/request_options.h"
#include "data/api/url_encoded_form.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/clock.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QUrlQuery>
#include <QtWebSockets/QWebSocket>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

// Never given the socket's address (it holds the key), a frame or an authorisation answer.
Q_LOGGING_CATEGORY(lcRestaurantRealtime, "kelvra.Realtime")

namespace kelvra {
namespace {

// The signature of a broadcasting authorisation answer, or the empty text.
QString restaurantRealtimeSignatureOf(const QByteArray &answer)
{
    const Json root = json::parse(answer);
    if (root.is_discarded() || !root.is_object())
        return {};
    const Json &auth = json::member(root, "auth");
    return auth.is_string() ? json::textOf(auth) : QString();
}

} // namespace

QString restaurantRealtimeChannelName(RestaurantRealtimeChannel channel,
                                      const QString &restaurantId)
{
    const QString prefix =
        channel == RestaurantRealtimeChannel::kitchen ? u"kitchen"_s : u"restaurant"_s;
    return prefix + QLatin1Char('.') + restaurantId;
}

RestaurantRealtimeMessage::RestaurantRealtimeMessage(QString event, Json data)
    : m_event(std::move(event))
    , m_data(std::move(data))
{}

RestaurantRealtimeMessage RestaurantRealtimeMessage::parse(const QString &frame)
{
    const Json root = json::parse(frame);
    if (root.is_discarded() || !root.is_object())
        throw FormatException(u"Invalid Reverb event frame."_s);
    Json data = json::member(root, "data");
    if (data.is_string())
        data = json::parse(QByteArray::fromStdString(data.get_ref<const std::string &>()));
    else if (data.is_null())
        data = Json::object(); // a ping may come without data
    if (data.is_discarded() || !data.is_object())
        throw FormatException(u"Invalid Reverb event payload."_s);
    return RestaurantRealtimeMessage(json::toQString(json::member(root, "event")), std::move(data));
}

RestaurantRealtimeService::RestaurantRealtimeService(std::shared_ptr<ApiClient> client,
                                                     EnvConfig config, Clock &clock)
    : m_client(std::move(client))
    , m_config(std::move(config))
    , m_clock(clock)
{}

RestaurantRealtimeService::~RestaurantRealtimeService()
{
    dispose();
}

BroadcastListening RestaurantRealtimeService::messages(Listener listener)
{
    if (m_disposed)
        return {};
    return m_messages.listen(std::move(listener));
}

bool RestaurantRealtimeService::isWaitingToReconnect() const
{
    return m_reconnectTimer && m_reconnectTimer->isActive();
}

bool RestaurantRealtimeService::isCurrent(quint64 generation) const
{
    return !m_disposed && generation == m_generation;
}

void RestaurantRealtimeService::connect(const QString &channelName)
{
    if (m_disposed || !m_config.isReverbConfigured())
        return;
    if (channelName == m_channelName && m_socket)
        return;
    ++m_generation;
    m_channelName = channelName;
    m_backoff = std::chrono::seconds(1);
    if (m_reconnectTimer)
        m_reconnectTimer->stop();
    closeSocket();
    openConnection(m_generation);
}

QUrl RestaurantRealtimeService::socketUrl() const
{
    const QString scheme = m_config.normalizeReverbScheme();
    // The subscription's signature travels in a frame: in the clear only against a
    // development server.
    if (scheme == QLatin1String("ws") && m_config.environment != Environment::development)
        throw FormatException(u"The unencrypted realtime scheme \""_s + m_config.reverbScheme +
                              u"\" is allowed in development builds only."_s);
    QUrl url;
    url.setScheme(scheme);
    url.setHost(m_config.reverbHost.trimmed());
    url.setPort(m_config.reverbPort);
    url.setPath(u"/app/"_s + m_config.reverbAppKey.trimmed(), QUrl::DecodedMode);
    QUrlQuery query;
    query.addQueryItem(u"protocol"_s, u"7"_s);
    query.addQueryItem(u"client"_s, u"js"_s);
    query.addQueryItem(u"version"_s, u"8.4.0"_s);
    query.addQueryItem(u"flash"_s, u"false"_s);
    url.setQuery(query);
    return url;
}

void RestaurantRealtimeService::openConnection(quint64 generation)
{
    if (!isCurrent(generation) || m_channelName.isEmpty())
        return;
    QUrl url;
    try {
        url = socketUrl();
    } catch (const FormatException &refused) {
        // A setting only a new build mends: no reconnection until the next connect().
        qCWarning(lcRestaurantRealtime).noquote()
            << u"[Realtime] not connecting: "_s + refused.message();
        return;
    }
    closeSocket();
    auto *socket = new QWebSocket();
    m_socket = socket;
    m_socketConnections << QObject::connect(socket, &QWebSocket::connected, socket, [this] {
        if (m_readyTimer)
            m_readyTimer->stop();
    });
    m_socketConnections << QObject::connect(
        socket, &QWebSocket::textMessageReceived, socket,
        [this, generation](const QString &frame) { handleFrame(frame, generation); });
    m_socketConnections << QObject::connect(
        socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket,
        [this, generation](QAbstractSocket::SocketError) { scheduleReconnect(generation); });
    m_socketConnections << QObject::connect(socket, &QWebSocket::disconnected, socket,
                                            [this, generation] { scheduleReconnect(generation); });
    if (!m_readyTimer)
        m_readyTimer = m_clock.createTimer();
    m_readyTimer->start(kReadyTimeout, false, [this, generation] {
        qCDebug(lcRestaurantRealtime) << "[Realtime] the connection was not ready in time";
        scheduleReconnect(generation);
    });
    socket->open(url);
}

void RestaurantRealtimeService::handleFrame(const QString &frame, quint64 generation)
{
    if (!isCurrent(generation))
        return;
    std::optional<RestaurantRealtimeMessage> message;
    try {
        message.emplace(RestaurantRealtimeMessage::parse(frame));
    } catch (const FormatException &broken) {
        qCDebug(lcRestaurantRealtime).noquote() << u"[Realtime] "_s + broken.message();
        scheduleReconnect(generation);
        return;
    }
    const QString &event = message->event();
    if (event == QLatin1String("pusher:connection_established")) {
        const Json &socketId = json::member(message->data(), "socket_id");
        m_socketId =
            socketId.is_string() || socketId.is_number() ? json::textOf(socketId) : QString();
        if (m_socketId.isEmpty() || m_channelName.isEmpty()) {
            qCDebug(lcRestaurantRealtime) << "[Realtime] Reverb did not provide a socket ID.";
            scheduleReconnect(generation);
            return;
        }
        m_tasks.start(subscribe(generation), u"[Realtime] subscribe"_s);
        return;
    }
    if (event == QLatin1String("pusher:ping")) {
        sendFrame("pusher:pong", Json::object());
        return;
    }
    if (event.startsWith(QLatin1String("pusher:")) ||
        event.startsWith(QLatin1String("pusher_internal:")))
        return;
    m_messages.add(std::move(*message));
}

QCoro::Task<> RestaurantRealtimeService::subscribe(quint64 generation)
{
    const std::weak_ptr<bool> alive = m_alive;
    const QString channel = m_channelName;
    const QString socketId = m_socketId;
    if (channel.isEmpty() || socketId.isEmpty())
        co_return;
    bool failed = false;
    try {
        UrlEncodedForm form;
        form.addField(u"socket_id"_s, socketId).addField(u"channel_name"_s, channel);
        // Read as bytes: the request log prints decoded answers, and the signature must never
        // reach it.
        RequestOptions options;
        options.extra[kResponseBytesFlag] = true;
        const std::shared_ptr<ApiClient> client = m_client;
        auto posting = client->post(QString::fromLatin1(kAuthorizationPath),
                                    RequestBody(std::move(form)), std::move(options));
        const HttpResponse answer = co_await std::move(posting);
        // A signature belongs to the connection whose socket id it signs; a reconnection in the
        // meantime has its own.
        if (alive.expired() || !isCurrent(generation) || m_socketId != socketId)
            co_return;
        const QString signature = restaurantRealtimeSignatureOf(answer.bytes);
        if (signature.isEmpty())
            throw FormatException(u"Broadcast authorization returned no signature."_s);
        sendFrame("pusher:subscribe",
                  Json{{"auth", signature.toStdString()}, {"channel", channel.toStdString()}});
    } catch (...) {
        failed = true;
        if (!alive.expired())
            qCDebug(lcRestaurantRealtime).noquote()
                << u"[Realtime] subscription failed: "_s + describe(std::current_exception());
    }
    if (failed && !alive.expired() && m_socketId == socketId)
        scheduleReconnect(generation);
}

void RestaurantRealtimeService::scheduleReconnect(quint64 generation)
{
    if (!isCurrent(generation) || m_channelName.isEmpty())
        return;
    closeSocket();
    if (!m_reconnectTimer)
        m_reconnectTimer = m_clock.createTimer();
    const std::weak_ptr<bool> alive = m_alive;
    m_reconnectTimer->start(m_backoff, false, [this, alive, generation] {
        // From the event loop: an attempt that fails at once restarts this very timer.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive, generation] {
                if (!alive.expired())
                    openConnection(generation);
            },
            Qt::QueuedConnection);
    });
    qCDebug(lcRestaurantRealtime) << "[Realtime] reconnecting in" << m_backoff.count() << "s";
    m_backoff = std::min(m_backoff * 2, std::chrono::seconds(kMaxBackoff));
}

void RestaurantRealtimeService::sendFrame(const char *event, Json data)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    const Json frame{{"event", event}, {"data", std::move(data)}};
    m_socket->sendTextMessage(QString::fromUtf8(json::dump(frame)));
}

void RestaurantRealtimeService::closeSocket()
{
    if (m_readyTimer)
        m_readyTimer->stop();
    for (const QMetaObject::Connection &connection : std::exchange(m_socketConnections, {}))
        QObject::disconnect(connection);
    if (QWebSocket *socket = std::exchange(m_socket, nullptr)) {
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->close();
        else
            socket->abort();
        // Later: this may run inside one of the socket's own signals.
        socket->deleteLater();
    }
    m_socketId.clear();
}

void RestaurantRealtimeService::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    ++m_generation;
    if (m_reconnectTimer)
        m_reconnectTimer->stop();
    closeSocket();
    // Deliveries already queued on the old channel die with it.
    m_messages = BroadcastChannel<RestaurantRealtimeMessage>();
    m_tasks.end();
}

} // namespace kelvra
