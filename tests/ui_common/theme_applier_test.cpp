#include "ui_common/theme_applier.h"

#include "support/async_test.h"
#include "support/widget_snapshot.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/themed_widget_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyle>

using namespace kelvra;

namespace {

// Qt reports a style sheet it cannot read only as a warning, and then ignores all of it.
QStringList g_warnings;
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (message.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive))
        g_warnings << message;
}

// A form with every themed component, as screens will build them.
struct SampleForm {
    QWidget window;
    QWidget *appBar = nullptr;
    QFrame *card = nullptr;
    QPushButton *elevated = nullptr;
    QPushButton *outlined = nullptr;
    QPushButton *text = nullptr;
    QPushButton *destructive = nullptr;
    QLineEdit *name = nullptr;
    QLineEdit *invalid = nullptr;
    QFrame *divider = nullptr;

    SampleForm()
    {
        window.resize(640, 620);
        auto *root = new QVBoxLayout(&window);
        root->setContentsMargins(0, 0, 0, 0);

        appBar = new QFrame(&window);
        appBar->setProperty("appBar", true);
        auto *bar = new QHBoxLayout(appBar);
        auto *title = plainLabel(QStringLiteral("New customer"), appBar);
        title->setProperty("appBarTitle", true);
        bar->addWidget(title);
        bar->addStretch(1);
        root->addWidget(appBar);

        card = new QFrame(&window);
        card->setProperty("card", true);
        auto *form = new QVBoxLayout(card);
        form->setContentsMargins(16, 16, 16, 16);
        auto *heading = plainLabel(QStringLiteral("Details"), card);
        heading->setProperty("textStyle", QStringLiteral("titleMedium"));
        form->addWidget(heading);
        name = new QLineEdit(card);
        name->setPlaceholderText(QStringLiteral("Full name"));
        form->addWidget(name);
        invalid = new QLineEdit(QStringLiteral("not-a-phone"), card);
        setStyleProperty(invalid, "error", true);
        form->addWidget(invalid);
        auto *error = plainLabel(QStringLiteral("Enter a valid phone number"), card);
        error->setProperty("error", true);
        error->setProperty("textStyle", QStringLiteral("bodySmall"));
        form->addWidget(error);
        auto *combo = new QComboBox(card);
        combo->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
        form->addWidget(combo);
        auto *spin = new QSpinBox(card);
        spin->setValue(3);
        form->addWidget(spin);
        divider = new QFrame(card);
        divider->setProperty("divider", true);
        form->addWidget(divider);
        auto *muted = plainLabel(QStringLiteral("Saved on this device only"), card);
        muted->setProperty("muted", true);
        form->addWidget(muted);
        root->addWidget(card);

        auto *buttons = new QHBoxLayout;
        buttons->setContentsMargins(16, 0, 16, 16);
        elevated = new QPushButton(QStringLiteral("Save"), &window);
        outlined = new QPushButton(QStringLiteral("Preview"), &window);
        outlined->setProperty("kind", QStringLiteral("outlined"));
        text = new QPushButton(QStringLiteral("Cancel"), &window);
        text->setProperty("kind", QStringLiteral("text"));
        destructive = new QPushButton(QStringLiteral("Delete"), &window);
        destructive->setProperty("kind", QStringLiteral("filled"));
        destructive->setProperty("destructive", true);
        auto *disabled = new QPushButton(QStringLiteral("Disabled"), &window);
        disabled->setEnabled(false);
        for (QPushButton *b : {elevated, outlined, text, destructive, disabled})
            buttons->addWidget(b);
        root->addLayout(buttons);
        root->addStretch(1);
    }
};

// Rendered through the window, so see-through widgets show what lies beneath them.
QRgb pixel(QWidget *widget, QPoint at)
{
    QWidget *window = widget->window();
    const QImage image = test::render(window);
    const QPoint p = widget->mapTo(window, at) * image.devicePixelRatio();
    return image.pixel(p);
}

class ThemeApplierTest : public test::ThemedWidgetTest {};

} // namespace

