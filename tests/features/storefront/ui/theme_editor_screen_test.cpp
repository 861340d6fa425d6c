// The theme editor offscreen against the demo backend (Kelvra Demo Mart): its layouts by width,
// the section list and its writes, the ways out, the font dialog and the doors that open it.

#include "features/storefront/ui/theme_editor_screen.h"

#include "features/auth/ui/step_up_dialog.h"
#include "features/navigation/state/app_router.h"
#include "features/storefront/state/theme_editor_controller.h"
#include "features/storefront/state/theme_library_controller.h"
#include "features/storefront/ui/destination_picker.h"
#include "features/storefront/ui/footer_columns_editor.h"
#include "features/storefront/ui/menu_editor.h"
#include "features/storefront/ui/navigation_item_dialog.h"
#include "features/storefront/ui/online_store_screen.h"
#include "features/storefront/ui/section_editor_form.h"
#include "features/storefront/ui/theme_library_screen.h"
#include "features/storefront/ui/theme_preview_slot.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/demo_theme_editor_routes.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/theme_editor_settled.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/file_picker.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/segmented_buttons.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

template<typename T> T *themeEditorShown(const QString &name = QString())
{
    T *found = nullptr;
    waitUntil(
        [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<T *>(top);
                if (dialog && dialog->isVisible() && (name.isEmpty() || top->objectName() == name))
                    found = dialog;
                for (T *child : top->findChildren<T *>(name)) {
                    if (child->isVisible())
                        found = child;
                }
            }
            return found != nullptr;
        },
        std::chrono::seconds(5));
    return found;
}

// A picker that answers with one prepared file.
class ThemeEditorTestPicker : public FilePicker {
public:
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString,
                                                    QStringList extensions) override
    {
        asked << extensions;
        co_return file;
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate, QDate, QDate) override
    {
        co_return std::nullopt;
    }
    std::optional<PickedFile> file;
    QList<QStringList> asked;
};

class ThemeEditorScreenTest : public SessionRestoreFixture {
protected:
    ThemeEditorScreenTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        // Without "themes:write", as the demo's owner: the first write asks for approval and
        // the others reuse it.
        overrideAuth(container, staffSession(u"11"_s, u"501"_s, {u"settings:write"_s}));
        applyTheme(*qApp, AppTheme::light());
        setFilePickerForTests(picker);
    }
    void TearDown() override
    {
        screen.reset();
        setFilePickerForTests(nullptr);
        ThemeEditorScreen::setScreenMaker(nullptr);
        SessionRestoreFixture::TearDown();
    }
    ThemeEditorScreen &open(int width = 1280)
    {
        screen = std::make_unique<ThemeEditorScreen>(
            container, u"7"_s, u"https://demo-mart.kelvra.test"_s, [this] { ++backs; },
            [this] { ++changes; });
        screen->resize(width, 820);
        screen->show();
        settle();
        return *screen;
    }
    void settle() { settleThemeEditor(*screen); }
    template<typename W> W *one(const QString &name) const
    {
        for (W *found : screen->findChildren<W *>(name)) {
            if (found->isVisible())
                return found;
        }
        return nullptr;
    }
    // The first write of a test asks for the manager PIN, as in the demo.
    void approve()
    {
        auto *dialog = themeEditorShown<StepUpDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), u"Theme management confirmation"_s);
        QTest::keyClicks(dialog->pinField(), QString::fromLatin1(demo::kRetailManagerPin));
        QTest::mouseClick(dialog->authoriseButton(), Qt::LeftButton);
    }
    QListWidget *sectionList() const { return one<QListWidget>(u"themeSectionList"_s); }
    QStringList tileTitles() const
    {
        QStringList out;
        if (QListWidget *list = sectionList()) {
            for (int row = 0; row < list->count(); ++row)
                out << list->item(row)->text();
        }
        return out;
    }
    // Taps a section's card, or its eye button.
    void tapSection(const QString &title, bool eye = false)
    {
        QListWidget *list = sectionList();
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem *> found = list->findItems(title, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << title.toStdString();
        const QRect row = list->visualItemRect(found.first());
        const QPoint at = eye ? QPoint(row.right() - 22, row.center().y()) : row.center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    QString eyeTip(const QString &title) const
    {
        const QList<QListWidgetItem *> found = sectionList()->findItems(title, Qt::MatchExactly);
        return found.isEmpty() ? QString() : found.first()->toolTip();
    }

    std::shared_ptr<ThemeEditorTestPicker> picker = std::make_shared<ThemeEditorTestPicker>();
    std::unique_ptr<ThemeEditorScreen> screen;
    int backs = 0;
    int changes = 0;
};

} // namespace

