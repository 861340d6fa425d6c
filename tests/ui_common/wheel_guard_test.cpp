// The wheel over drop-downs and spin boxes on a scrolling page, offscreen: wheel events sent
// to the widget under the pointer and on to its parents, as the window delivers them.

#include "ui_common/wheel_guard.h"

#include "ui_common/themed_widget_test.h"

#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QDial>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <functional>
#include <memory>

using namespace kelvra;

namespace {

struct WheelGuardCase {
    const char *name;
    std::function<QWidget *()> make;
    std::function<QString(QWidget *)> value;
};

QComboBox *wheelTestCombo(bool editable)
{
    auto *combo = new QComboBox;
    combo->addItems(
        {QStringLiteral("Main store"), QStringLiteral("Back room"), QStringLiteral("Warehouse")});
    combo->setEditable(editable);
    return combo;
}

QString wheelTestText(QWidget *w)
{
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    if (auto *slider = qobject_cast<QAbstractSlider *>(w))
        return QString::number(slider->value());
    return qobject_cast<QAbstractSpinBox *>(w)->text();
}

// A delay slider of a device page: 0 to 100 ms, at 50.
template<typename Slider> QWidget *wheelTestSlider()
{
    auto *slider = new Slider;
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(50);
    slider->setMinimumSize(160, 40);
    return slider;
}

const WheelGuardCase kWheelGuardCases[] = {
    {"drop-down", [] { return wheelTestCombo(false); }, wheelTestText},
    {"editable drop-down", [] { return wheelTestCombo(true); }, wheelTestText},
    {"spin box",
     [] {
         auto *spin = new QSpinBox;
         spin->setRange(0, 100);
         spin->setValue(50);
         return spin;
     },
     wheelTestText},
    {"decimal spin box",
     [] {
         auto *spin = new QDoubleSpinBox;
         spin->setRange(0, 100);
         spin->setValue(5.5);
         return spin;
     },
     wheelTestText},
    {"date and time",
     [] { return new QDateTimeEdit(QDateTime(QDate(2026, 3, 15), QTime(10, 30))); }, wheelTestText},
    {"slider", wheelTestSlider<QSlider>, wheelTestText},
    {"dial", wheelTestSlider<QDial>, wheelTestText},
};

class WheelGuardTest : public test::ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        qApp->installEventFilter(&guard);
    }

    // A page taller than its window with `control` in view, scrolled a little way down; the
    // focus is in a search field above it.
    QScrollArea *showPage(QWidget *control)
    {
        auto *area = new QScrollArea;
        window.reset(area);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        search = new QLineEdit;
        column->addWidget(search);
        column->addSpacing(200);
        column->addWidget(control);
        column->addSpacing(1500);
        area->setWidget(content);
        area->setWidgetResizable(true);
        area->resize(360, 300);
        area->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(area));
        area->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(area));
        search->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(search->hasFocus());
        area->verticalScrollBar()->setValue(50);
        return area;
    }
    // One notch down over the middle of `control`, delivered as the window delivers it: to
    // the child under the pointer, then to its parents until one takes it.
    void wheelDownOver(QWidget *control)
    {
        QWidget *top = control->window();
        const QPoint inWindow = control->mapTo(top, control->rect().center());
        QWidget *under = top->childAt(inWindow);
        ASSERT_TRUE(under == control || control->isAncestorOf(under));
        const QPointF global = top->mapToGlobal(QPointF(inWindow));
        for (QWidget *w = under; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            QWheelEvent wheel(w->mapFromGlobal(global), global, QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            wheel.setAccepted(false);
            QApplication::sendEvent(w, &wheel);
            if (wheel.isAccepted())
                break;
        }
    }

    WheelGuard guard;
    std::unique_ptr<QWidget> window;
    QLineEdit *search = nullptr;
};

} // namespace

TEST_F(WheelGuardTest, AnUnfocusedControlLetsThePageScroll)
{
    for (const WheelGuardCase &c : kWheelGuardCases) {
        SCOPED_TRACE(c.name);
        QWidget *control = c.make();
        QScrollArea *page = showPage(control);
        EXPECT_NE(control->focusPolicy(), Qt::WheelFocus) << "a wheel must not focus it";
        const QString before = c.value(control);
        const int scrolled = page->verticalScrollBar()->value();

        wheelDownOver(control);
        EXPECT_EQ(c.value(control), before);
        EXPECT_GT(page->verticalScrollBar()->value(), scrolled) << "the page moves instead";
    }
}

TEST_F(WheelGuardTest, AFocusedControlTakesTheWheel)
{
    for (const WheelGuardCase &c : kWheelGuardCases) {
        SCOPED_TRACE(c.name);
        QWidget *control = c.make();
        QScrollArea *page = showPage(control);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        const QString before = c.value(control);
        const int scrolled = page->verticalScrollBar()->value();

        wheelDownOver(control);
        EXPECT_NE(c.value(control), before);
        EXPECT_EQ(page->verticalScrollBar()->value(), scrolled);
    }
}

TEST_F(WheelGuardTest, AScrollBarIsNotGuarded)
{
    QScrollArea *page = showPage(wheelTestCombo(false));
    QScrollBar *bar = page->verticalScrollBar();
    const int scrolled = bar->value();
    wheelDownOver(bar);
    EXPECT_GT(bar->value(), scrolled) << "a wheel over the page's own bar moves it";
}

// A form scrolled to its end inside a longer page: the wheel goes on to the outer page.
TEST_F(WheelGuardTest, AnInnerAreaAtItsEndPassesTheWheelOutward)
{
    QComboBox *combo = wheelTestCombo(false);
    auto *form = new QWidget;
    auto *formColumn = new QVBoxLayout(form);
    formColumn->addSpacing(600);
    formColumn->addWidget(combo);
    formColumn->addSpacing(50);
    auto *inner = new QScrollArea;
    inner->setWidget(form);
    inner->setWidgetResizable(true);
    inner->setFixedHeight(400);
    auto *pageContent = new QWidget;
    auto *pageColumn = new QVBoxLayout(pageContent);
    pageColumn->addSpacing(100);
    pageColumn->addWidget(inner);
    pageColumn->addSpacing(1500);
    auto *outer = new QScrollArea;
    outer->setWidget(pageContent);
    outer->setWidgetResizable(true);
    window.reset(outer);
    outer->resize(360, 300);
    outer->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(outer));
    outer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(outer));
    inner->setFocus(Qt::OtherFocusReason);
    inner->verticalScrollBar()->setValue(inner->verticalScrollBar()->maximum());
    outer->ensureWidgetVisible(combo);
    const int innerAt = inner->verticalScrollBar()->value();
    const int outerAt = outer->verticalScrollBar()->value();
    ASSERT_GT(innerAt, 0);
    ASSERT_LT(outerAt, outer->verticalScrollBar()->maximum());

    wheelDownOver(combo);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(inner->verticalScrollBar()->value(), innerAt);
    EXPECT_GT(outer->verticalScrollBar()->value(), outerAt);
}

TEST(WheelGuardInstall, OncePerApplication)
{
    installWheelGuard(*qApp);
    installWheelGuard(*qApp);
    const QList<WheelGuard *> guards =
        qApp->findChildren<WheelGuard *>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(guards.size(), 1);
    qDeleteAll(guards); // the other tests of this program keep Qt's own behaviour
}
