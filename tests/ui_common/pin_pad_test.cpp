// The PIN pad and its dots offscreen: keys by click and keyboard, what the keyboard does not
// give, and dots that count digits without ever showing one.

#include "features/auth/ui/pin_dots.h"
#include "support/widget_snapshot.h"
#include "ui_common/pin_pad.h"
#include "ui_common/themed_widget_test.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class PinPadTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        pad = std::make_unique<PinPad>();
        pad->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pad.get()));
    }
    void TearDown() override
    {
        pad.reset();
        ThemedWidgetTest::TearDown();
    }

    // What the pad reported, as one text: digits as themselves, B, C and E for the others.
    QString record(const std::function<void()> &act)
    {
        QString seen;
        auto a = QObject::connect(pad.get(), &PinPad::digitPressed,
                                  [&](const QString &digit) { seen += digit; });
        auto b = QObject::connect(pad.get(), &PinPad::backspacePressed, [&] { seen += u'B'; });
        auto c = QObject::connect(pad.get(), &PinPad::clearPressed, [&] { seen += u'C'; });
        auto e = QObject::connect(pad.get(), &PinPad::enterPressed, [&] { seen += u'E'; });
        act();
        for (const auto &connection : {a, b, c, e})
            QObject::disconnect(connection);
        return seen;
    }

    std::unique_ptr<PinPad> pad;
};

TEST_F(PinPadTest, KeysReportTheSameByClickAndByKeyboard)
{
    const QString clicked = record([&] {
        for (const int digit : {1, 9, 0})
            QTest::mouseClick(pad->digitKey(digit), Qt::LeftButton);
        QTest::mouseClick(pad->backspaceKey(), Qt::LeftButton);
        QTest::mouseClick(pad->clearKey(), Qt::LeftButton);
    });
    EXPECT_EQ(clicked, QStringLiteral("190BC"));

    const QString typed = record([&] {
        QTest::keyClick(pad.get(), Qt::Key_1);
        QTest::keyClick(pad.get(), Qt::Key_9, Qt::KeypadModifier); // number block
        QTest::keyClick(pad.get(), Qt::Key_0);
        QTest::keyClick(pad.get(), Qt::Key_Backspace);
        QTest::keyClick(pad.get(), Qt::Key_Escape);
        QTest::keyClick(pad.get(), Qt::Key_Return);
        QTest::keyClick(pad.get(), Qt::Key_Enter, Qt::KeypadModifier);
    });
    EXPECT_EQ(typed, QStringLiteral("190BCEE"));
}

TEST_F(PinPadTest, IgnoresOtherKeysReleasesAndRepeats)
{
    struct Case {
        const char *what;
        QEvent::Type type;
        int key;
        const char *text;
        bool autoRepeat;
    };
    const Case cases[] = {
        {"letter", QEvent::KeyPress, Qt::Key_A, "a", false},
        {"release", QEvent::KeyRelease, Qt::Key_5, "5", false},
        {"auto-repeat", QEvent::KeyPress, Qt::Key_5, "5", true},
        {"space", QEvent::KeyPress, Qt::Key_Space, " ", false},
    };
    for (const Case &c : cases) {
        const QKeyEvent event(c.type, c.key, Qt::NoModifier, QString::fromLatin1(c.text),
                              c.autoRepeat);
        bool taken = true;
        const QString seen = record([&] { taken = pad->handleKeyPress(&event); });
        EXPECT_FALSE(taken) << c.what;
        EXPECT_TRUE(seen.isEmpty()) << c.what;
    }
}

TEST_F(PinPadTest, KeysNeverTakeTheFocusAndFollowTheKeySize)
{
    QList<QPushButton *> keys{pad->clearKey(), pad->backspaceKey()};
    for (int digit = 0; digit <= 9; ++digit)
        keys.append(pad->digitKey(digit));
    for (QPushButton *key : keys)
        EXPECT_EQ(key->focusPolicy(), Qt::NoFocus) << key->objectName().toStdString();

    pad->setKeySize(48);
    EXPECT_EQ(pad->digitKey(5)->size(), QSize(48, 48));
    EXPECT_EQ(pad->backspaceKey()->iconSize(), QSize(17, 17)); // 0.35 of the key
    saveSnapshot(pad.get(), QStringLiteral("pin_pad_48"));
}

TEST_F(PinPadTest, DotsCountDigitsUpToTheirLength)
{
    PinDots dots(4);
    dots.setFilled(2);
    EXPECT_EQ(dots.filled(), 2);
    dots.setFilled(5);
    EXPECT_EQ(dots.filled(), 4);
    dots.setFilled(-1);
    EXPECT_EQ(dots.filled(), 0);

    dots.setFilled(3);
    const QImage plain = render(&dots);
    dots.setError(true);
    const QImage error = render(&dots);
    EXPECT_NE(plain, error); // the error colour shows
    saveSnapshot(&dots, QStringLiteral("pin_dots_error"));
}

} // namespace