TEST_F(ThemeEditorScreenTest, ItsWidthShowsOneTwoOrThreePanels)
{
    struct Width {
        int width;
        bool navigation;
        bool preview;
        bool editor;
        const char *snapshot;
    };
    const Width widths[] = {
        {899, true, false, false, "theme_editor_compact"},
        {900, true, false, true, "theme_editor_medium"},
        {1200, true, true, true, "theme_editor_wide"},
    };
    for (const Width &each : widths) {
        open(each.width);
        EXPECT_EQ(one<QWidget>(u"themeNavigationPanel"_s) != nullptr, each.navigation)
            << each.width;
        EXPECT_EQ(one<QWidget>(u"themePreviewPane"_s) != nullptr, each.preview) << each.width;
        EXPECT_EQ(one<QWidget>(u"themeEditorPanel"_s) != nullptr, each.editor) << each.width;
        EXPECT_EQ(one<QLabel>(u"themeEditorTitle"_s)->text(), u"Harbour"_s);
        EXPECT_FALSE(saveSnapshot(screen.get(), QString::fromLatin1(each.snapshot)).isEmpty());
    }
    // Narrowing keeps the preview column for when the window widens again.
    QWidget *pane = one<QWidget>(u"themePreviewPane"_s);
    screen->resize(950, 820);
    drainEvents();
    EXPECT_EQ(one<QWidget>(u"themePreviewPane"_s), nullptr);
    screen->resize(1300, 820);
    drainEvents();
    EXPECT_EQ(one<QWidget>(u"themePreviewPane"_s), pane);

    // The compact editor panel shows a choice and its way back.
    open(899);
    tapSection(u"Hero banner"_s);
    drainEvents();
    EXPECT_EQ(one<QLabel>(u"themeEditorPanelTitle"_s)->text(), u"Hero banner"_s);
    EXPECT_EQ(one<QWidget>(u"themeNavigationPanel"_s), nullptr);
    one<QPushButton>(u"themeEditorSections"_s)->click();
    drainEvents();
    EXPECT_NE(one<QWidget>(u"themeNavigationPanel"_s), nullptr);
}

TEST_F(ThemeEditorScreenTest, TheHomePageListsItsSectionsAndTheEyeHidesOne)
{
    open();
    EXPECT_EQ(tileTitles(), (QStringList{u"Hero banner"_s, u"Featured products"_s, u"Newsletter"_s,
                                         u"Instagram feed"_s}));
    EXPECT_EQ(eyeTip(u"Newsletter"_s), u"Hide section"_s);
    tapSection(u"Newsletter"_s, true);
    approve();
    ASSERT_TRUE(waitUntil([this] { return shownSnack(screen.get()) == u"Section hidden"_s; }));
    settle();
    const RecordedRequest sent = retail.requests("PUT", u"/api/v1/themes/7/sections/403"_s).last();
    EXPECT_EQ(sent.json().dump(), R"({"is_visible":false})");
    EXPECT_EQ(eyeTip(u"Newsletter"_s), u"Show section"_s);
    // The eye is not a tap on the card: nothing was chosen.
    EXPECT_FALSE(screen->controller().state().selectedSectionId);

    // A drop reports Qt's indices; the order goes out numbered from zero.
    QListWidget *list = sectionList();
    ASSERT_TRUE(list->model()->moveRow(QModelIndex(), 0, QModelIndex(), 4));
    ASSERT_TRUE(waitUntil(
        [this] { return retail.count("POST", u"/api/v1/themes/7/sections/reorder"_s) == 1; }));
    settle();
    EXPECT_EQ(retail.requests("POST", u"/api/v1/themes/7/sections/reorder"_s).last().json().dump(),
              R"({"sections":[{"id":402,"position":0},{"id":403,"position":1},)"
              R"({"id":404,"position":2},{"id":401,"position":3}]})");
    EXPECT_EQ(tileTitles().last(), u"Hero banner"_s);
}

