#pragma once
// Downloads a theme's uploaded font file for its preview. The address comes from the theme
// record, so it is treated as outside input: only https (plain http to this machine in
// development builds), on a client of its own without the session's or store's headers,
// for at most 15 seconds on the Clock, and never more than 5 MB.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace kelvra {

class Clock;
class StandaloneHttpClient;

class ThemeFontFileLoader {
public:
    static constexpr std::chrono::milliseconds kTimeout{15'000};
    static constexpr qint64 kMaxBytes = 5ll * 1024 * 1024;

    ThemeFontFileLoader(Clock &clock, bool developmentBuild);
    ~ThemeFontFileLoader();
    ThemeFontFileLoader(const ThemeFontFileLoader &) = delete;
    ThemeFontFileLoader &operator=(const ThemeFontFileLoader &) = delete;

    static bool isFetchable(const QUrl &url, bool developmentBuild);

    // The file's bytes; empty when the address is refused, the download fails, takes too
    // long or grows too large. Never throws.
    QCoro::Task<QByteArray> fetch(QString url);

private:
    Clock &m_clock;
    bool m_developmentBuild = false;
    std::unique_ptr<StandaloneHttpClient> m_client;
};

} // namespace kelvra
