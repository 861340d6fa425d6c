#include "data/images/product_image_loader.h"

#include "foundation/config/env_config.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/network_access.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtGui/QImageReader>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkDiskCache>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <qcoro/qcoronetworkreply.h>

#include <cmath>

namespace kelvra {

namespace {

constexpr int kProductImageMaxRedirects = 5;

std::shared_ptr<ProductImageLoader> &sharedProductImageLoader()
{
    static std::shared_ptr<ProductImageLoader> loader;
    return loader;
}

// Decoded so that the photo covers `box` with its aspect kept; the whole photo without a box.
QImage decodeProductImage(const QByteArray &bytes, QSize box)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (box.isValid() && !box.isEmpty() && full.isValid() && !full.isEmpty()) {
        const QSize cover = full.scaled(box, Qt::KeepAspectRatioByExpanding);
        // Never decoded larger than the photo is.
        if (cover.width() < full.width())
            reader.setScaledSize(cover);
    }
    QImage image = reader.read();
    if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied &&
        image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    return image;
}

} // namespace

struct ProductImageLoader::Pending {
    std::shared_ptr<SharedResult<QImage>> result = std::make_shared<SharedResult<QImage>>();
};

ProductImageLoader::ProductImageLoader(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_access(std::make_unique<NetworkAccess>())
{
    m_memory.setMaxCost(int(std::min<qint64>(m_options.maxMemoryBytes / 1024, INT_MAX)));
    if (!m_options.cacheDirectory.isEmpty()) {
        QDir().mkpath(m_options.cacheDirectory);
        m_diskCache = new QNetworkDiskCache();
        m_diskCache->setCacheDirectory(m_options.cacheDirectory);
        m_diskCache->setMaximumCacheSize(m_options.maxDiskBytes);
        // The manager takes the cache as its own; the loader outlives the manager's use of it.
        m_access->manager().setCache(m_diskCache);
    }
}

ProductImageLoader::~ProductImageLoader() = default;

bool ProductImageLoader::isFetchable(const QUrl &url)
{
    return isFetchable(url, EnvConfig::current().environment == Environment::development);
}

bool ProductImageLoader::isFetchable(const QUrl &url, bool allowPlainHttp)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    // Plain http never leaves this machine unless the build is for development.
    const QHostAddress address(url.host());
    return allowPlainHttp ||
           url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           (!address.isNull() && address.isLoopback());
}

bool ProductImageLoader::allowsPlainHttp() const
{
    return m_options.allowPlainHttp.value_or(EnvConfig::current().environment ==
                                             Environment::development);
}

QString ProductImageLoader::memoryKey(const QString &url, QSize decodeSize,
                                      const ImageRequestHeaders &headers)
{
    // Pictures fetched with headers are never served to a load without them.
    QString key = headers.isEmpty() ? QString() : QStringLiteral("headers|");
    if (!decodeSize.isValid() || decodeSize.isEmpty())
        return key + QStringLiteral("full|") + url;
    return key + QStringLiteral("%1x%2|").arg(decodeSize.width()).arg(decodeSize.height()) + url;
}

std::optional<QImage> ProductImageLoader::cached(const QString &url, QSize decodeSize,
                                                 const ImageRequestHeaders &headers) const
{
    if (const QImage *image = m_memory.object(memoryKey(url, decodeSize, headers)))
        return *image;
    return std::nullopt;
}

