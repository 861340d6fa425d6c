#include "support/demo_clock.h"

#include "foundation/utils/clock.h"

#include <QtCore/QString>

#include <algorithm>
#include <utility>
#include <vector>

namespace kelvra::test {

namespace {

// Newest binding last; the GUI thread is the only one that registers routes or answers them.
// Never destroyed: a backend that outlives main (a test's static) still unbinds at exit.
std::vector<std::pair<const FakeBackend *, Clock *>> &demoClockBindings()
{
    static auto *bindings = new std::vector<std::pair<const FakeBackend *, Clock *>>;
    return *bindings;
}

} // namespace

Clock &demoClock()
{
    const auto &bindings = demoClockBindings();
    return bindings.empty() ? Clock::system() : *bindings.back().second;
}

QDateTime demoNow()
{
    return demoClock().now();
}

QDateTime demoNowUtc()
{
    return demoNow().toUTC();
}

std::string demoNowIso()
{
    return demoNowUtc().toString(Qt::ISODate).toStdString();
}

QDate demoToday()
{
    return demoNow().toLocalTime().date();
}

std::string demoDated(std::string_view text, QDate anchor)
{
    constexpr std::size_t dayLength = 10; // yyyy-MM-dd
    const QDate written = QDate::fromString(
        QString::fromLatin1(text.substr(0, dayLength).data(),
                            static_cast<qsizetype>(std::min(text.size(), dayLength))),
        Qt::ISODate);
    if (!written.isValid())
        return std::string(text);
    const QDate moved = written.addDays(anchor.daysTo(demoToday()));
    return moved.toString(Qt::ISODate).toStdString() + std::string(text.substr(dayLength));
}

namespace demo_clock {

void unbind(const FakeBackend *backend)
{
    auto &bindings = demoClockBindings();
    std::erase_if(bindings, [backend](const auto &binding) { return binding.first == backend; });
}

void bind(const FakeBackend *backend, Clock &clock)
{
    unbind(backend);
    if (&clock != &Clock::system())
        demoClockBindings().emplace_back(backend, &clock);
}

} // namespace demo_clock

} // namespace kelvra::test
