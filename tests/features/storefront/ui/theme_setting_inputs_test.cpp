// The theme editor's setting inputs and gradient editor, offscreen: what each shows from its
// starting value, what a user's change reports, what a dismissed colour picker leaves, and that
// changes update the widgets in place.

#include "features/storefront/ui/theme_gradient_editor.h"
#include "features/storefront/ui/theme_setting_inputs.h"

#include "foundation/theme/app_theme.h"
#include "support/answering_colour_picker.h"
#include "support/async_test.h"
#include "support/widget_snapshot.h"
#include "ui_common/colour_picker.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>
#include <qcoro/qcorosignal.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class SettingInputsTest : public ::testing::Test {
protected:
    SettingInputsTest()
    {
        applyTheme(*qApp, AppTheme::light());
        setColourPickerForTests(picker);
    }
    ~SettingInputsTest() override { setColourPickerForTests(nullptr); }

    std::shared_ptr<AnsweringColourPicker> picker = std::make_shared<AnsweringColourPicker>();
};

QStringList settingInputsVisibleTitles(QWidget *root)
{
    QStringList titles;
    for (QLabel *label : root->findChildren<QLabel *>(u"colorSettingTitle"_s)) {
        if (label->isVisibleTo(root))
            titles << label->text();
    }
    return titles;
}

int settingInputsVisibleRemoves(QWidget *root)
{
    int shown = 0;
    for (QToolButton *button : root->findChildren<QToolButton *>(u"gradientRemoveStop"_s))
        shown += button->isVisibleTo(root) ? 1 : 0;
    return shown;
}

// As the user's pick: the shown entry changes, then the choice is announced.
void settingInputsChoose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

} // namespace

TEST_F(SettingInputsTest, ASliderStartsWithinItsRangeAndReportsTheExactNumber)
{
    QList<double> reported;
    NumberSlider high(u"Opacity"_s, 150, 0, 100, u"%"_s, [&](double v) { reported << v; });
    EXPECT_DOUBLE_EQ(high.value(), 100);
    EXPECT_EQ(high.caption(), u"Opacity: 100%"_s);
    NumberSlider low(u"Angle"_s, -5, 0, 360, u"°"_s, {});
    EXPECT_EQ(low.caption(), u"Angle: 0°"_s);
    EXPECT_TRUE(reported.isEmpty());

    high.slider()->setValue(3360);
    EXPECT_EQ(high.caption(), u"Opacity: 34%"_s);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first(), 33.6);
    // Halves go away from zero.
    high.slider()->setValue(250);
    EXPECT_EQ(high.caption(), u"Opacity: 3%"_s);
}

TEST_F(SettingInputsTest, ResponsiveFieldsPutTwoOnARowFrom620Wide)
{
    auto *first = new QLabel(u"A"_s);
    auto *second = new QLabel(u"B"_s);
    ResponsiveFields fields({first, second});
    fields.show();
    fields.resize(620, 200);
    drainEvents();
    EXPECT_EQ(first->y(), second->y());
    EXPECT_EQ(first->width(), (620 - 12) / 2);
    EXPECT_EQ(second->x(), first->width() + 12);
    // Qt lays out whole logical pixels: the first width under 620 stacks them.
    fields.resize(619, 200);
    drainEvents();
    EXPECT_EQ(first->x(), second->x());
    EXPECT_GT(second->y(), first->y());
}

TEST_F(SettingInputsTest, ATextShowsAStoredValueAndReportsEveryEditAsTyped)
{
    EXPECT_EQ(settingTextOf(Json(50)), u"50"_s);
    EXPECT_EQ(settingTextOf(Json()), QString());
    QStringList reported;
    SettingText text(u"Heading"_s, settingTextOf(Json("Sale")),
                     [&](const QString &v) { reported << v; });
    auto *box = qobject_cast<QLineEdit *>(text.box());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), u"Sale"_s);
    box->setFocus();
    QTest::keyClicks(box, u" !"_s);
    EXPECT_EQ(reported, (QStringList{u"Sale "_s, u"Sale !"_s}));

    SettingText lines(
        u"Body"_s, QString(), [&](const QString &v) { reported << v; }, 3);
    EXPECT_NE(qobject_cast<QPlainTextEdit *>(lines.box()), nullptr);
}

