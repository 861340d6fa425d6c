#include "ui_common/bottom_sheet.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/show_modal.h"

#include "support/async_test.h"
#include "support/widget_snapshot.h"
#include "ui_common/themed_widget_test.h"

#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace kelvra;

namespace {

class ModalTest : public test::ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        window.setGeometry(100, 100, 800, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    struct OpenSheet {
        BottomSheet *sheet;
        QLabel *content;
        QCoro::Task<int> task;
    };
    // A sheet over the window holding a 200 px label, shown at its final place.
    OpenSheet openSheet()
    {
        auto *sheet = new BottomSheet(&window);
        sheet->setAnimated(false);
        auto *content = new QLabel(QStringLiteral("Choose a printer"));
        content->setFixedHeight(200);
        sheet->setContent(content);
        return {sheet, content, sheet->execAsync()};
    }
    void TearDown() override
    {
        test::drainEvents();
        ThemedWidgetTest::TearDown();
    }
    template<typename T> T *findOpen()
    {
        for (T *candidate : window.findChildren<T *>())
            if (candidate->isVisible())
                return candidate;
        return nullptr;
    }

    QWidget window;
};

} // namespace

TEST_F(ModalTest, ShowModalResolvesWithTheResultWithoutBlocking)
{
    struct Case {
        const char *name;
        std::function<void(QDialog *)> finish;
        int expected;
    };
    const Case cases[] = {
        {"accept", [](QDialog *d) { d->accept(); }, QDialog::Accepted},
        {"reject", [](QDialog *d) { d->reject(); }, QDialog::Rejected},
        {"done(7)", [](QDialog *d) { d->done(7); }, 7},
        {"destroyed", [](QDialog *d) { delete d; }, QDialog::Rejected},
    };
    for (const Case &c : cases) {
        auto *dialog = new QDialog(&window);
        auto task = showModal(dialog);
        // Open and waiting, but control is back with the caller: no nested loop.
        EXPECT_TRUE(dialog->isVisible()) << c.name;
        EXPECT_FALSE(task.isReady()) << c.name;
        QPointer<QDialog> guard(dialog);
        c.finish(dialog);
        EXPECT_EQ(test::await(std::move(task)), c.expected) << c.name;
        delete guard.data();
    }
}

TEST_F(ModalTest, CallerMayDeleteTheDialogAsSoonAsItResumes)
{
    QPointer<QDialog> dialog = new QDialog(&window);
    int acceptedSignals = 0;
    QObject::connect(dialog, &QDialog::accepted, [&] { ++acceptedSignals; });
    auto flow = [](QDialog *d) -> QCoro::Task<int> {
        const int result = co_await showModal(d);
        delete d;
        co_return result;
    }(dialog);
    dialog->accept();
    EXPECT_EQ(test::await(std::move(flow)), QDialog::Accepted);
    EXPECT_EQ(acceptedSignals, 1);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(ModalTest, ConfirmAnswersByButton)
{
    struct Case {
        bool destructive;
        bool pressConfirm;
    };
    for (const Case c : {Case{false, true}, Case{false, false}, Case{true, true}}) {
        auto task = confirm(&window, QStringLiteral("Void order?"),
                            QStringLiteral("<b>#1042</b> will be voided."), QStringLiteral("Void"),
                            QStringLiteral("Keep"), c.destructive);
        ConfirmDialog *dialog = findOpen<ConfirmDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Void"));
        EXPECT_EQ(dialog->confirmButton()->property("destructive").toBool(), c.destructive);
        // A destructive question defaults to the safe answer.
        EXPECT_EQ(dialog->cancelButton()->isDefault(), c.destructive);
        for (QLabel *label : dialog->findChildren<QLabel *>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        if (c.destructive)
            test::saveSnapshot(dialog, QStringLiteral("confirm_destructive_light"));
        QTest::mouseClick(c.pressConfirm ? dialog->confirmButton() : dialog->cancelButton(),
                          Qt::LeftButton);
        EXPECT_EQ(test::await(std::move(task)), c.pressConfirm);
        test::drainEvents();
        EXPECT_EQ(window.findChildren<ConfirmDialog *>().size(), 0);
    }
}

TEST_F(ModalTest, ConfirmIsFalseWhenItsParentGoesAway)
{
    auto *parent = new QWidget(&window);
    auto task = confirm(parent, QStringLiteral("Title"), QStringLiteral("Message"),
                        QStringLiteral("Yes"), QStringLiteral("No"));
    delete parent;
    EXPECT_FALSE(test::await(std::move(task)));
}

TEST_F(ModalTest, BottomSheetSitsOnTheWindowBottom)
{
    struct Case {
        int windowWidth;
        int expectedWidth;
    };
    for (const Case c : {Case{800, 640}, Case{500, 500}}) {
        window.setGeometry(100, 100, c.windowWidth, 600);
        QCoreApplication::processEvents();
        auto [sheet, content, task] = openSheet();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));

        const QRect area = window.geometry();
        EXPECT_EQ(sheet->geometry(), area) << c.windowWidth; // the scrim covers the window
        const QRect g = sheet->panel()->geometry().translated(sheet->geometry().topLeft());
        EXPECT_EQ(g.bottom(), area.bottom()) << c.windowWidth;
        EXPECT_EQ(g.width(), c.expectedWidth) << c.windowWidth;
        EXPECT_NEAR(g.center().x(), area.center().x(), 1) << c.windowWidth;
        EXPECT_GE(g.height(), 200) << c.windowWidth;
        EXPECT_LT(g.height(), area.height()) << c.windowWidth;
        EXPECT_TRUE(sheet->isModal());

        sheet->done(3);
        EXPECT_EQ(test::await(std::move(task)), 3);
        delete sheet;
    }
}

