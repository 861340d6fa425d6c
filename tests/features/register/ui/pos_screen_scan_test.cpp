// A keyboard-wedge scanner on the register screen offscreen, through the real repositories
// against the loopback demo catalogue: the same code gives the same line wherever the focus
// is (a tile of the product grid, a button of a cart line, nothing at all), and keys slower
// than the scanner's gap are a person's. Keys carry their own time stamps and are delivered
// as the application delivers them: to the focused control, else to the window.

#include "features/register/ui/register_screen_fixture.h"

#include "features/cart/state/cart_provider.h"
#include "features/register/state/register_scan_controller.h"
#include "features/register/ui/cart_lines.h"
#include "features/register/ui/cart_panel.h"
#include "features/register/ui/inline_quantity_field.h"
#include "features/register/ui/product_grid.h"
#include "features/register/ui/register_screens.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kWedgeLookupRoute = QStringLiteral("/api/v1/products/lookup/:code");

enum class WedgeFocus { gridTile, cartLineButton, cartLineQuantity, nothing };

class PosScreenWedgeScanTest : public RegisterScreenFixture {
protected:
    PosScreenWedgeScanTest()
    {
        applyTheme(*qApp, AppTheme::light());
        serveRegister({"p-1", "p-2", "p-3", "p-5"}, Json::array());
        EXPECT_TRUE(signInAs(AuthState(registerScreenStaffFields())));

        showRouter(QSize(1200, 800),
                   [this](ScreenRegistry &registry) { addRegisterScreens(registry, container); });
        view->activateWindow();
        pos = qobject_cast<PosScreen *>(view->currentPage());
        EXPECT_NE(pos, nullptr);
        if (pos) {
            EXPECT_TRUE(waitUntil([&] { return pos->isSessionCheckDone(); }));
            EXPECT_TRUE(waitUntil([&] { return pos->isScannerReady(); }));
            EXPECT_TRUE(waitUntil([&] { return grid()->gridModel()->rowCount() == 4; }));
        }
        drainEvents();
    }

    ProductGridView *grid() const { return pos->gridArea()->grid(); }
    std::shared_ptr<CartNotifier> cart() { return container.notifier(cartProvider); }

    // Puts the focus where the case says; false when it could not.
    bool focus(WedgeFocus where)
    {
        switch (where) {
        case WedgeFocus::gridTile:
            grid()->setCurrentIndex(grid()->gridModel()->index(0));
            grid()->setFocus();
            return grid()->hasFocus() && grid()->currentIndex().isValid();
        case WedgeFocus::cartLineButton: {
            CartLineTile *tile = pos->cartPanel()->linesView()->tileAt(0);
            if (!tile)
                return false;
            tile->minusButton()->setFocus();
            return tile->minusButton()->hasFocus();
        }
        case WedgeFocus::cartLineQuantity: {
            CartLineTile *tile = pos->cartPanel()->linesView()->tileAt(0);
            if (!tile || !tile->quantityField())
                return false;
            tile->quantityField()->setFocus();
            return tile->quantityField()->hasFocus();
        }
        case WedgeFocus::nothing:
            if (QWidget *focused = QApplication::focusWidget())
                focused->clearFocus();
            return QApplication::focusWidget() == nullptr;
        }
        return false;
    }
    void press(int key, const QString &text)
    {
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = view.get();
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        event.setTimestamp(ulong(stamp));
        QApplication::sendEvent(target, &event);
        QWidget *after = QApplication::focusWidget() ? QApplication::focusWidget() : view.get();
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        release.setTimestamp(ulong(stamp + 1));
        QApplication::sendEvent(after, &release);
    }
    void scan(const QString &code, qint64 gapMs)
    {
        for (const QChar ch : code) {
            stamp += gapMs;
            press(0, QString(ch));
        }
        stamp += gapMs;
        press(Qt::Key_Return, QStringLiteral("\r"));
    }
    // "Tuna flakes x1, ..." in the cart's order.
    std::string lines()
    {
        QStringList out;
        for (const CartItem &item : cart()->state().items())
            out << QStringLiteral("%1 x%2").arg(item.title()).arg(item.quantity());
        return out.join(QStringLiteral(", ")).toStdString();
    }
    int lineCount() { return int(cart()->state().items().size()); }
    int lookups() { return retail.count("GET", kWedgeLookupRoute); }

    PosScreen *pos = nullptr;
    qint64 stamp = 100'000;
};

} // namespace

TEST_F(PosScreenWedgeScanTest, TheSameCodeGivesTheSameLineWhereverTheFocusIs)
{
    ASSERT_NE(pos, nullptr);
    struct FocusCase {
        WedgeFocus focus;
        const char *name;
    };
    for (const FocusCase &c : {FocusCase{WedgeFocus::gridTile, "a grid tile"},
                               FocusCase{WedgeFocus::cartLineButton, "a cart line's button"},
                               FocusCase{WedgeFocus::cartLineQuantity, "a cart line's quantity"},
                               FocusCase{WedgeFocus::nothing, "nothing"}}) {
        SCOPED_TRACE(c.name);
        cart()->clearCart();
        // A line to hold the focus of the cart case; the scan adds to nothing else.
        cart()->addItemDirectly(CartItem({.id = "held",
                                          .variantId = "v-5",
                                          .productId = "p-5",
                                          .title = "Reef-safe sunscreen",
                                          .priceCents = 21000,
                                          .quantity = 1}));
        drainEvents();
        ASSERT_TRUE(focus(c.focus));
        const int before = lookups();
        // Tuna flakes; the grid's first tile is Coconut water.
        scan(QStringLiteral("8901234500028"), 5);
        ASSERT_TRUE(waitUntil([&] { return lineCount() == 2; })) << lines();
        ASSERT_TRUE(waitUntil([&] { return !pos->scanController()->scanBusy(); }));
        drainEvents();
        EXPECT_EQ(lines(), "Reef-safe sunscreen x1, Tuna flakes x1");
        EXPECT_EQ(lookups(), before + 1);

        // The next scan, from wherever the first left the focus, adds to the same line.
        scan(QStringLiteral("8901234500028"), 5);
        waitUntil([&] { return lines().find("Tuna flakes x2") != std::string::npos; });
        EXPECT_EQ(lines(), "Reef-safe sunscreen x1, Tuna flakes x2");
        EXPECT_EQ(lookups(), before + 2);
    }
}

TEST_F(PosScreenWedgeScanTest, KeysAtTheScannersGapAreAScanAndSlowerOnesAPersons)
{
    ASSERT_NE(pos, nullptr);
    // The default longest gap of one scan is 50 ms.
    struct GapCase {
        qint64 gapMs;
        bool scanned;
    };
    for (const GapCase &c : {GapCase{50, true}, GapCase{51, false}}) {
        SCOPED_TRACE(c.gapMs);
        cart()->clearCart();
        drainEvents();
        ASSERT_TRUE(focus(WedgeFocus::gridTile));
        const int before = lookups();
        scan(QStringLiteral("8901234500028"), c.gapMs);
        drainEvents();
        ASSERT_TRUE(waitUntil([&] { return !pos->scanController()->scanBusy(); }));
        drainEvents();
        EXPECT_EQ(lookups(), before + (c.scanned ? 1 : 0));
        if (c.scanned) {
            waitUntil([&] { return lineCount() > 0; });
            EXPECT_EQ(lines(), "Tuna flakes x1");
        } else {
            EXPECT_EQ(lines().find("Tuna"), std::string::npos) << lines();
        }
    }
}
