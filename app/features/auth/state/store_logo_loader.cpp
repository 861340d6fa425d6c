#include "features/auth/state/store_logo_loader.h"

#include "data/api/standalone_http_client.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock_provider.h"

#include <QtCore/QUrl>

#include <chrono>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr std::chrono::seconds kStoreLogoLimit{10};

} // namespace

StoreLogoLoader::StoreLogoLoader(Clock &clock)
    : m_clock(clock)
{}

StoreLogoLoader::~StoreLogoLoader() = default;

QCoro::Task<QImage> StoreLogoLoader::load(QString url)
{
    const QUrl address(url);
    if (address.scheme() != u"https" && address.scheme() != u"http")
        co_return QImage();
    if (!m_client)
        m_client = std::make_shared<StandaloneHttpClient>(m_clock);
    // The client stays while its request runs, even when this loader goes first.
    const std::shared_ptr<StandaloneHttpClient> client = m_client;
    QImage image;
    try {
        StandaloneHttpClient::Options options;
        options.connectTimeout = kStoreLogoLimit;
        options.receiveTimeout = kStoreLogoLimit;
        const QByteArray bytes = co_await client->get(address, options);
        image = QImage::fromData(bytes);
    } catch (...) {
    }
    co_return image;
}

const Provider<std::shared_ptr<StoreLogoLoader>> storeLogoLoaderProvider(
    [](Ref &ref) { return std::make_shared<StoreLogoLoader>(*ref.read(clockProvider)); },
    ProviderOptions{u"storeLogoLoaderProvider"_s});

} // namespace kelvra