TEST_F(ThemeEditorScreenTest, AnEmptyCartOffersItsDefaultLayoutAndAddingAHeroGoesLast)
{
    open();
    const auto choosePage = [this](const QString &page) {
        auto *pages = one<QComboBox>(u"themeEditorPage"_s);
        pages->setCurrentIndex(pages->findData(page));
        Q_EMIT pages->activated(pages->currentIndex());
        drainEvents();
    };
    ASSERT_EQ(one<QComboBox>(u"themeEditorPage"_s)->count(), 7);
    choosePage(u"cart"_s);
    drainEvents();
    EXPECT_TRUE(tileTitles().isEmpty());
    QPushButton *seed = one<QPushButton>(u"themeSeedDefaults"_s);
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->text(), u"Use default Cart layout"_s);
    seed->click();
    approve();
    ASSERT_TRUE(
        waitUntil([this] { return shownSnack(screen.get()) == u"Default layout created"_s; }));
    settle();
    EXPECT_EQ(tileTitles().size(), 2);

    choosePage(u"home"_s);
    one<QPushButton>(u"themeAddSection"_s)->click();
    auto *sheet = themeEditorShown<QDialog>(u"themeSectionTypePicker"_s);
    ASSERT_NE(sheet, nullptr);
    QWidget *heroRow = nullptr;
    for (QWidget *row : sheet->findChildren<QWidget *>(u"themeSectionTypeRow"_s)) {
        if (row->property("sectionType") == u"hero"_s)
            heroRow = row;
    }
    ASSERT_NE(heroRow, nullptr);
    QTest::mouseClick(heroRow, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return shownSnack(screen.get()) == u"Section added"_s; }));
    settle();
    const Json body = retail.requests("POST", u"/api/v1/themes/7/sections"_s).last().json();
    EXPECT_EQ(body.at("position"), 4);
    EXPECT_EQ(body.at("settings").at("heading"), "Welcome to our store");
    EXPECT_EQ(tileTitles().size(), 5);
}

