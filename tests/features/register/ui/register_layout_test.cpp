// The register inside the back-office shell as a shop's window shows it, in both themes and
// at the window sizes tills have: nothing of the cart is cut or covered by the floating
// support tab, and the category chips stand out, checked on the rendered pixels.

#include "features/register/ui/register_screen_fixture.h"

#include "features/backoffice/ui/backoffice_screens.h"
#include "features/cart/state/cart_provider.h"
#include "features/register/ui/cart_lines.h"
#include "features/register/ui/cart_panel.h"
#include "features/register/ui/category_chips.h"
#include "features/register/ui/register_screens.h"
#include "features/sessions/ui/session_screens.h"
#include "foundation/theme/app_theme.h"
#include "support/cut_texts.h"
#include "support/rendered_contrast.h"
#include "support/widget_snapshot.h"
#include "ui_common/fitted_text.h"
#include "ui_common/shell/support_chat_launcher.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

AuthState registerLayoutAuth()
{
    AuthState::Fields fields = registerScreenStaffFields(QStringLiteral("admin"));
    fields.selectedStoreBackend = StoreBackend::retail;
    return AuthState(fields);
}

class RegisterLayoutTest : public RegisterScreenFixture {
protected:
    RegisterLayoutTest()
    {
        serveRegister({"p-1", "p-2", "p-3", "p-4", "p-5", "p-6"}, registerScreenCollections());
        retail.onJson("GET", QStringLiteral("/api/v1/notifications/unread-count"),
                      Json{{"data", {{"unread", 0}}}});
        EXPECT_TRUE(signInAs(registerLayoutAuth()));
    }

    PosScreen *show(QSize size)
    {
        showRouter(size, [this](ScreenRegistry &registry) {
            addBackOfficeScreens(registry, container);
            addRegisterScreens(registry, container);
            addSessionScreens(registry, container);
        });
        PosScreen *pos = checkedRegister(view->findChild<PosScreen *>());
        drainEvents(20);
        return pos;
    }

    // Both themes, each at the sizes of shop windows: 1280x720 and 1024x768 tills, 1280x800,
    // and the edges of the register's width classes (the shell's rail takes 69 px of them).
    template<typename Check> void atEachSizeInBothThemes(Check check)
    {
        const QSize sizes[] = {{1280, 720}, {1024, 768}, {1280, 800}, {1200, 800}, {969, 800},
                               {900, 800},  {899, 800},  {600, 800},  {599, 800},  {360, 800}};
        for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
            applyTheme(*qApp, *theme);
            for (const QSize size : sizes) {
                const QString name = QStringLiteral("%1x%2_%3")
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(theme->name());
                SCOPED_TRACE(name.toStdString());
                PosScreen *pos = show(size);
                ASSERT_NE(pos, nullptr);
                check(pos, name);
            }
        }
    }
    SupportChatLauncher *launcher() const { return view->findChild<SupportChatLauncher *>(); }
};

// The chip's text (and Quick Pick's icon) against the chip's own fill, on the picture.
void expectChipsReadable(PosScreen *pos, QWidget *window)
{
    const QImage picture = window->grab().toImage();
    QList<QAbstractButton *> chips = pos->categoryChips()->collectionChips();
    chips.prepend(pos->categoryChips()->quickPickChip());
    for (QAbstractButton *chip : chips) {
        SCOPED_TRACE(chip->text().toStdString());
        const QRect box(chip->mapTo(window, QPoint(0, 0)), chip->size());
        // Inside the border, in the padding after the text.
        const QColor fill = picture.pixelColor(box.right() - 4, box.center().y());
        const QRect inside = box.adjusted(4, 4, -4, -4);
        EXPECT_GE(contrastRatio(strongestAgainst(picture, inside, fill), fill), 4.5)
            << "text " << strongestAgainst(picture, inside, fill).name().toStdString() << " on "
            << fill.name().toStdString();
        if (!chip->icon().isNull()) {
            const QRect icon(box.left() + 8, box.top(), chip->iconSize().width() + 8, box.height());
            EXPECT_GE(contrastRatio(strongestAgainst(picture, icon, fill), fill), 3.0);
        }
    }
}

// One product with a long name in two sizes, as the catalogue names its variants.
CartItem registerLayoutVariantLine(const char *id, const char *variant)
{
    return CartItem::fromJson(Json{{"id", id},
                                   {"variant_id", std::string("v-") + id},
                                   {"product_id", "p-cola"},
                                   {"title", "Coca-Cola Original Taste Sparkling Soft Drink"},
                                   {"variant_title", variant},
                                   {"price", 12.5},
                                   {"quantity", 1}});
}

