#pragma once
// The time the demo data is laid out around: the clock last given to a living fake backend
// (FakeBackend::setClock), else the system clock. Seeded records are placed relative to it when
// their routes are registered, and writes are stamped with it as they are answered, so a test on
// a fake clock sees "today", "last 7 days" and ages as the program it drives does.

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <string>
#include <string_view>

namespace kelvra {
class Clock;
}

namespace kelvra::test {

class FakeBackend;

Clock &demoClock();
QDateTime demoNow();
QDateTime demoNowUtc();
// demoNowUtc() as the server writes a moment: "2026-12-15T09:00:00Z".
std::string demoNowIso();
// The demo clock's local calendar day.
QDate demoToday();

// The day the demo's written dates were set down for; a FakeClock starts on it.
inline QDate demoAnchorDay()
{
    return QDate(2026, 12, 15);
}
// A written demo date ("2026-12-14T09:12:00Z", "2026-12-20") moved by as many days as the demo
// clock's today lies after `anchor`, the time and zone kept. On the anchor day it is the text
// itself, so a test on a FakeClock's first day reads what is written.
std::string demoDated(std::string_view text, QDate anchor = demoAnchorDay());

namespace demo_clock {
// Kept by FakeBackend: `backend` now runs on `clock`; forgotten when the backend goes.
void bind(const FakeBackend *backend, Clock &clock);
void unbind(const FakeBackend *backend);
} // namespace demo_clock

} // namespace kelvra::test
