#include "ui_common/busy_overlay.h"

#include "support/async_test.h"
#include "support/widget_snapshot.h"
#include "ui_common/themed_widget_test.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>

using namespace kelvra;

namespace {

class BusyOverlayTest : public test::ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        window.resize(400, 300);
        auto *layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("Charge"), &window);
        layout->addWidget(button);
        overlay = new BusyOverlay(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        button->setFocus();
        window.activateWindow();
        QCoreApplication::processEvents();
    }

    // Through the window, as a real click: hit-testing decides who gets it.
    void clickButtonThroughWindow()
    {
        const QPoint at = button->mapTo(&window, button->rect().center());
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    }

    QWidget window;
    QPushButton *button = nullptr;
    BusyOverlay *overlay = nullptr;
};

} // namespace

TEST_F(BusyOverlayTest, BlocksClicksAndKeysWhileShown)
{
    QSignalSpy clicked(button, &QPushButton::clicked);
    clickButtonThroughWindow();
    ASSERT_EQ(clicked.count(), 1); // the click path reaches the button when not busy

    overlay->setText(QStringLiteral("Charging card..."));
    overlay->show();
    EXPECT_EQ(overlay->geometry(), window.rect());
    clickButtonThroughWindow();
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(button->hasFocus());
    test::saveSnapshot(&window, QStringLiteral("busy_overlay_light"));

    window.resize(500, 350);
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay->geometry(), window.rect());

    overlay->hide();
    EXPECT_TRUE(button->hasFocus());
    clickButtonThroughWindow();
    EXPECT_EQ(clicked.count(), 2);
}

TEST_F(BusyOverlayTest, ScopesNestAndSurviveTheOverlay)
{
    {
        BusyOverlay::Scope outer(overlay);
        {
            BusyOverlay::Scope inner(overlay, QStringLiteral("Printing"));
            EXPECT_TRUE(overlay->isVisible());
        }
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_EQ(overlay->text(), QStringLiteral("Printing"));
    }
    EXPECT_FALSE(overlay->isVisible());

    auto scope = std::make_unique<BusyOverlay::Scope>(overlay);
    delete overlay;
    scope.reset(); // no crash: the scope notices the overlay is gone
}