TEST_F(ThemeEditorScreenTest, InstagramOpensTheSocialScreenOnlyWhenItIsBuilt)
{
    open();
    tapSection(u"Instagram feed"_s);
    drainEvents();
    EXPECT_EQ(one<QLabel>(u"themeEditorPanelTitle"_s)->text(), u"Instagram feed"_s);
    // A chosen section shows its form, not the invitation to choose one.
    EXPECT_NE(one<SectionEditorForm>(u"sectionEditorForm"_s), nullptr);
    EXPECT_EQ(one<QLabel>(u"themeEditorIntro"_s), nullptr);
    EXPECT_EQ(one<QPushButton>(u"themeEditorInstagram"_s), nullptr);

    container.overrideProvider(builtScreensProvider, [](Ref &) {
        return BuiltScreens(QSet<QString>{u"SocialMediaSettingsScreen"_s});
    });
    QStringList made;
    ThemeEditorScreen::setScreenMaker([&made](const QString &name) {
        made << name;
        auto *page = new QLabel(u"Social page"_s);
        page->setObjectName(u"socialStandIn"_s);
        return page;
    });
    open();
    tapSection(u"Instagram feed"_s);
    drainEvents();
    QPushButton *instagram = one<QPushButton>(u"themeEditorInstagram"_s);
    ASSERT_NE(instagram, nullptr);
    EXPECT_EQ(instagram->text(), u"Connect or manage Instagram"_s);
    instagram->click();
    auto *dialog = themeEditorShown<QDialog>(u"themeEditorSocialDialog"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(made, QStringList{u"SocialMediaSettingsScreen"_s});
    EXPECT_TRUE(shownTexts(dialog).contains(u"Social Media"_s));
    dialog->reject();
}

// The online store's page hands the theme editor its way to other areas' screens through its
// router; once that page is gone, so is the way, and no later editor offers a screen it would
// make over a router that no longer exists.
TEST_F(ThemeEditorScreenTest, TheOnlineStorePageGoneTakesItsScreenMakerWithIt)
{
    {
        const std::unique_ptr<Router> router = makeAppRouter();
        ScreenRegistry registry;
        ScreenModule::addAreaScreens(u"storefront"_s, registry, container);
        RouterPage page;
        page.screen = u"OnlineStoreScreen"_s;
        const std::unique_ptr<QWidget> store(registry.createPage(page, *router));
        ASSERT_NE(qobject_cast<OnlineStoreScreen *>(store.get()), nullptr);
    }
    container.overrideProvider(builtScreensProvider, [](Ref &) {
        return BuiltScreens(QSet<QString>{u"SocialMediaSettingsScreen"_s});
    });
    open();
    tapSection(u"Instagram feed"_s);
    drainEvents();
    EXPECT_EQ(one<QPushButton>(u"themeEditorInstagram"_s), nullptr);
}

TEST_F(ThemeEditorScreenTest, SchemaFieldsAndInferredSettingsFormsOpenFromTheDemo)
{
    open();
    tapSection(u"Newsletter"_s);
    drainEvents();
    auto *form = one<SectionEditorForm>(u"sectionEditorForm"_s);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->source(), SectionFormSource::schema);
    const auto byKey = [form](const QString &key) {
        for (QWidget *w : form->findChildren<QWidget *>()) {
            if (w->property("fieldKey") == key)
                return w;
        }
        return static_cast<QWidget *>(nullptr);
    };
    ASSERT_NE(byKey(u"image"_s), nullptr);
    // The schema's defaults keep the image off, and its condition hides the image row.
    EXPECT_TRUE(byKey(u"image"_s)->isHidden());
    for (SwitchToggle *toggle : form->findChildren<SwitchToggle *>()) {
        if (toggle->accessibleName() == u"Show Image"_s)
            toggle->setChecked(true);
    }
    EXPECT_FALSE(byKey(u"image"_s)->isHidden());
    EXPECT_TRUE(byKey(u"image_position"_s)->isHidden());
    one<QScrollArea>(u"sectionFormScroll"_s)->ensureWidgetVisible(byKey(u"image"_s));
    drainEvents();
    EXPECT_FALSE(saveSnapshot(screen.get(), u"section_form_schema"_s).isEmpty());

    auto *pages = one<QComboBox>(u"themeEditorPage"_s);
    pages->setCurrentIndex(pages->findData(u"page"_s));
    Q_EMIT pages->activated(pages->currentIndex());
    drainEvents();
    tapSection(u"Our story"_s);
    drainEvents();
    form = one<SectionEditorForm>(u"sectionEditorForm"_s);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->source(), SectionFormSource::inferred);
    QLineEdit *layout = nullptr;
    for (QLineEdit *box : form->findChildren<QLineEdit *>()) {
        if (box->accessibleName() == u"Layout"_s)
            layout = box;
    }
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->isReadOnly());
    EXPECT_FALSE(saveSnapshot(screen.get(), u"section_form_schema_inferred"_s).isEmpty());
    one<QPushButton>(u"sectionFormSave"_s)->click();
    approve();
    ASSERT_TRUE(waitUntil([this] { return shownSnack(screen.get()) == u"Section saved"_s; }));
    settle();
    const Json sent = retail.requests("PUT", u"/api/v1/themes/7/sections/409"_s).last().json();
    EXPECT_EQ(sent.at("settings").at("layout").dump(), R"({"width":"narrow","padding":24})");
    EXPECT_EQ(sent.at("settings").at("badges").dump(), R"(["Local","Fresh daily"])");
    EXPECT_EQ(sent.at("blocks").size(), 1u);
}

TEST_F(ThemeEditorScreenTest, BackAsksFirstWhileTheMenuHasUnsavedEdits)
{
    open();
    one<QToolButton>(u"themeEditorBack"_s)->click();
    drainEvents();
    EXPECT_EQ(backs, 1);

    screen->controller().setMenuItems({Json{{"label", "Sale"}}});
    drainEvents();
    one<QToolButton>(u"themeEditorBack"_s)->click();
    auto *question = themeEditorShown<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(shownTexts(question).contains(u"Discard navigation changes?"_s));
    EXPECT_EQ(question->cancelButton()->text(), u"Keep editing"_s);
    question->cancelButton()->click();
    settle();
    EXPECT_EQ(backs, 1);

    one<QPushButton>(u"themeEditorChangeTheme"_s)->click();
    question = themeEditorShown<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->confirmButton()->text(), u"Discard changes"_s);
    question->confirmButton()->click();
    settle();
    EXPECT_EQ(changes, 1);
}

