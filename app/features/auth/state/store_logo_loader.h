#pragma once
// The logos of the store list. They are public images, often on another host, so they come
// over the bare client, without the session's headers, with 10 s limits. Only http and https
// addresses are fetched.

#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <QtGui/QImage>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class Clock;
class StandaloneHttpClient;

class StoreLogoLoader {
public:
    explicit StoreLogoLoader(Clock &clock);
    ~StoreLogoLoader();

    // The image at `url`; a null image for another scheme, a failed request or bytes that are
    // no image, so the card keeps its type icon. Never throws.
    QCoro::Task<QImage> load(QString url);

private:
    Clock &m_clock;
    std::shared_ptr<StandaloneHttpClient> m_client; // made for the first web address
};

extern const Provider<std::shared_ptr<StoreLogoLoader>> storeLogoLoaderProvider;

} // namespace kelvra
