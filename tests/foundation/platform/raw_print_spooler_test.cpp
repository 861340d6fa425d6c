#include "foundation/platform/raw_print_spooler.h"
#include "support/fake_spooler.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kelvra::spooler {
namespace {

using test::FakeSpooler;

std::vector<PrinterQueue> spoolerTestQueues()
{
    return {{"Kitchen", "LPT1"}, {"Receipt", "USB003, USB004"}, {"Comandas", "USB001"}};
}

TEST(RawPrintSpoolerTest, PortNamesResolveToTheQueueOnThatPort)
{
    struct Case {
        const char *name;
        std::optional<std::string> queue;
    };
    // A queue name that merely starts like a port ("Comandas") is a queue.
    const Case cases[] = {
        {"usb004", "Receipt"},    {"  \\\\.\\USB003 ", "Receipt"}, {"lpt1", "Kitchen"},
        {"USB002", std::nullopt}, {"Comandas", "Comandas"},        {"   ", std::nullopt},
    };
    for (const Case &c : cases) {
        FakeSpooler fake;
        fake.queues = spoolerTestQueues();
        EXPECT_EQ(resolvePrinterName(fake, c.name), c.queue) << c.name;
    }
    EXPECT_FALSE(portMatches("USB0040", "USB004"));
    EXPECT_TRUE(portMatches("USB003, usb004,", "USB004"));
}

TEST(RawPrintSpoolerTest, OnlyBarePortsAreRawDevices)
{
    EXPECT_EQ(rawDevicePathFor(" usb004 "), "\\\\.\\usb004");
    EXPECT_EQ(rawDevicePathFor("\\\\.\\COM3"), "\\\\.\\COM3");
    for (const char *unsafe : {"\\\\.\\C:\\x", "COM1\\..\\x", "USB0040", "Comandas", "LPT"})
        EXPECT_EQ(rawDevicePathFor(unsafe), std::nullopt) << unsafe;
}

TEST(RawPrintSpoolerTest, OneRawJobUnderTheProgramsDocumentName)
{
    FakeSpooler fake;
    fake.queues = spoolerTestQueues();
    int started = 0;
    EXPECT_TRUE(sendRawBytesToWindowsPrinter(fake, "usb004", "\x1b@hello", [&] { ++started; }));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(fake.calls(), (QStringList{"enum", "open Receipt", "startDoc Kelvra POS Receipt RAW",
                                         "startPage", "write 7", "endPage", "endDoc", "close"}));
}

TEST(RawPrintSpoolerTest, AShortWriteFailsButEndsTheJobAndClosesTheQueue)
{
    FakeSpooler fake;
    fake.queues = spoolerTestQueues();
    fake.shortWriteAt = 1;
    EXPECT_FALSE(sendRawBytesToWindowsPrinter(fake, "Receipt", "abc"));
    EXPECT_EQ(fake.calls().mid(fake.calls().indexOf("write 3")),
              (QStringList{"write 3", "endPage", "endDoc", "close"}));
}

TEST(RawPrintSpoolerTest, AThrowingCallbackStillClosesEverything)
{
    FakeSpooler fake;
    fake.queues = spoolerTestQueues();
    EXPECT_THROW(sendRawBytesToWindowsPrinter(fake, "Receipt", "abc",
                                              [] { throw std::runtime_error("boom"); }),
                 std::runtime_error);
    EXPECT_EQ(fake.calls().mid(3), (QStringList{"endPage", "endDoc", "close"}));
}

TEST(RawPrintSpoolerTest, UnknownNamesWriteNothing)
{
    for (const char *name : {"", "USB0040", "\\\\.\\C:\\x", "COM1\\..\\x", "Missing"}) {
        FakeSpooler fake;
        fake.queues = spoolerTestQueues();
        EXPECT_FALSE(sendRawBytesToWindowsPrinter(fake, name, "abc")) << name;
        EXPECT_TRUE(fake.jobs().isEmpty()) << name;
        EXPECT_FALSE(fake.calls().contains("startPage")) << name;
    }
}

TEST(RawPrintSpoolerTest, ListingSkipsNamelessQueues)
{
    FakeSpooler fake;
    fake.queues = {{"", "USB001"}, {"Receipt", "USB004"}};
    EXPECT_EQ(listWindowsPrinters(fake), (std::vector<PrinterQueue>{{"Receipt", "USB004"}}));
}

} // namespace
} // namespace kelvra::spooler