TEST_F(ThemeEditorScreenTest, TheNavigationPanelKeepsUnsavedMenuEditsAndSavesTheWholeMenu)
{
    open();
    const auto showNavigation = [this] {
        QTest::mouseClick(one<QWidget>(u"themeNavigationTile"_s), Qt::LeftButton);
        drainEvents();
        return one<MenuEditor>(u"menuEditor"_s);
    };
    const auto titles = [](MenuEditor *editor) {
        QStringList out;
        for (QLabel *label : editor->findChildren<QLabel *>(u"menuEditorItemTitle"_s))
            out << label->text();
        return out;
    };
    MenuEditor *editor = showNavigation();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(one<QLabel>(u"themeEditorPanelTitle"_s)->text(), u"Navigation"_s);
    EXPECT_EQ(titles(editor), (QStringList{u"Shop"_s, u"Pantry"_s, u"About"_s}));
    EXPECT_TRUE(shownTexts(editor).contains(u"/collections/pantry · 2 child links · Mega menu"_s));
    EXPECT_FALSE(saveSnapshot(screen.get(), u"menu_editor_demo"_s).isEmpty());

    // An item added through the dialog, and one removed.
    editor->findChild<QPushButton *>(u"menuEditorAdd"_s)->click();
    QPointer<NavigationItemDialog> dialog =
        themeEditorShown<NavigationItemDialog>(u"navigationItemDialog"_s);
    ASSERT_NE(dialog, nullptr);
    // A redraw of the editor underneath (the preview's failure here) keeps the dialog open.
    screen->controller().showError(u"Preview failed"_s);
    drainEvents();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    screen->controller().dismissError();
    QTest::keyClicks(dialog->labelEdit(), u"Sale"_s);
    // The link is picked among the store's collections, through the editor's loader.
    dialog->linkField()->selectButton()->click();
    auto *picker = themeEditorShown<DestinationPicker>();
    ASSERT_NE(picker, nullptr);
    QComboBox *type = picker->typeBox();
    type->setCurrentIndex(type->findData(u"collections"_s));
    Q_EMIT type->activated(type->currentIndex());
    ASSERT_TRUE(waitUntil([picker] { return picker->rows()->count() > 0; }));
    picker->pickRow(0);
    ASSERT_TRUE(waitUntil([&] { return !dialog->linkField()->text().isEmpty(); }));
    const QString link = dialog->linkField()->text();
    EXPECT_TRUE(link.startsWith(u"/collections/"_s)) << link.toStdString();
    EXPECT_EQ(dialog->labelEdit()->text(), u"Sale"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return titles(editor).size() == 4; }));
    editor->findChildren<QToolButton *>(u"menuEditorRemove"_s).at(2)->click();
    ASSERT_TRUE(waitUntil([&] { return titles(editor).size() == 3; }));
    EXPECT_TRUE(shownTexts(editor).contains(u"Unsaved navigation changes"_s));
    EXPECT_TRUE(retail.requests("PUT", u"/api/v1/settings/menu"_s).isEmpty());

    // Away and back: the edits are still there, still unsaved.
    settle();
    tapSection(u"Hero banner"_s);
    drainEvents();
    editor = showNavigation();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(titles(editor), (QStringList{u"Shop"_s, u"Pantry"_s, u"Sale"_s}));
    EXPECT_TRUE(shownTexts(editor).contains(u"Unsaved navigation changes"_s));

    editor->findChild<QPushButton *>(u"menuEditorSave"_s)->click();
    approve();
    ASSERT_TRUE(waitUntil([this] { return retail.count("PUT", u"/api/v1/settings/menu"_s) == 1; }));
    settle();
    const Json body = retail.requests("PUT", u"/api/v1/settings/menu"_s).last().json();
    const Json atStart = demoThemeMenuItemsAtStart();
    EXPECT_EQ(body, (Json{{"theme_id", "7"},
                          {"menu_items", Json::array({atStart[0], atStart[1],
                                                      Json{{"label", "Sale"},
                                                           {"url", link.toStdString()},
                                                           {"children", Json::array()},
                                                           {"mega_menu",
                                                            {{"enabled", false},
                                                             {"width", "100%"},
                                                             {"columns", Json::array()}}}}})}}));
    EXPECT_FALSE(screen->controller().state().menuChanged);
    editor = one<MenuEditor>(u"menuEditor"_s);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(shownTexts(editor).contains(u"Unsaved navigation changes"_s));
    EXPECT_TRUE(shownTexts(screen.get()).contains(u"Navigation saved"_s));
    // The reload reads the saved menu back.
    EXPECT_EQ(titles(editor), (QStringList{u"Shop"_s, u"Pantry"_s, u"Sale"_s}));
}

