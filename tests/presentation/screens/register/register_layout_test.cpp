// The register inside the back-office shell as a shop's window shows it, in both themes and
// at the window sizes tills have: nothing of the cart is cut or covered by the floating
// support tab, and the category chips stand out, checked on the rendered pixels.

// First: the session records must see the global qHash before kelvra::qHash overloads.
#include "data/models/record_fields.h"

#include "config/app_router.h"
#include "config/router/router.h"
#include "core/services/connectivity_service.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "data/models/staff_model.h"
#include "data/models/store_model.h"
#include "presentation/providers/cart_provider.h"
#include "presentation/providers/register_session_check.h"
#include "presentation/screens/backoffice/backoffice_screens.h"
#include "presentation/screens/register/pos_screen.h"
#include "presentation/screens/register/register_screens.h"
#include "presentation/screens/sessions/session_screens.h"
#include "presentation/widgets/account/support_chat_launcher.h"
#include "presentation/widgets/common/theme_applier.h"
#include "presentation/widgets/register/cart_panel.h"
#include "presentation/widgets/register/category_chips.h"
#include "presentation/widgets/router/built_screens.h"
#include "presentation/widgets/router/router_view.h"
#include "presentation/widgets/router/screen_registry.h"
#include "support/async_test.h"
#include "support/cut_texts.h"
#include "support/demo_routes.h"
#include "support/rendered_contrast.h"
#include "support/session_holder_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

AuthState registerLayoutAuth()
{
    AuthState::Fields fields;
    fields.status = AuthStatus::staffLoggedIn;
    StoreModel::Fields store;
    store.id = QStringLiteral("4");
    store.name = QStringLiteral("Male Mart");
    store.currency = QStringLiteral("MVR");
    fields.selectedStore = StoreModel(store);
    StaffModel::Fields staff;
    staff.id = QStringLiteral("7");
    staff.name = QStringLiteral("Ali Hameed");
    staff.role = QStringLiteral("admin");
    fields.staff = StaffModel(staff);
    fields.selectedStoreBackend = StoreBackend::retail;
    return AuthState(fields);
}

class RegisterLayoutTest : public SessionHolderFixture {
protected:
    RegisterLayoutTest()
    {
        RegisterSessionCheck::forgetLastRefreshed();
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        registerDemoCatalogueRoutes(retail);
        Json products = Json::array();
        for (const char *id : {"p-1", "p-2", "p-3", "p-4", "p-5", "p-6"})
            products.push_back(demoCatalogueProduct(QString::fromLatin1(id)));
        retail.onJson("GET", QStringLiteral("/api/v1/products"),
                      Json{{"data", products},
                           {"meta", {{"current_page", 1}, {"last_page", 1}, {"per_page", 50}}}});
        retail.onJson("GET", QStringLiteral("/api/v1/collections"),
                      Json{{"data", Json::array({Json{{"id", "c-1"}, {"title", "Drinks"}},
                                                 Json{{"id", "c-2"}, {"title", "Beach"}}})},
                           {"meta", {{"current_page", 1}, {"last_page", 1}}}});
        registerDemoRegisterRoutes(retail);
        retail.onJson("GET", QStringLiteral("/api/v1/inventory/locations"),
                      Json{{"data", Json::array({Json{{"id", "L1"}, {"name", "Front Till"}}})}});
        retail.onJson("GET", QStringLiteral("/api/v1/pos/sessions/current"),
                      Json{{"data", nullptr}});
        retail.onJson("GET", QStringLiteral("/api/v1/notifications/unread-count"),
                      Json{{"data", {{"unread", 0}}}});
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::everything(); });
        auth = overrideAuth(container, registerLayoutAuth());
        connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }
    ~RegisterLayoutTest() override
    {
        view.reset();
        drainEvents();
        RegisterSessionCheck::forgetLastRefreshed();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    PosScreen *show(QSize size)
    {
        router = makeAppRouter({}, {}, QStringLiteral("/"));
        ScreenRegistry registry;
        addBackOfficeScreens(registry, container);
        addRegisterScreens(registry, container);
        addSessionScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        auto *pos = view->findChild<PosScreen *>();
        EXPECT_NE(pos, nullptr);
        if (pos) {
            EXPECT_TRUE(waitUntil([&] { return pos->isSessionCheckDone(); }));
        }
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

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<ConnectivityService> connectivity;
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;

private:
    QString m_sheet;
    QPalette m_palette;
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

} // namespace

TEST_F(RegisterLayoutTest, NothingOfTheSaleIsCutOrCoveredByTheSupportTab)
{
    container.notifier(cartProvider)
        ->addCustomItem({}, 2, false, {}, true, 32.0, QStringLiteral("Gift wrap"));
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