// The icon of `button` against the tile behind it (an auto-raised button has no fill).
double registerLayoutIconContrast(const QImage &picture, QWidget *window, QAbstractButton *button)
{
    const QRect box(button->mapTo(window, QPoint(0, 0)), button->size());
    const QColor behind = picture.pixelColor(box.left() + 1, box.top() + 1);
    return contrastRatio(strongestAgainst(picture, box.adjusted(2, 2, -2, -2), behind), behind);
}

} // namespace

TEST_F(RegisterLayoutTest, NothingOfTheSaleIsCutOrCoveredByTheSupportTab)
{
    container.notifier(cartProvider)
        ->addCustomItem({}, 2, false, {}, true, Money::fromReal(32.0), QStringLiteral("Gift wrap"));
    atEachSizeInBothThemes([&](PosScreen *pos, const QString &name) {
        EXPECT_FALSE(saveSnapshot(view.get(), QStringLiteral("register_shell_") + name).isEmpty());
        const QStringList cut = cutTexts(pos);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n")).toStdString();
        SupportChatLauncher *tab = launcher();
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(tab->isVisible());
        const QRect tabArea(tab->mapTo(view.get(), QPoint(0, 0)), tab->size());
        EXPECT_TRUE(view->rect().contains(tabArea));
        const QStringList covered = coveredTexts(pos, tabArea);
        EXPECT_TRUE(covered.isEmpty()) << covered.join(QStringLiteral(", ")).toStdString();
        // The totals and the payment buttons read on what is behind them.
        if (CartPanel *cart = pos->cartColumn() ? pos->cartPanel() : nullptr) {
            const QImage shown = view->grab().toImage();
            QList<QWidget *> texts;
            // The total itself is drawn in the theme's primary colour.
            for (QLabel *label : cart->findChild<CartTotalsBlock *>()->findChildren<QLabel *>())
                if (label->isVisible() && !label->text().isEmpty() &&
                    label->objectName() != QStringLiteral("cartTotal"))
                    texts << label;
            for (QWidget *button : {static_cast<QWidget *>(cart->holdButton()),
                                    static_cast<QWidget *>(cart->checkoutButton())})
                texts << button;
            for (QWidget *text : texts) {
                const QRect box(text->mapTo(view.get(), QPoint(0, 0)), text->size());
                // A label is as tight as its text: what is behind it shows just above it;
                // a button's own fill shows inside its edge.
                const QColor behind = qobject_cast<QLabel *>(text)
                                          ? shown.pixelColor(box.center().x(), box.top() - 1)
                                          : shown.pixelColor(box.left() + 3, box.center().y());
                const QColor ink = strongestAgainst(shown, box.adjusted(2, 2, -2, -2), behind);
                EXPECT_GE(contrastRatio(ink, behind), 4.5)
                    << text->objectName().toStdString() << ": " << ink.name().toStdString()
                    << " on " << behind.name().toStdString();
            }
        }
        // Its own label stays readable on its fill.
        const QImage picture = view->grab().toImage();
        const QColor fill = picture.pixelColor(tabArea.left() + 4, tabArea.center().y());
        EXPECT_GE(
            contrastRatio(strongestAgainst(picture, tabArea.adjusted(4, 4, -4, -8), fill), fill),
            4.5);
    });
}

TEST_F(RegisterLayoutTest, CategoryChipsAndTheCustomerReadInBothThemesAndAfterAChange)
{
    atEachSizeInBothThemes(
        [&](PosScreen *pos, const QString &) { expectChipsReadable(pos, view.get()); });
    const struct {
        const AppTheme *from;
        const AppTheme *to;
    } changes[] = {{&AppTheme::light(), &AppTheme::dark()},
                   {&AppTheme::dark(), &AppTheme::light()}};
    for (const auto &change : changes) {
        SCOPED_TRACE(change.to->name().toStdString());
        applyTheme(*qApp, *change.from);
        PosScreen *pos = show(QSize(1280, 720));
        ASSERT_NE(pos, nullptr);
        applyTheme(*qApp, *change.to);
        drainEvents(20);
        expectChipsReadable(pos, view.get());
        // The customer tile's name on its box.
        auto *name = pos->cartPanel()->findChild<QLabel *>(QStringLiteral("cartCustomerName"));
        ASSERT_NE(name, nullptr);
        const QImage picture = view->grab().toImage();
        const QRect box(name->mapTo(view.get(), QPoint(0, 0)), name->size());
        const QColor behind = picture.pixelColor(box.right() - 1, box.top() + 1);
        EXPECT_GE(contrastRatio(strongestAgainst(picture, box, behind), behind), 4.5);
        EXPECT_FALSE(saveSnapshot(view.get(),
                                  QStringLiteral("register_after_change_to_") + change.to->name())
                         .isEmpty());
    }
}

