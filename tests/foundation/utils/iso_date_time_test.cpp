// The backend's ISO 8601 dates: which texts are dates at all, local against UTC results, and a
// server moment told in local time.

#include "foundation/utils/iso_date_time.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(IsoDateTimeTest, ReadsTheBackendFormsAndRefusesTheRest)
{
    const kelvra::test::ScopedTimeZone zone("Indian/Maldives");
    struct Case {
        const char *text;
        std::optional<QDateTime> expected;
    };
    const QDate may1(2025, 5, 1);
    const Case cases[] = {
        {"2025-05-01", QDateTime(may1, QTime(0, 0))},
        {"20250501", QDateTime(may1, QTime(0, 0))},
        {"2025-05-01T10:00:00Z", QDateTime(may1, QTime(10, 0), Qt::UTC)},
        {"2025-05-01T10:00:00+02:00", QDateTime(may1, QTime(8, 0), Qt::UTC)},
        {"2025-05-01 10:00 -0130", QDateTime(may1, QTime(11, 30), Qt::UTC)},
        {"2025-05-01T10:00:00.1234 z", QDateTime(may1, QTime(10, 0, 0, 123), Qt::UTC)},
        {"2025-05-01T101530,5", QDateTime(may1, QTime(10, 15, 30, 500))},
        {"2025-05-01T23", QDateTime(may1, QTime(23, 0))},
        {"", std::nullopt},
        {" 2025-05-01", std::nullopt},
        {"2025-05-01 ", std::nullopt},
        {"01/05/2025", std::nullopt},
        {"2025-05-01Z", std::nullopt},
        {"2025-02-30", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QDateTime> parsed = parseIsoDateTime(QString::fromLatin1(c.text));
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (!parsed)
            continue;
        EXPECT_EQ(*parsed, *c.expected);
        EXPECT_EQ(parsed->timeSpec(), c.expected->timeSpec()) << "local stays local, a zone UTC";
    }
}

TEST(IsoDateTimeTest, AServerMomentIsToldInLocalTime)
{
    const kelvra::test::ScopedTimeZone zone("Indian/Maldives");
    const struct {
        const char *text;
        const char *shown;
    } cases[] = {
        {"2026-12-25T19:30:00Z", "26 Dec 2026, 00:30"},
        // Without a zone a moment is the wall clock's already.
        {"2026-12-20T20:00:00", "20 Dec 2026, 20:00"},
        {" 2026-12-30T09:26:00+05:00 ", "30 Dec 2026, 09:26"},
        {"yesterday", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const std::optional<QString> shown = formatMoment(text);
        ASSERT_EQ(shown.has_value(), c.shown != nullptr);
        EXPECT_EQ(formatMomentText(text), c.shown ? QString::fromLatin1(c.shown) : text)
            << "a text that is no moment stays as sent";
    }
}