TEST_F(ThemeApplierTest, AppliesStylePaletteFontAndSheet)
{
    useTheme(AppTheme::dark());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFF121212u);
    EXPECT_EQ(QApplication::font().pixelSize(), 14);
    EXPECT_TRUE(qApp->styleSheet().startsWith(AppTheme::dark().styleSheet().left(200)));
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("chevron-down.png")));
    EXPECT_EQ(&appliedTheme(), &AppTheme::dark());

    // Switching themes keeps the style object (re-creating it re-polishes every widget).
    QStyle *style = QApplication::style();
    useTheme(AppTheme::light());
    useTheme(AppTheme::light());
    EXPECT_EQ(QApplication::style(), style);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFFFAFAFAu);
    // What was applied reads back as applied, so applying it again is left alone...
    EXPECT_EQ(QApplication::palette(), AppTheme::light().palette());
    // ...but a palette put back from before is not the theme: applying it restores it.
    QApplication::setPalette(AppTheme::dark().palette());
    useTheme(AppTheme::light());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFFFAFAFAu);
}

TEST_F(ThemeApplierTest, ComponentsShowTheirThemeColours)
{
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        g_warnings.clear();
        const auto previous = qInstallMessageHandler(collectWarnings);
        useTheme(*theme);
        SampleForm f;
        f.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
        f.name->setFocus();
        QCoreApplication::processEvents();
        qInstallMessageHandler(previous);
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(QLatin1Char('\n')).toStdString();

        const ColorScheme &c = theme->colors();
        const char *name = theme->isDark() ? "dark" : "light";
        const int midY = f.elevated->height() / 2;
        EXPECT_EQ(pixel(f.elevated, {4, midY}), c.primary.rgb()) << name;
        EXPECT_EQ(pixel(f.outlined, {f.outlined->width() / 2, 0}),
                  theme->outlinedButton().border->rgb())
            << name;
        EXPECT_EQ(pixel(f.outlined, {4, midY}), theme->pageBackground().rgb()) << name;
        // Checked, an outlined chip or segment shows it is the chosen one.
        f.outlined->setCheckable(true);
        f.outlined->setChecked(true);
        EXPECT_EQ(pixel(f.outlined, {f.outlined->width() / 2, 0}), c.primary.rgb()) << name;
        EXPECT_NE(pixel(f.outlined, {4, midY}), theme->pageBackground().rgb()) << name;
        f.outlined->setChecked(false);
        EXPECT_EQ(pixel(f.destructive, {4, midY}), c.error.rgb()) << name;
        EXPECT_EQ(pixel(f.name, {f.name->width() / 2, 1}), theme->input().focusedBorder.rgb())
            << name;
        EXPECT_EQ(pixel(f.name, {f.name->width() / 2, f.name->height() / 2}),
                  theme->input().fill.rgb())
            << name;
        EXPECT_EQ(pixel(f.invalid, {f.invalid->width() / 2, 0}), theme->input().errorBorder.rgb())
            << name;
        EXPECT_EQ(pixel(f.appBar, {2, 2}), theme->appBar().background.rgb()) << name;
        EXPECT_EQ(pixel(f.card, {f.card->width() / 2, 8}), theme->card().color.rgb()) << name;
        EXPECT_EQ(f.divider->height(), theme->divider().thickness) << name;
        EXPECT_EQ(pixel(f.divider, {4, 0}), theme->divider().color.rgb()) << name;

        SnackBarOptions options;
        options.duration = std::nullopt;
        options.actionLabel = QStringLiteral("Undo");
        SnackBar *bar = SnackBar::show(f.name, QStringLiteral("Customer saved"), options);
        QCoreApplication::processEvents();
        EXPECT_EQ(pixel(bar, {bar->width() / 2, 2}), theme->snackBar().background.rgb()) << name;
        test::saveSnapshot(&f.window, QStringLiteral("sample_form_%1").arg(QLatin1String(name)));
        bar->dismiss();
        test::drainEvents();
    }
}