TEST_F(ThemeEditorScreenTest, TheFontDialogSendsATrimmedFamilyAndAFailureCanBeDismissed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"brand.otf"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("OTTO");
    file.close();
    picker->file = PickedFile{path, u"brand.otf"_s, 4};
    open();
    screen->controller().tasks().start(screen->controller().uploadFont(), u"font"_s);
    auto *dialog = themeEditorShown<QDialog>(u"themeFontDetailsDialog"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(picker->asked.last(), (QStringList{u"woff"_s, u"woff2"_s, u"ttf"_s, u"otf"_s}));
    auto *family = dialog->findChild<QLineEdit *>(u"themeFontFamily"_s);
    auto *upload = dialog->findChild<QPushButton *>(u"themeFontUpload"_s);
    QTest::keyClicks(family, u"   "_s);
    EXPECT_FALSE(upload->isEnabled());
    EXPECT_FALSE(saveOverHost(screen.get(), dialog, u"theme_editor_font_dialog"_s).isEmpty());
    QTest::keyClicks(family, u"Brand Sans  "_s);
    EXPECT_TRUE(upload->isEnabled());
    upload->click();
    approve();
    ASSERT_TRUE(waitUntil([this] { return shownSnack(screen.get()) == u"Font uploaded"_s; }));
    settle();
    const QByteArray body = retail.requests("POST", u"/api/v1/themes/7/fonts"_s).last().body;
    EXPECT_TRUE(body.contains("name=\"family\"\r\n\r\nBrand Sans\r\n"));

    retail.onJson("PUT", u"/api/v1/themes/7/sections/:id"_s, Json{{"message", "Try later."}}, 503);
    screen->controller().tasks().start(
        screen->controller().setSectionVisibility(screen->controller().state().sections[0], false),
        u"hide"_s);
    settle();
    ASSERT_NE(one<QLabel>(u"themeEditorBannerText"_s), nullptr);
    EXPECT_EQ(one<QLabel>(u"themeEditorBannerText"_s)->text(), u"Try later."_s);
    one<QToolButton>(u"themeEditorDismissError"_s)->click();
    drainEvents();
    EXPECT_EQ(one<QLabel>(u"themeEditorBannerText"_s), nullptr);
}

TEST_F(ThemeEditorScreenTest, TheFooterFormEditsItsLinkColumnsAndSavesThemAsItsBlocks)
{
    open();
    QTest::mouseClick(one<QWidget>(u"themeFooterTile"_s), Qt::LeftButton);
    settle();
    auto *form = one<SectionEditorForm>(u"sectionEditorForm"_s);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->source(), SectionFormSource::footer);
    auto *columns = form->findChild<FooterColumnsEditor *>();
    ASSERT_NE(columns, nullptr);
    ASSERT_EQ(columns->blocks().size(), 2);
    one<QScrollArea>(u"sectionFormScroll"_s)->ensureWidgetVisible(columns);
    drainEvents();
    EXPECT_FALSE(saveSnapshot(screen.get(), u"section_form_footer"_s).isEmpty());

    // The second column renamed through its dialog, then the first removed.
    QList<QToolButton *> edits;
    for (QToolButton *button : columns->findChildren<QToolButton *>()) {
        if (button->toolTip() == u"Edit column"_s && button->isVisibleTo(columns))
            edits << button;
    }
    ASSERT_EQ(edits.size(), 2);
    edits[1]->click();
    auto *dialog = themeEditorShown<FooterColumnDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->titleEdit()->selectAll();
    QTest::keyClicks(dialog->titleEdit(), u"Customer care"_s);
    dialog->saveButton()->click();
    drainEvents();
    columns->remove(0);
    one<QPushButton>(u"sectionFormSave"_s)->click();
    approve();
    ASSERT_TRUE(waitUntil([this] { return shownSnack(screen.get()) == u"Section saved"_s; }));
    settle();
    const Json sent = retail.requests("PUT", u"/api/v1/themes/7/sections/410"_s).last().json();
    ASSERT_EQ(sent.at("blocks").size(), 1);
    EXPECT_EQ(sent.at("blocks")[0].at("title"), "Customer care");
    EXPECT_EQ(sent.at("blocks")[0].at("links"),
              "About:/about\nContact:/contact\nDelivery:/pages/delivery");
    EXPECT_EQ(sent.at("settings").at("background_color"), "#1f2937");
}

