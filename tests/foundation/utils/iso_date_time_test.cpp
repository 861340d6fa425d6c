// The backend's ISO 8601 dates: which texts are dates at all, and local against UTC results.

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
