#include "ui_common/buttons.h"

#include "ui_common/line_icon.h"
#include "ui_common/themed_widget_test.h"

#include <QtGui/QImage>
#include <QtGui/QKeySequence>
#include <QtWidgets/QPushButton>

#include <functional>
#include <memory>

using namespace kelvra;

namespace {

class ButtonsTest : public test::ThemedWidgetTest {};

QImage drawn(QPushButton &button)
{
    button.resize(160, 44);
    button.ensurePolished();
    return button.grab().toImage();
}

} // namespace

// Under both themes a made button looks exactly like one whose kind was set by hand, and the
// kinds look different from each other, so the helper is a faithful stand-in for the
// hand-set property.
TEST_F(ButtonsTest, DrawsEachKindAsTheStyleSheetDoesForTheHandSetProperty)
{
    const struct {
        ButtonKind kind;
        const char *name;
    } kinds[] = {
        {ButtonKind::elevated, "elevated"},
        {ButtonKind::filled, "filled"},
        {ButtonKind::outlined, "outlined"},
        {ButtonKind::text, "text"},
    };
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        useTheme(*theme);
        QList<QImage> looks;
        for (const auto &[kind, name] : kinds) {
            SCOPED_TRACE(theme->name().toStdString() + " " + name);
            const std::unique_ptr<QPushButton> made(makeButton(kind, QStringLiteral("Save")));
            EXPECT_EQ(made->text(), QStringLiteral("Save"));
            EXPECT_EQ(made->property("kind").toString(), QString::fromLatin1(name));
            EXPECT_EQ(buttonKindName(kind), QString::fromLatin1(name));

            QPushButton byHand(QStringLiteral("Save"));
            byHand.setProperty("kind", QString::fromLatin1(name));
            const QImage look = drawn(*made);
            EXPECT_EQ(look, drawn(byHand));
            looks << look;
        }
        // A plain push button is an elevated one. The theme gives filled buttons the elevated
        // look; every other pair of kinds looks different.
        QPushButton plain(QStringLiteral("Save"));
        EXPECT_EQ(drawn(plain), looks[0]);
        for (int i = 0; i < looks.size(); ++i)
            for (int j = i + 1; j < looks.size(); ++j)
                if (kinds[i].kind != ButtonKind::elevated || kinds[j].kind != ButtonKind::filled) {
                    EXPECT_NE(looks[i], looks[j]) << kinds[i].name << " vs " << kinds[j].name;
                }
    }
}

// The icon form keeps the icon and the text; setButtonKind serves buttons made elsewhere
// (subclasses, a dialog's button box) with the same property.
TEST_F(ButtonsTest, IconFormAndLaterKindSetTheSameProperty)
{
    useTheme(AppTheme::light());
    QWidget window;
    const QIcon icon = lineIcon(LineIcon::plus, Qt::black);
    QPushButton *withIcon = makeButton(ButtonKind::outlined, icon, QStringLiteral("Add"), &window);
    EXPECT_FALSE(withIcon->icon().isNull());
    EXPECT_EQ(withIcon->text(), QStringLiteral("Add"));
    EXPECT_EQ(withIcon->property("kind").toString(), QStringLiteral("outlined"));
    EXPECT_EQ(withIcon->parent(), &window);

    QPushButton later(QStringLiteral("Add"));
    setButtonKind(&later, ButtonKind::outlined);
    EXPECT_EQ(later.property("kind"), withIcon->property("kind"));
    const std::unique_ptr<QPushButton> noIcon(
        makeButton(ButtonKind::outlined, QStringLiteral("Add")));
    EXPECT_EQ(noIcon->parent(), nullptr);
    EXPECT_EQ(drawn(later), drawn(*noIcon));
}

// A name from the server ("Fish & Chips") is shown whole on every made button: no letter
// becomes a shortcut and no "&" is lost.
TEST_F(ButtonsTest, AnAmpersandInAMadeButtonsTextIsShownAndNoMnemonic)
{
    const QString name = QStringLiteral("Fish & Chips");
    const struct {
        const char *label;
        std::function<QPushButton *()> make;
    } cases[] = {
        {"text", [&] { return makeButton(ButtonKind::filled, name); }},
        {"icon and text",
         [&] {
             return makeButton(ButtonKind::outlined, lineIcon(LineIcon::send, Qt::black), name);
         }},
        {"a literal text",
         [] { return makeButton(ButtonKind::text, QStringLiteral("Save & send")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const std::unique_ptr<QPushButton> button(c.make());
        EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty())
            << button->text().toStdString();
        QString shown = button->text();
        shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
        EXPECT_TRUE(shown == name || shown == QStringLiteral("Save & send")) << shown.toStdString();
    }
}