TEST_F(ThemeEditorScreenTest, TheLibrarysCustomizeAndTheOverviewsCustomizeOpenTheEditor)
{
    ThemeLibraryScreen library(container, u"https://demo-mart.kelvra.test"_s, true, [] {});
    library.resize(1100, 800);
    library.show();
    ASSERT_TRUE(waitUntil([&] { return !library.controller().state().loading; }));
    drainEvents();
    QList<QPushButton *> customize = library.findChildren<QPushButton *>(u"themeCustomize"_s);
    ASSERT_EQ(customize.size(), 3);
    customize.first()->click();
    auto *editor = themeEditorShown<ThemeEditorScreen>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !editor->controller().state().loading; }));
    EXPECT_EQ(editor->controller().themeId(), u"7"_s);
    // "Back to themes" closes it, and the library reads its themes again.
    const int reads = retail.count("GET", u"/api/v1/themes"_s);
    editor->findChild<QToolButton *>(u"themeEditorBack"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", u"/api/v1/themes"_s) > reads; }));

    OnlineStoreScreen overview(container);
    overview.resize(1100, 800);
    overview.show();
    ASSERT_TRUE(waitUntil([&] {
        auto *button = overview.findChild<QPushButton *>(u"onlineStoreCustomize"_s);
        return button && button->isVisible();
    }));
    overview.findChild<QPushButton *>(u"onlineStoreCustomize"_s)->click();
    ASSERT_NE(overview.openTool(), nullptr);
    editor = overview.openTool()->findChild<ThemeEditorScreen *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->controller().themeId(), u"7"_s);
    overview.openTool()->reject();
}

TEST_F(ThemeEditorScreenTest, TheHeroFormKeepsItsWidgetsAndSavesThroughTheEditor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"dawn.png"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG");
    file.close();
    picker->file = PickedFile{path, u"dawn.png"_s, 4};
    open();
    tapSection(u"Hero banner"_s);
    drainEvents();
    auto *form = one<SectionEditorForm>(u"sectionEditorForm"_s);
    ASSERT_NE(form, nullptr);
    const auto row = [form](const QString &label) {
        for (QWidget *w : form->findChildren<QWidget *>()) {
            if (w->property("fieldLabel") == label)
                return w;
        }
        return static_cast<QWidget *>(nullptr);
    };
    const auto control = [form]<typename T>(T *, const QString &label) {
        for (T *w : form->findChildren<T *>()) {
            if (w->accessibleName() == label)
                return w;
        }
        return static_cast<T *>(nullptr);
    };
    EXPECT_FALSE(row(u"Background image"_s)->isHidden());
    EXPECT_TRUE(row(u"Custom gradient"_s)->isHidden());
    EXPECT_EQ(form->findChild<QLabel *>(u"sectionFormImageFile"_s)->text(),
              u"harbour-morning.jpg"_s);
    EXPECT_FALSE(saveSnapshot(screen.get(), u"section_form_hero"_s).isEmpty());

    // Typing keeps the same field, focused, through every keystroke.
    QLineEdit *heading = control(static_cast<QLineEdit *>(nullptr), u"Heading"_s);
    ASSERT_NE(heading, nullptr);
    heading->setFocus();
    const qsizetype made = form->findChildren<QWidget *>().size();
    QTest::keyClicks(heading, u" today"_s);
    EXPECT_TRUE(heading->hasFocus());
    EXPECT_EQ(form->findChildren<QWidget *>().size(), made);

    QComboBox *type = control(static_cast<QComboBox *>(nullptr), u"Background type"_s);
    type->setCurrentIndex(type->findData(u"gradient"_s));
    Q_EMIT type->activated(type->currentIndex());
    EXPECT_TRUE(row(u"Background image"_s)->isHidden());
    EXPECT_FALSE(row(u"Fallback gradient start"_s)->isHidden());
    one<QScrollArea>(u"sectionFormScroll"_s)->ensureWidgetVisible(row(u"Custom gradient"_s));
    drainEvents();
    EXPECT_FALSE(saveSnapshot(screen.get(), u"section_form_hero_gradient"_s).isEmpty());
    type->setCurrentIndex(type->findData(u"image"_s));
    Q_EMIT type->activated(type->currentIndex());
    EXPECT_TRUE(row(u"Fallback gradient start"_s)->isHidden());

    form->findChild<QPushButton *>(u"sectionFormImageChoose"_s)->click();
    approve();
    ASSERT_TRUE(waitUntil([form] {
        return form->findChild<QLabel *>(u"sectionFormImageFile"_s)->text() == u"dawn.png"_s;
    }));
    settle();
    // The upload's reload kept the same form and its unsaved heading.
    EXPECT_EQ(one<SectionEditorForm>(u"sectionEditorForm"_s), form);
    one<QPushButton>(u"sectionFormSave"_s)->click();
    ASSERT_TRUE(waitUntil([this] { return shownSnack(screen.get()) == u"Section saved"_s; }));
    settle();
    const Json sent = retail.requests("PUT", u"/api/v1/themes/7/sections/401"_s).last().json();
    EXPECT_EQ(sent.at("settings").at("heading"), "Fresh every morning today");
    EXPECT_EQ(sent.at("settings").at("background_type"), "image");
    EXPECT_EQ(sent.at("settings").at("background_image"), "/storage/themes/7/media/dawn.png");
    EXPECT_EQ(sent.at("settings").at("gradient_from"), "#16a34a");
    EXPECT_EQ(sent.at("settings").at("animation"), "");
    EXPECT_EQ(sent.at("name"), "Hero banner");

    // "Remove" goes through the editor's own confirmation.
    one<QPushButton>(u"sectionFormRemove"_s)->click();
    auto *question = themeEditorShown<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([this] { return shownSnack(screen.get()) == u"Section removed"_s; }));
    settle();
    EXPECT_FALSE(tileTitles().contains(u"Hero banner"_s));
    EXPECT_EQ(one<SectionEditorForm>(u"sectionEditorForm"_s), nullptr);
}

