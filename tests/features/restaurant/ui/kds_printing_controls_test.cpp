// The kitchen display's printing section: its title and switch without and with a station, the
// switch calling the holder and a refusal in a snack bar, and the hand print of a waiting
// ticket through its choice.

#include "features/restaurant/kitchen/ui/kds_printing_controls.h"

#include "features/restaurant/state/kds_device_printing_fixture.h"
#include "foundation/theme/app_theme.h"
#include "support/widget_snapshot.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class KdsPrintingControlsTest : public KdsDevicePrintingFixture {
protected:
    KdsPrintingControlsTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        storePrinters({printerFor("ks-5", "Pastry")});
        window.resize(480, 420);
    }
    ~KdsPrintingControlsTest() override
    {
        waitUntil([this] { return !panel || panel->tasks().isIdle(); });
        delete panel;
        qApp->setStyleSheet(m_sheet);
    }

    KdsPrintingControls *open(std::optional<KitchenStationModel> station,
                              QList<KitchenTicketModel> tickets)
    {
        panel = new KdsPrintingControls(container, std::move(station), std::move(tickets), true,
                                        &window);
        panel->resize(480, 300);
        window.show();
        drainEvents();
        return panel;
    }
    QString snackText()
    {
        auto *snack = window.findChild<SnackBar *>();
        return snack ? snack->text() : QString();
    }
    bool settled() { return panel->tasks().isIdle() && !printState().busy(); }

    const KitchenStationModel pastry = kdsStation("ks-5", "Pastry", "kds_and_printer");
    QWidget window;
    QPointer<KdsPrintingControls> panel;

private:
    QString m_sheet;
};

} // namespace

TEST_F(KdsPrintingControlsTest, WithoutAStationOrTicketsNothingCanBeStarted)
{
    open(std::nullopt, {});
    EXPECT_EQ(panel->titleLabel()->text(), u"KDS printing: select a station"_s);
    EXPECT_FALSE(panel->printSwitch()->isEnabled());
    EXPECT_FALSE(panel->printSwitch()->isChecked());
    EXPECT_EQ(panel->printSwitch()->text(), u"Print incoming tickets on this KDS device"_s);
    EXPECT_FALSE(panel->printWaitingButton()->isEnabled());
    EXPECT_TRUE(panel->configureButton()->isHidden()) << "nothing to open without a page";
    EXPECT_TRUE(panel->subtitleLabel()->isHidden());
    EXPECT_TRUE(panel->errorLabel()->isHidden());
    EXPECT_TRUE(panel->progressBar()->isHidden());
    saveSnapshot(panel, u"kds_printing_controls_no_station"_s);

    QTest::mouseClick(panel->headerButton(), Qt::LeftButton);
    EXPECT_FALSE(panel->isExpanded());
    EXPECT_FALSE(panel->printSwitch()->isVisible());
}

TEST_F(KdsPrintingControlsTest, TheSwitchTurnsPrintingOnThroughTheHolder)
{
    waiting[u"ks-5"_s] = {kdsTicketJson(u"t1"_s, u"ks-5"_s, u"Pastry"_s, {"1", "2"})};
    open(pastry, {kdsTicket(u"t1"_s, u"ks-5"_s, u"Pastry"_s, {"1", "2"})});
    EXPECT_EQ(panel->titleLabel()->text(), u"KDS printing: off - Pastry"_s);
    ASSERT_TRUE(panel->printSwitch()->isEnabled());
    EXPECT_TRUE(panel->printWaitingButton()->isEnabled());

    panel->printSwitch()->click();
    ASSERT_TRUE(waitUntil([this] { return settled(); }));
    EXPECT_EQ(panel->titleLabel()->text(), u"KDS printing: on - Pastry"_s);
    EXPECT_TRUE(panel->printSwitch()->isChecked());
    EXPECT_EQ(printState().enabledStationIds(), QSet<QString>{u"ks-5"_s});
    EXPECT_EQ(storedProfile()["ks-5"]["enabled"], Json(true));
    saveSnapshot(panel, u"kds_printing_controls_on"_s);
}

TEST_F(KdsPrintingControlsTest, ARefusedSwitchTurnsBackAndSaysWhy)
{
    open(kdsStation("ks-6", "Grill", "kds_only"), {});
    panel->printSwitch()->click();
    ASSERT_TRUE(waitUntil([this] { return settled(); }));
    const QString reason =
        u"Bad state: Configure and save a preparation printer for Grill on this device first."_s;
    EXPECT_EQ(snackText(), u"Could not change KDS printing: "_s + reason);
    EXPECT_FALSE(panel->printSwitch()->isChecked());
    EXPECT_EQ(panel->titleLabel()->text(), u"KDS printing: off - Grill"_s);
    EXPECT_FALSE(panel->subtitleLabel()->isHidden());
    EXPECT_EQ(panel->errorLabel()->text(), u"Printing needs attention: "_s + reason);
    saveSnapshot(&window, u"kds_printing_controls_refused"_s);
    applyTheme(*qApp, AppTheme::dark());
    drainEvents();
    saveSnapshot(&window, u"kds_printing_controls_refused_dark"_s);
}

TEST_F(KdsPrintingControlsTest, AWaitingTicketIsPrintedByHandAfterItsChoice)
{
    const QList<KitchenTicketModel> shown{
        kdsTicket(u"t1"_s, u"ks-5"_s, u"Pastry"_s, {"1", "2"}),
        kdsTicket(u"t2"_s, u"ks-5"_s, u"Pastry"_s, {"3"}),
    };
    open(pastry, shown);
    panel->printWaitingButton()->click();
    ASSERT_TRUE(waitUntil([this] { return panel->waitingTicketDialog() != nullptr; }));
    KdsWaitingTicketDialog *dialog = panel->waitingTicketDialog();
    ASSERT_EQ(dialog->ticketButtons().size(), 2);
    EXPECT_EQ(dialog->ticketButtons().at(0)->text(), u"#101 - Pastry - 2 items"_s);
    EXPECT_EQ(dialog->ticketButtons().at(1)->text(), u"#102 - Pastry - 1 items"_s);
    saveOverHost(&window, dialog, u"kds_printing_controls_choice"_s);

    dialog->ticketButtons().at(1)->click();
    ASSERT_TRUE(waitUntil([this] { return settled() && !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), u"Ticket transferred. Physical paper output is not confirmed."_s);
    const QList<PreparationPrintJob> jobs = journal();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.at(0).orderId, u"o-t2"_s);
    EXPECT_TRUE(jobs.at(0).isReprint);

    // Cancel prints nothing.
    panel->printWaitingButton()->click();
    ASSERT_TRUE(waitUntil([this] { return panel->waitingTicketDialog() != nullptr; }));
    panel->waitingTicketDialog()->cancelButton()->click();
    ASSERT_TRUE(waitUntil([this] { return panel->tasks().isIdle(); }));
    EXPECT_EQ(journal().size(), 1);
}

TEST_F(KdsPrintingControlsTest, ConfigureOpensTheStationPrinterPageOnceOneIsGiven)
{
    open(pastry, {});
    int opened = 0;
    panel->setConfigureAction([&opened] { ++opened; });
    ASSERT_FALSE(panel->configureButton()->isHidden());
    panel->configureButton()->click();
    EXPECT_EQ(opened, 1);
    panel->setConfigureAction({});
    EXPECT_TRUE(panel->configureButton()->isHidden());
}
