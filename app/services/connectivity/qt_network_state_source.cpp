#include "services/connectivity/qt_network_state_source.h"

#include <QtNetwork/QNetworkInformation>

namespace kelvra {

namespace {

QNetworkInformation *information()
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    return QNetworkInformation::instance();
}

} // namespace

QtNetworkStateSource::QtNetworkStateSource() = default;

QtNetworkStateSource::~QtNetworkStateSource()
{
    unsubscribe();
}

QList<ConnectionKind> QtNetworkStateSource::readKinds()
{
    auto *info = information();
    if (!info)
        return {ConnectionKind::none};
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Unknown:
        return {ConnectionKind::none};
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        break;
    }
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return {ConnectionKind::wired};
    case QNetworkInformation::TransportMedium::WiFi:
        return {ConnectionKind::wireless};
    case QNetworkInformation::TransportMedium::Cellular:
        return {ConnectionKind::mobile};
    case QNetworkInformation::TransportMedium::Bluetooth:
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return {ConnectionKind::other};
}

QCoro::Task<QList<ConnectionKind>> QtNetworkStateSource::currentKinds()
{
    co_return readKinds();
}

void QtNetworkStateSource::subscribe(Listener listener)
{
    unsubscribe();
    m_listener = std::move(listener);
    auto *info = information();
    if (!info)
        return;
    const auto notify = [this] {
        if (m_listener)
            m_listener(readKinds());
    };
    m_reachability =
        QObject::connect(info, &QNetworkInformation::reachabilityChanged, info, notify);
    m_medium = QObject::connect(info, &QNetworkInformation::transportMediumChanged, info, notify);
}

void QtNetworkStateSource::unsubscribe()
{
    QObject::disconnect(m_reachability);
    QObject::disconnect(m_medium);
    m_listener = nullptr;
}

} // namespace kelvra