TEST_F(ThemeEditorScreenTest, ALinkAColourOrASizeThatBreaksItsRuleIsToldAndNothingIsSent)
{
    // "themes:write" held: a value that passed would go out without a question first.
    overrideAuth(container,
                 staffSession(u"11"_s, u"501"_s, {u"settings:write"_s, u"themes:write"_s}));
    const QString link =
        u"Enter a store path such as /products or a web address such as https://example.com."_s;
    struct Case {
        const char *name;
        // The settings group to open, or empty for the hero section.
        const char *group;
        // The field's key (settings groups) or label (the hero's rows).
        const char *field;
        const char *text;
        QString message;
    };
    const Case cases[] = {
        {"a colour with a G", "colors", "primary_color", "#12345G",
         u"Enter a colour as # and six hex digits, e.g. #1f2937."_s},
        {"a font size below 0", "typography", "base_font_size", "-4",
         u"Enter a size above 0, e.g. 16px."_s},
        {"a script as a social link", "social", "instagram", "javascript:alert(1)", link},
        {"a script as the hero's button link", "", "Button link", "javascript:alert(1)", link},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        QWidget *form = nullptr;
        QWidget *field = nullptr;
        const QString group = QString::fromLatin1(c.group);
        if (group.isEmpty()) {
            tapSection(u"Hero banner"_s);
            drainEvents();
            form = one<SectionEditorForm>(u"sectionEditorForm"_s);
        } else {
            for (QPushButton *button :
                 screen->findChildren<QPushButton *>(u"themeSettingGroup"_s)) {
                if (button->property("groupKey") == group && button->isVisible())
                    button->click();
            }
            drainEvents();
            form = one<QWidget>(u"themeSettingsForm"_s);
        }
        ASSERT_NE(form, nullptr);
        for (QWidget *w : form->findChildren<QWidget *>()) {
            const char *property = group.isEmpty() ? "fieldLabel" : "fieldKey";
            if (w->property(property) == QString::fromLatin1(c.field))
                field = w;
        }
        ASSERT_NE(field, nullptr);
        auto *edit = field->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(c.text));
        retail.clearRequests();
        auto *save = form->findChild<QPushButton *>(group.isEmpty() ? u"sectionFormSave"_s
                                                                    : u"themeSettingsSave"_s);
        ASSERT_NE(save, nullptr);
        save->click();
        settle();
        QLabel *message = nullptr;
        for (QLabel *label : field->findChildren<QLabel *>(u"themeFieldError"_s)) {
            if (label->isVisible())
                message = label;
        }
        ASSERT_NE(message, nullptr) << "a message beside the field";
        EXPECT_EQ(message->text(), c.message);
        for (const RecordedRequest &request : retail.requests())
            EXPECT_EQ(request.method, "GET") << request.path.toStdString();
        for (QWidget *top : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<StepUpDialog *>(top) && top->isVisible())
                << "no approval asked";
    }
}