TEST_F(RegisterLayoutTest, TwoVariantsOfALongNamedProductReadApartAtTillWidths)
{
    const auto cart = container.notifier(cartProvider);
    ASSERT_TRUE(cart->addItemDirectly(registerLayoutVariantLine("can", "330 ml can")));
    ASSERT_TRUE(cart->addItemDirectly(registerLayoutVariantLine("bottle", "1.5 L bottle")));
    applyTheme(*qApp, AppTheme::light());
    for (const QSize size : {QSize(1024, 768), QSize(1280, 720)}) {
        SCOPED_TRACE(size.width());
        PosScreen *pos = show(size);
        ASSERT_NE(pos, nullptr);
        CartLinesView *lines = pos->cartPanel()->linesView();
        QStringList shown;
        for (int row = 0; row < 2; ++row) {
            CartLineTile *tile = lines->tileAt(row);
            ASSERT_NE(tile, nullptr);
            auto *title = tile->findChild<ElidedLabel *>(QStringLiteral("cartLineTitle"));
            ASSERT_NE(title, nullptr);
            const QString text = title->shownLines().join(u' ');
            // Cut, but with the start of the name and the whole variant.
            EXPECT_NE(text, tile->item().displayTitle());
            EXPECT_TRUE(text.startsWith(QStringLiteral("Coca-Cola"))) << text.toStdString();
            EXPECT_TRUE(text.endsWith(*tile->item().variantTitle())) << text.toStdString();
            EXPECT_EQ(title->toolTip(), tile->item().displayTitle());
            shown << text;
        }
        EXPECT_NE(shown.at(0), shown.at(1));
        // The controls still fit beside the price, which is drawn smaller rather than cut.
        const QStringList cut = cutTexts(pos->cartPanel());
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n")).toStdString();
        EXPECT_FALSE(
            saveSnapshot(view.get(), QStringLiteral("register_variants_%1").arg(size.width()))
                .isEmpty());
    }
}

TEST_F(RegisterLayoutTest, CartRowsAndThePickedCustomerFollowAThemeChange)
{
    const auto cart = container.notifier(cartProvider);
    cart->addCustomItem({}, 2, false, {}, true, Money::fromReal(32.0), QStringLiteral("Gift wrap"));
    cart->setCustomer(CustomerModel({.id = "1001", .firstName = "Aishath", .lastName = "Reema"}));
    const struct {
        const AppTheme *from;
        const AppTheme *to;
    } changes[] = {{&AppTheme::light(), &AppTheme::light()},
                   {&AppTheme::dark(), &AppTheme::dark()},
                   {&AppTheme::light(), &AppTheme::dark()},
                   {&AppTheme::dark(), &AppTheme::light()}};
    for (const auto &change : changes) {
        SCOPED_TRACE(
            (change.from->name() + QStringLiteral(" to ") + change.to->name()).toStdString());
        applyTheme(*qApp, *change.from);
        PosScreen *pos = show(QSize(1280, 720));
        ASSERT_NE(pos, nullptr);
        // The rows were built before the change and stay as they are.
        CartLineTile *tile = pos->cartPanel()->linesView()->tileAt(0);
        ASSERT_NE(tile, nullptr);
        applyTheme(*qApp, *change.to);
        drainEvents(20);
        tile = pos->cartPanel()->linesView()->tileAt(0);
        ASSERT_NE(tile, nullptr);
        const QImage picture = view->grab().toImage();
        for (QAbstractButton *button : {static_cast<QAbstractButton *>(tile->minusButton()),
                                        static_cast<QAbstractButton *>(tile->plusButton())}) {
            ASSERT_NE(button, nullptr);
            EXPECT_GE(registerLayoutIconContrast(picture, view.get(), button), 4.5)
                << button->toolTip().toStdString();
        }
        // The customer's name and its hint on the highlighted box, as WCAG measures text.
        for (const char *name : {"cartCustomerName", "cartCustomerHint"}) {
            auto *label = pos->cartPanel()->findChild<QLabel *>(QString::fromLatin1(name));
            ASSERT_NE(label, nullptr) << name;
            const QRect box(label->mapTo(view.get(), QPoint(0, 0)), label->size());
            const QColor behind = picture.pixelColor(box.right() - 1, box.top() + 1);
            const QColor ink = strongestAgainst(picture, box, behind);
            EXPECT_GE(contrastRatio(ink, behind), 4.5) << name << ": " << ink.name().toStdString()
                                                       << " on " << behind.name().toStdString();
        }
        auto *remove =
            pos->cartPanel()->findChild<QToolButton *>(QStringLiteral("cartCustomerRemove"));
        ASSERT_NE(remove, nullptr);
        EXPECT_GE(registerLayoutIconContrast(picture, view.get(), remove), 3.0);
        EXPECT_FALSE(saveSnapshot(view.get(), QStringLiteral("register_rows_%1_to_%2")
                                                  .arg(change.from->name(), change.to->name()))
                         .isEmpty());
    }
}
