#include "services/printing/printer_queues.h"

#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/fake_spooler.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

TEST(PrinterQueuesTest, ListsNamedQueuesInTheSpoolersOrder)
{
    test::FakeClock clock;
    test::FakeSpooler spooler;
    spooler.queues = {{"Receipt", "USB004"}, {"", "USB009"}, {"Comandas", "USB001, USB002"}};
    EXPECT_EQ(
        test::await(listWindowsPrinters(clock, spooler)),
        (QList<PrinterQueueEntry>{{QStringLiteral("Receipt"), QStringLiteral("USB004")},
                                  {QStringLiteral("Comandas"), QStringLiteral("USB001, USB002")}}));
}

} // namespace
} // namespace kelvra
