// The kitchen display of a busy service, 300 open tickets at one station, over the real kitchen
// client and a loopback backend answering from a thread of its own: a watchdog on the GUI
// thread fails the test on any stall over three frames (50 ms optimised) from the page's first
// show, while it fills its board and through two more polls, ten tickets changed at each.

#include "features/restaurant/kitchen/ui/kds_board.h"
#include "features/restaurant/kitchen/ui/kds_screen.h"
#include "support/gui_watchdog.h"
#include "support/kitchen_display_page.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class KdsLargeBoardTest : public KitchenDisplayPage {
protected:
    KdsLargeBoardTest()
        : KitchenDisplayPage(300, 10)
    {}
};

// Three frames; an unoptimised build on a two-core runner gets twice that.
#ifdef NDEBUG
constexpr auto kKdsLongestStall = 50ms;
#else
constexpr auto kKdsLongestStall = 100ms;
#endif

} // namespace

TEST_F(KdsLargeBoardTest, ThreeHundredTicketsOverThreePollsNeverHoldTheWindow)
{
    // Making the page's widgets is no poll's work; its first show starts the first poll.
    make(1600, 900);
    GuiWatchdog watchdog(kKdsLongestStall);
    watchdog.setPhase(u"first poll and the board filled"_s);
    show();
    ASSERT_TRUE(shown(1));
    const QList<KdsTicketCard *> cards = screen->board()->cards();
    ASSERT_EQ(cards.size(), 300);
    EXPECT_EQ(cards.first()->orderText(), u"#1000"_s);
    EXPECT_EQ(cards.last()->orderText(), u"#1299"_s);
    const std::chrono::milliseconds firstPoll = watchdog.longestWaitInPhase();

    for (int poll = 2; poll <= 3; ++poll) {
        revision = poll - 1;
        watchdog.setPhase(u"poll %1, ten tickets changed"_s.arg(poll));
        nextPoll();
        ASSERT_TRUE(shown(poll));
        // Ticket t1 was "in_progress" and moves one status on at each revision.
        EXPECT_EQ(screen->board()->cardFor(u"t1"_s)->barText(), poll == 2 ? u"BUMP"_s : u"START"_s);
        EXPECT_EQ(screen->board()->cardFor(u"t200"_s), cards.at(200))
            << "an unchanged ticket keeps its card";
    }
    std::printf("[ KDS ] first poll longest wait %lld ms, later polls %lld ms\n",
                static_cast<long long>(firstPoll.count()),
                static_cast<long long>(watchdog.longestWaitInPhase().count()));
    EXPECT_TRUE(watchdog.stalls().isEmpty()) << qPrintable(watchdog.report());
}