TEST_F(SettingInputsTest, AGroupOpensAsAskedAndTheUserOpensAndClosesIt)
{
    SettingsGroup closed(LineIcon::tune, u"Style"_s, {new QLabel(u"inside"_s)}, false);
    closed.show();
    drainEvents();
    auto *header = closed.findChild<QToolButton *>(u"settingsGroupHeader"_s);
    QWidget *body = closed.findChild<QWidget *>(u"settingsGroupBody"_s);
    EXPECT_EQ(header->text(), u"Style"_s);
    EXPECT_FALSE(body->isVisible());
    header->click();
    EXPECT_TRUE(body->isVisible());
    header->click();
    EXPECT_FALSE(body->isVisible());
    SettingsGroup open(LineIcon::tune, u"Content"_s, {}, true);
    EXPECT_TRUE(open.isExpanded());
}

TEST_F(SettingInputsTest, ASelectShowsTheFirstOptionForAStrangerAndReportsOnlyAChoice)
{
    QStringList reported;
    SettingSelect select(u"Layout"_s, u"masonry"_s,
                         {{u"grid"_s, u"Grid"_s}, {u"list"_s, u"List"_s}},
                         [&](const QString &v) { reported << v; });
    EXPECT_EQ(select.box()->currentText(), u"Grid"_s);
    EXPECT_TRUE(reported.isEmpty());
    settingInputsChoose(select.box(), 1);
    EXPECT_EQ(reported, QStringList{u"list"_s});

    SettingSelect known(u"Layout"_s, u"list"_s, {{u"grid"_s, u"Grid"_s}, {u"list"_s, u"List"_s}},
                        {});
    EXPECT_EQ(known.shown(), u"list"_s);
}

TEST_F(SettingInputsTest, ADismissedPickerWritesNothingAndAChosenColourIsWrittenInLowerCase)
{
    // An empty colour reads as transparent blue; dismissing must not turn it into "#0000ff".
    ColorInput input(u"Primary"_s, QString());
    QStringList reported;
    ColorSetting setting(u"Stop 1"_s, u"#FFFFFF"_s, [&](const QString &v) { reported << v; });

    input.swatchButton()->click();
    setting.swatchButton()->click();
    drainEvents();
    EXPECT_EQ(picker->titles, (QStringList{u"Choose Primary color"_s, u"Choose Stop 1"_s}));
    EXPECT_EQ(picker->starts.value(0).rgba(), 0x000000FFu);
    EXPECT_EQ(input.text(), QString());
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(setting.value(), u"#FFFFFF"_s);

    picker->answer = QColor::fromRgba(0x801E40AF);
    input.swatchButton()->click();
    setting.swatchButton()->click();
    drainEvents();
    EXPECT_EQ(input.text(), u"#1e40af"_s);
    EXPECT_EQ(reported, QStringList{u"#1e40af"_s});

    // The swatch follows what is typed.
    auto *dot = input.swatchButton()->findChild<ColorDot *>();
    ASSERT_NE(dot, nullptr);
    input.edit()->setText(u"#abc"_s);
    EXPECT_EQ(dot->colour().alpha(), 0);
}

TEST_F(SettingInputsTest, APickerAnsweringAfterTheControlWentChangesNothing)
{
    class LatePicker final : public ColourPicker {
    public:
        QCoro::Task<std::optional<QColor>> pickColour(QWidget *, QString, QColor) override
        {
            co_await qCoro(&closes, &QTimer::timeout);
            answered = true;
            co_return QColor(Qt::red);
        }
        QTimer closes;
        bool answered = false;
    };
    auto late = std::make_shared<LatePicker>();
    late->closes.setSingleShot(true);
    setColourPickerForTests(late);
    int reports = 0;
    auto setting = std::make_unique<ColorSetting>(u"Accent"_s, u"#000000"_s,
                                                  [&](const QString &) { ++reports; });
    setting->swatchButton()->click();
    setting.reset();
    late->closes.start(0);
    EXPECT_TRUE(waitUntil([&] { return late->answered; }));
    drainEvents();
    EXPECT_EQ(reports, 0);
}