// Saved as it opens, while its panel is still below the window's edge, a sheet's picture
// shows the panel and what it holds, not the scrim alone.
TEST_F(ModalTest, ASheetsSnapshotShowsItsPanelWhileItSlidesIn)
{
    auto *sheet = new BottomSheet(&window);
    auto *content = new QLabel(QStringLiteral("Choose a printer"));
    content->setFixedHeight(200);
    sheet->setContent(content);
    auto task = sheet->execAsync();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    const QString path = test::saveSnapshot(sheet, QStringLiteral("modal_sheet_opening"));
    ASSERT_FALSE(path.isEmpty());
    const QImage saved(path);
    EXPECT_FALSE(test::isUniform(saved));
    EXPECT_EQ(saved.size(), sheet->panel()->size() * sheet->devicePixelRatio());
    sheet->done(QDialog::Rejected);
    test::await(std::move(task));
    delete sheet;
}

// A tap on the scrim or a long drag down dismisses the sheet; a tap on the panel, or a short
// drag that springs back, keeps it.
TEST_F(ModalTest, BottomSheetClosesOnAScrimTapOrALongDragDown)
{
    enum class Gesture { ScrimTap, PanelTap, ShortDrag, LongDrag };
    struct Case {
        Gesture gesture;
        bool closes;
    };
    window.setGeometry(100, 100, 800, 600);
    QCoreApplication::processEvents();
    for (const Case c : {Case{Gesture::ScrimTap, true}, Case{Gesture::PanelTap, false},
                         Case{Gesture::ShortDrag, false}, Case{Gesture::LongDrag, true}}) {
        SCOPED_TRACE(static_cast<int>(c.gesture));
        auto [sheet, content, task] = openSheet();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        QFrame *panel = sheet->panel();
        const QRect rest = panel->geometry();
        const QPoint grip(panel->width() / 2, 30); // beside the handle, on the panel itself

        switch (c.gesture) {
        case Gesture::ScrimTap:
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(20, 20));
            break;
        case Gesture::PanelTap:
            QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(10, 10));
            break;
        case Gesture::ShortDrag:
        case Gesture::LongDrag: {
            const int by = c.gesture == Gesture::LongDrag ? rest.height() / 2 : 20;
            QTest::mousePress(panel, Qt::LeftButton, {}, grip);
            QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(0, by)),
                             QPointF(panel->mapToGlobal(grip + QPoint(0, by))), Qt::NoButton,
                             Qt::LeftButton, {});
            QCoreApplication::sendEvent(panel, &move);
            EXPECT_EQ(panel->y(), rest.y() + by); // the panel follows the finger
            QTest::mouseRelease(panel, Qt::LeftButton, {}, grip + QPoint(0, by));
            break;
        }
        }
        test::drainEvents();
        EXPECT_EQ(task.isReady(), c.closes);
        if (c.closes) {
            EXPECT_EQ(test::await(std::move(task)), QDialog::Rejected);
        } else {
            EXPECT_TRUE(sheet->isVisible());
            ASSERT_TRUE(test::waitUntil([&] { return panel->geometry() == rest; }));
            sheet->done(QDialog::Accepted);
            EXPECT_EQ(test::await(std::move(task)), QDialog::Accepted);
        }
        delete sheet;
    }
}

// A sheet given height shares opens at its initial share whatever its content, is dragged up to
// the most and down to the least, and further down leaves like any sheet.
TEST_F(ModalTest, BottomSheetWithHeightSharesIsDraggedBetweenThem)
{
    window.setGeometry(100, 100, 800, 600);
    QCoreApplication::processEvents();
    auto [sheet, content, task] = openSheet();
    sheet->setHeightShares(SheetHeightShares{0.9, 0.5, 0.95});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    QFrame *panel = sheet->panel();
    EXPECT_EQ(panel->height(), 540) << "90 % of the window, not the 200 px content";
    EXPECT_EQ(panel->geometry().bottom(), sheet->rect().bottom());

    const QPoint grip(panel->width() / 2, 30);
    const auto dragBy = [&](int by) {
        QTest::mousePress(panel, Qt::LeftButton, {}, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(0, by)),
                         QPointF(panel->mapToGlobal(grip) + QPoint(0, by)), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(panel, &move);
        const int height = panel->height();
        QTest::mouseRelease(panel, Qt::LeftButton, {}, grip + QPoint(0, by));
        return height;
    };
    EXPECT_EQ(dragBy(-120), 570) << "up to 95 %";
    test::drainEvents();
    EXPECT_EQ(panel->height(), 570) << "it stays where it was left";
    EXPECT_EQ(dragBy(270), 300) << "down to 50 %";
    test::drainEvents();
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(dragBy(200), 300) << "below the least it moves away whole";
    test::drainEvents();
    ASSERT_TRUE(task.isReady()) << "dragged past a third of its height";
    EXPECT_EQ(test::await(std::move(task)), QDialog::Rejected);
    delete sheet;
}
