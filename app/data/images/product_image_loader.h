#pragma once
// Product photos from wherever the catalogue points (often a third-party host): fetched by
// their own network manager, without the session's headers and without interceptors, only
// over https (plain http in development builds and to this machine), through a capped on-disk
// cache that outlives restarts. A caller may give headers for one address (the restaurant
// backend's own pictures): such a load follows no redirect and is never written to disk. Photos are
// decoded on the thread pool at the size they are shown; decoded copies are kept in memory
// by address and size, and one fetch serves every waiter of the same address.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <qcoro/qcorotask.h>

#include <QtCore/QCache>

#include <memory>
#include <optional>

class QNetworkDiskCache;

namespace kelvra {

class NetworkAccess;

// Header name to value, sent with one picture's request.
using ImageRequestHeaders = QMap<QByteArray, QByteArray>;

class ProductImageLoader : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Empty: no disk cache (every load goes to the network, memory copies still kept).
        QString cacheDirectory;
        qint64 maxDiskBytes = 200ll * 1024 * 1024;
        qint64 maxMemoryBytes = 96ll * 1024 * 1024;
        // Plain http to other machines; none follows the build (development builds only).
        std::optional<bool> allowPlainHttp;
        // An answer larger than this is dropped, its download stopped; 0: no limit.
        qint64 maxResponseBytes = 0;
    };

    explicit ProductImageLoader(Options options, QObject *parent = nullptr);
    ~ProductImageLoader() override;

    // The photo decoded to cover `decodeSize` (pixels, aspect kept; an empty size decodes at
    // full size). A null image when the address is not http(s), the fetch fails or the bytes
    // are no image. Never throws; completes on the UI thread.
    // With `headers` the copies are kept apart from those loaded without them.
    QCoro::Task<QImage> load(QString url, QSize decodeSize = {}, ImageRequestHeaders headers = {});
    // The decoded copy in memory, without waiting; none when it was never loaded (or is gone).
    std::optional<QImage> cached(const QString &url, QSize decodeSize = {},
                                 const ImageRequestHeaders &headers = {}) const;
    // The address's bytes, from the disk cache when held there, else the network; empty on a
    // failure. Never throws.
    QCoro::Task<QByteArray> fetchBytes(QString url, ImageRequestHeaders headers = {});

    // https, or http where this build allows it (development builds, or this machine).
    static bool isFetchable(const QUrl &url);
    static bool isFetchable(const QUrl &url, bool allowPlainHttp);
    bool allowsPlainHttp() const;

    // GET requests that went to the network (not answered from the disk cache).
    int networkFetchCount() const { return m_networkFetches; }
    QNetworkDiskCache *diskCache() const { return m_diskCache; }

    // The loader of the application; made on first use with the cache in the user's cache
    // folder unless one was installed.
    static ProductImageLoader &shared();
    // Replaces the shared loader (tests, start-up); null goes back to the default.
    static void installShared(std::shared_ptr<ProductImageLoader> loader);

Q_SIGNALS:
    // A decoded copy became available (for views that paint from cached()).
    void imageReady(const QString &url, QSize decodeSize);

private:
    struct Pending;
    static QString memoryKey(const QString &url, QSize decodeSize,
                             const ImageRequestHeaders &headers);

    Options m_options;
    std::unique_ptr<NetworkAccess> m_access;
    QNetworkDiskCache *m_diskCache = nullptr;
    QCache<QString, QImage> m_memory;
    QHash<QString, std::shared_ptr<Pending>> m_pending;
    int m_networkFetches = 0;
};

} // namespace kelvra