TEST_F(SettingInputsTest, AnEmptyGradientReportsItsDefaultsWithTheFirstChange)
{
    QList<Json> reported;
    GradientEditor editor(
        u"Custom gradient"_s, Json::object(), [&](const Json &v) { reported << v; }, false);
    EXPECT_TRUE(editor.findChildren<NumberSlider *>(u"gradientStopOpacity"_s).isEmpty());
    EXPECT_EQ(settingInputsVisibleRemoves(&editor), 0);
    auto *angle = editor.findChild<NumberSlider *>(u"gradientAngle"_s);
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->caption(), u"Angle: 90°"_s);
    angle->slider()->setValue(4550);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0]["type"], "linear");
    EXPECT_EQ(reported[0]["angle"], 46);
    EXPECT_EQ(reported[0]["stops"],
              Json::array({{{"color", "#16a34a"}, {"position", 0}, {"opacity", 100}},
                           {{"color", "#0ea5e9"}, {"position", 100}, {"opacity", 100}}}));
}

TEST_F(SettingInputsTest, StopsAreAddedAndRemovedInPlaceAndRowsKeepTheirOwnStop)
{
    const Json stored = {
        {"type", "radial"},
        {"stops", Json::array({{{"color", "#111111"}, {"position", 0}, {"opacity", 100}},
                               {{"color", "#222222"}, {"position", 40}, {"opacity", 60}}})}};
    QList<Json> reported;
    GradientEditor editor(
        u"Overlay gradient"_s, stored, [&](const Json &v) { reported << v; }, true);
    editor.resize(420, 700);
    editor.show();
    drainEvents();
    auto *angle = editor.findChild<NumberSlider *>(u"gradientAngle"_s);
    EXPECT_FALSE(angle->isVisible());
    QList<NumberSlider *> before = editor.findChildren<NumberSlider *>();

    // Choosing the type shows the angle slider; nothing is made anew.
    settingInputsChoose(editor.findChild<SettingSelect *>()->box(), 0);
    EXPECT_TRUE(angle->isVisible());
    EXPECT_EQ(editor.findChildren<NumberSlider *>(), before);
    EXPECT_EQ(reported.last()["type"], "linear");

    editor.findChild<QPushButton *>(u"gradientAddStop"_s)->click();
    drainEvents();
    EXPECT_EQ(settingInputsVisibleTitles(&editor),
              (QStringList{u"Stop 1"_s, u"Stop 2"_s, u"Stop 3"_s}));
    EXPECT_EQ(settingInputsVisibleRemoves(&editor), 3);
    EXPECT_EQ(reported.last()["stops"][2],
              (Json{{"color", "#ffffff"}, {"position", 100}, {"opacity", 100}}));
    EXPECT_FALSE(saveSnapshot(&editor, u"gradient_editor_three_stops"_s).isEmpty());

    // Taking out the second leaves the first and the former third, renumbered.
    QList<QToolButton *> removes = editor.findChildren<QToolButton *>(u"gradientRemoveStop"_s);
    removes[1]->click();
    drainEvents();
    EXPECT_EQ(settingInputsVisibleTitles(&editor), (QStringList{u"Stop 1"_s, u"Stop 2"_s}));
    EXPECT_EQ(settingInputsVisibleRemoves(&editor), 0);
    QStringList colours;
    for (ColorSetting *row : editor.findChildren<ColorSetting *>())
        colours << row->value();
    EXPECT_EQ(colours, (QStringList{u"#111111"_s, u"#ffffff"_s}));

    // The second row's opacity now writes into the former third stop only.
    QList<NumberSlider *> opacities = editor.findChildren<NumberSlider *>(u"gradientStopOpacity"_s);
    ASSERT_EQ(opacities.size(), 2);
    opacities[1]->slider()->setValue(3000);
    const Json stops = reported.last()["stops"];
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(
        stops[1],
        (Json{{"color", "#ffffff"}, {"position", 100}, {"opacity", 30}, {"transparency", 70}}));
    EXPECT_FALSE(stops[0].contains("transparency"));
    EXPECT_FALSE(saveSnapshot(&editor, u"gradient_editor"_s).isEmpty());
}
