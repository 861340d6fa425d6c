// A large restaurant's week on the roster: 60 staff and 400 shifts (some overnight, every
// status) built into the roster model and the frame the page shows painted offscreen at 1600 by
// 900, as a load of the shifts page does each time the week or the list changes: the view at
// the top, and scrolled to the last staff member. The grid paints the rows in view only; the
// whole grid painted at once (no window ever shows it so) is measured beside, for its size.

#include "features/restaurant/staff/ui/weekly_roster.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <benchmark/benchmark.h>

#include <string>

using namespace kelvra;

namespace {

constexpr int kWeeklyRosterBenchStaff = 60;
constexpr int kWeeklyRosterBenchShifts = 400;
const QDate kWeeklyRosterBenchMonday(2026, 12, 14);

QList<RestaurantStaffModel> weeklyRosterBenchStaff()
{
    QList<RestaurantStaffModel> staff;
    for (int s = 0; s < kWeeklyRosterBenchStaff; ++s) {
        RestaurantStaffModel::Fields fields;
        fields.id = QStringLiteral("s-%1").arg(s);
        fields.firstName = QStringLiteral("Member");
        fields.lastName = QString::number(1000 + s);
        staff << RestaurantStaffModel(fields);
    }
    return staff;
}

QList<ShiftRecord> weeklyRosterBenchShifts()
{
    const char *statuses[] = {"scheduled", "in_progress", "completed", "cancelled", "no_show"};
    QList<ShiftRecord> shifts;
    for (int i = 0; i < kWeeklyRosterBenchShifts; ++i) {
        const QDate day = kWeeklyRosterBenchMonday.addDays(i % 7);
        const bool overnight = i % 9 == 0;
        const int startHour = overnight ? 22 : 8 + i % 6;
        const QDate endDay = overnight ? day.addDays(1) : day;
        const int endHour = overnight ? 6 : startHour + 8;
        auto wall = [](const QDate &date, int hour) {
            return (date.toString(Qt::ISODate) +
                    QStringLiteral("T%1:00:00.000").arg(hour, 2, 10, QLatin1Char('0')))
                .toStdString();
        };
        shifts << ShiftRecord::fromJson(
            Json{{"id", "sh-" + std::to_string(i)},
                 {"staff_id", "s-" + std::to_string(i % kWeeklyRosterBenchStaff)},
                 {"role", i % 2 ? "server" : "line_cook"},
                 {"scheduled_date", day.toString(Qt::ISODate).toStdString()},
                 {"scheduled_start", wall(day, startHour)},
                 {"scheduled_end", wall(endDay, endHour)},
                 {"status", statuses[i % 5]}});
    }
    return shifts;
}

void BM_WeeklyRosterBuild(benchmark::State &state)
{
    applyTheme(*qApp, AppTheme::light());
    const QList<RestaurantStaffModel> staff = weeklyRosterBenchStaff();
    const QList<ShiftRecord> shifts = weeklyRosterBenchShifts();
    WeeklyRoster roster;
    roster.resize(1600, 900);
    roster.show();
    QApplication::processEvents();
    const bool atEnd = state.range(0) != 0;
    QWidget *view = roster.scrollArea()->viewport();
    QImage frame(view->size(), QImage::Format_ARGB32_Premultiplied);
    qsizetype rows = 0;
    for (auto _ : state) {
        roster.setRoster(kWeeklyRosterBenchMonday, staff, shifts, true, QDate(2026, 12, 17));
        // The layout the new rows ask for, then the frame in view.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (atEnd)
            roster.scrollArea()->verticalScrollBar()->setValue(
                roster.scrollArea()->verticalScrollBar()->maximum());
        QPainter painter(&frame);
        view->render(&painter);
        painter.end();
        rows = roster.model().rows().size();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["staff"] = static_cast<double>(rows);
    state.counters["shifts"] = static_cast<double>(roster.model().shifts().size());
    state.counters["grid_height"] = roster.grid()->height();
}
BENCHMARK(BM_WeeklyRosterBuild)->ArgName("at_end")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WeeklyRosterPaintWhole(benchmark::State &state)
{
    applyTheme(*qApp, AppTheme::light());
    WeeklyRoster roster;
    roster.resize(1600, 900);
    roster.show();
    QApplication::processEvents();
    roster.setRoster(kWeeklyRosterBenchMonday, weeklyRosterBenchStaff(), weeklyRosterBenchShifts(),
                     true, QDate(2026, 12, 17));
    QApplication::processEvents();
    QImage frame(roster.grid()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        roster.grid()->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["grid_height"] = roster.grid()->height();
}
BENCHMARK(BM_WeeklyRosterPaintWhole)->Unit(benchmark::kMillisecond);

} // namespace