QCoro::Task<QByteArray> ProductImageLoader::fetchBytes(QString url, ImageRequestHeaders headers)
{
    const QUrl address(url);
    const bool plainHttp = allowsPlainHttp();
    if (!isFetchable(address, plainHttp))
        co_return QByteArray();
    const bool withHeaders = !headers.isEmpty();
    // A held copy is used without asking again, however old: photos at an address rarely
    // change, and the manager's own cache rules would ask again for answers without expiry.
    if (m_diskCache && !withHeaders) {
        if (std::unique_ptr<QIODevice> held{m_diskCache->data(address)}) {
            const QByteArray bytes = held->readAll();
            if (!bytes.isEmpty())
                co_return bytes;
        }
    }
    // A plain request: no session headers, no interceptors; the photo's host is not ours.
    QNetworkRequest request(address);
    if (withHeaders) {
        // The headers are for this address alone: a redirect would carry them elsewhere, and a
        // copy on disk would outlive the session that may see it.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
            request.setRawHeader(it.key(), it.value());
    } else {
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(kProductImageMaxRedirects);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::PreferNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
    }
    request.setTransferTimeout(30'000);
    QPointer<ProductImageLoader> self(this);
    InFlightReply reply(*m_access, m_access->manager().get(request));
    QNetworkReply *raw = reply.get();
    const qint64 cap = m_options.maxResponseBytes;
    bool tooLarge = false;
    if (cap > 0) {
        // Stopped as soon as it passes the cap, announced or not.
        QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                         [raw, cap, &tooLarge](qint64 received, qint64 total) {
                             if (!tooLarge && (received > cap || total > cap)) {
                                 tooLarge = true;
                                 // Not from inside its own signal: the wait ends on the abort
                                 // and the reply goes with it.
                                 QMetaObject::invokeMethod(raw, &QNetworkReply::abort,
                                                           Qt::QueuedConnection);
                             }
                         });
    }
    if (!raw->isFinished())
        co_await qCoro(raw).waitForFinished();
    if (reply.ownerGone() || !self)
        co_return QByteArray();
    if (!raw->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
        ++m_networkFetches;
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (tooLarge || raw->error() != QNetworkReply::NoError || status < 200 || status > 299)
        co_return QByteArray();
    const QUrl finalUrl = raw->url();
    if (!isFetchable(finalUrl, plainHttp))
        co_return QByteArray();
    QByteArray bytes = raw->readAll();
    if (cap > 0 && bytes.size() > cap)
        co_return QByteArray();
    co_return bytes;
}

QCoro::Task<QImage> ProductImageLoader::load(QString url, QSize decodeSize,
                                             ImageRequestHeaders headers)
{
    const QString key = memoryKey(url, decodeSize, headers);
    if (const QImage *image = m_memory.object(key))
        co_return *image;
    if (!isFetchable(QUrl(url), allowsPlainHttp()))
        co_return QImage();
    if (const auto running = m_pending.value(key)) {
        const auto result = running->result;
        co_return co_await result->wait();
    }
    auto pending = std::make_shared<Pending>();
    m_pending.insert(key, pending);
    QPointer<ProductImageLoader> self(this);
    QImage image;
    try {
        auto fetching = fetchBytes(url, std::move(headers));
        const QByteArray bytes = co_await std::move(fetching);
        if (self && !bytes.isEmpty()) {
            // Built before awaiting: GCC 12 mishandles lambda temporaries in co_await.
            auto decode = runInThreadPool(
                [bytes, decodeSize] { return decodeProductImage(bytes, decodeSize); });
            image = co_await std::move(decode);
        }
    } catch (...) {
        image = QImage();
    }
    if (self) {
        if (m_pending.value(key) == pending)
            m_pending.remove(key);
        if (!image.isNull()) {
            const qint64 kib = std::max<qint64>(1, image.sizeInBytes() / 1024);
            m_memory.insert(key, new QImage(image), int(std::min<qint64>(kib, INT_MAX)));
            Q_EMIT imageReady(url, decodeSize);
        }
    }
    pending->result->setValue(image);
    co_return image;
}

ProductImageLoader &ProductImageLoader::shared()
{
    std::shared_ptr<ProductImageLoader> &loader = sharedProductImageLoader();
    if (!loader) {
        Options options;
        const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (!base.isEmpty())
            options.cacheDirectory = base + QStringLiteral("/product_images");
        loader = std::make_shared<ProductImageLoader>(options);
    }
    return *loader;
}

void ProductImageLoader::installShared(std::shared_ptr<ProductImageLoader> loader)
{
    sharedProductImageLoader() = std::move(loader);
}

} // namespace kelvra

#include "moc_product_image_loader.cpp"
