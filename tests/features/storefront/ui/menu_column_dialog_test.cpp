// The mega menu column dialog offscreen: the limit's message, collections picked through the
// collections-only picker, a source switch that keeps the custom links, and what "Save column"
// and "Cancel" give back.

#include "features/storefront/ui/menu_column_dialog.h"

#include "features/storefront/ui/destination_picker.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/widget_snapshot.h"
#include "ui_common/segmented_buttons.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

void menuColumnTestChoose(QComboBox *box, const QString &value)
{
    const int at = box->findData(value);
    box->setCurrentIndex(at);
    Q_EMIT box->activated(at);
}

class MenuColumnDialogTest : public ::testing::Test {
protected:
    MenuColumnDialogTest() { applyTheme(*qApp, AppTheme::light()); }

    MenuDestinationLoader loader()
    {
        return [this](QString type, QString, int page) -> QCoro::Task<Json> {
            asked << type;
            Json data = Json::array({Json{{"id", 3}, {"title", "Beverages"}, {"url", "/c/3"}},
                                     Json{{"id", 5}, {"title", "Bakery"}, {"url", "/c/5"}}});
            co_return Json{{"data", data}, {"meta", {{"current_page", page}, {"last_page", 1}}}};
        };
    }

    MenuItemOpener opener()
    {
        return
            [this](QWidget *, std::optional<Json>, int depth) -> QCoro::Task<std::optional<Json>> {
                depths << depth;
                co_return std::optional<Json>(Json{{"label", "Green tea"}, {"url", "/products/4"}});
            };
    }

    // Opens the picker through "Select collection" and taps row `row`.
    void pickCollection(MenuColumnDialog &dialog, int row)
    {
        dialog.selectCollectionButton()->click();
        DestinationPicker *picker = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            picker = dialog.findChild<DestinationPicker *>();
            return picker && picker->isVisible() && picker->rows()->count() == 2;
        }));
        EXPECT_TRUE(picker->loads().collectionsOnly());
        picker->pickRow(row);
        ASSERT_TRUE(waitUntil([&] { return !dialog.findChild<DestinationPicker *>(); }));
    }

    FakeClock clock;
    QStringList asked;
    QList<int> depths;
};

} // namespace

TEST_F(MenuColumnDialogTest, MaximumLinksOutsideOneToFiftyKeepsTheDialogOpen)
{
    MenuColumnDialog dialog(std::nullopt, loader(), opener(), &clock);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Add column"_s);
    EXPECT_FALSE(dialog.maxLinksBox()->isVisibleTo(&dialog));
    menuColumnTestChoose(dialog.sourceBox(), u"product_types"_s);
    ASSERT_TRUE(dialog.maxLinksBox()->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.maxLinksBox()->text(), u"10"_s);
    EXPECT_FALSE(dialog.selectCollectionButton()->isVisibleTo(&dialog));

    for (const QString &typed : {u"0"_s, u"51"_s, u"ten"_s}) {
        dialog.maxLinksBox()->setText(typed);
        dialog.saveButton()->click();
        EXPECT_FALSE(dialog.saved()) << typed.toStdString();
        EXPECT_TRUE(dialog.maxLinksError()->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.maxLinksError()->text(), u"Enter a number from 1 to 50."_s);
    }
    // The view-all link is checked in the same pass.
    dialog.viewAllField()->edit()->setText(u"sale"_s);
    dialog.maxLinksBox()->setText(u"50"_s);
    dialog.saveButton()->click();
    EXPECT_FALSE(dialog.saved());
    EXPECT_FALSE(dialog.maxLinksError()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.viewAllField()->errorText().isEmpty());

    dialog.viewAllField()->edit()->setText(u" /collections/all "_s);
    dialog.saveButton()->click();
    ASSERT_TRUE(dialog.saved());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.saved()->at("max_links"), 50);
    EXPECT_EQ(dialog.saved()->at("view_all_url"), "/collections/all");
    EXPECT_EQ(dialog.saved()->at("source"), "product_types");
}

TEST_F(MenuColumnDialogTest, ACollectionPickedTwiceIsListedOnceAndChildCollectionsTakeAParent)
{
    const Json stored = Json::parse(R"({"title": "Aisles", "source": "collections",
        "collection_ids": ["9"], "collection_titles": {}})");
    MenuColumnDialog dialog(stored, loader(), opener(), &clock);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Edit column"_s);
    EXPECT_EQ(dialog.headingBox()->text(), u"Aisles"_s);
    EXPECT_EQ(dialog.collectionRows(), QStringList{u"Saved collection (9)"_s});

    pickCollection(dialog, 0);
    pickCollection(dialog, 0);
    pickCollection(dialog, 1);
    EXPECT_EQ(asked, (QStringList{u"collections"_s, u"collections"_s, u"collections"_s}));
    EXPECT_EQ(dialog.collectionRows(),
              (QStringList{u"Saved collection (9)"_s, u"Beverages"_s, u"Bakery"_s}));
    dialog.removeCollectionAt(0);
    EXPECT_EQ(dialog.collectionRows(), (QStringList{u"Beverages"_s, u"Bakery"_s}));
    drainEvents();
    EXPECT_FALSE(saveSnapshot(&dialog, u"menu_column_dialog_collections"_s).isEmpty());

    menuColumnTestChoose(dialog.sourceBox(), u"child_collections"_s);
    dialog.saveButton()->click();
    EXPECT_EQ(dialog.errorLine()->text(), u"Select a parent collection."_s);
    EXPECT_TRUE(dialog.errorLine()->isVisibleTo(&dialog));
    pickCollection(dialog, 1);
    EXPECT_FALSE(dialog.errorLine()->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.findChild<QLabel *>(u"menuColumnParent"_s)->text(), u"Bakery"_s);
    dialog.descendantsSwitch()->click();
    dialog.saveButton()->click();
    ASSERT_TRUE(dialog.saved());
    EXPECT_EQ(dialog.saved()->at("parent_collection_id"), "5");
    EXPECT_EQ(dialog.saved()->at("include_descendants"), true);
    EXPECT_EQ(dialog.saved()->at("collection_ids"), Json::parse(R"(["3", "5"])"));
    EXPECT_EQ(dialog.saved()->at("collection_titles"),
              Json::parse(R"({"3": "Beverages", "5": "Bakery"})"));
}

TEST_F(MenuColumnDialogTest, CustomLinksSwitchedToProductTypesKeepTheirLinks)
{
    MenuColumnDialog dialog(Json::parse(R"({"source": "static", "links": [], "extra": 1})"),
                            loader(), opener(), &clock);
    dialog.show();
    EXPECT_TRUE(dialog.links()->isVisibleTo(&dialog));
    dialog.saveButton()->click();
    EXPECT_EQ(dialog.errorLine()->text(), u"Add at least one link."_s);
    EXPECT_FALSE(dialog.saved());

    dialog.links()->list()->addButton()->click();
    drainEvents();
    EXPECT_EQ(depths, QList<int>{3});
    EXPECT_EQ(dialog.links()->items().size(), 1);
    EXPECT_FALSE(dialog.errorLine()->isVisibleTo(&dialog));
    EXPECT_FALSE(saveSnapshot(&dialog, u"menu_column_dialog_links"_s).isEmpty());

    menuColumnTestChoose(dialog.sourceBox(), u"product_types"_s);
    EXPECT_FALSE(dialog.links()->isVisibleTo(&dialog));
    dialog.maxLinksBox()->setText(u"6"_s);
    QTest::keyClicks(dialog.headingBox(), u" Tea "_s);
    dialog.saveButton()->click();
    ASSERT_TRUE(dialog.saved());
    const Json &saved = *dialog.saved();
    EXPECT_EQ(saved.at("title"), "Tea");
    EXPECT_EQ(saved.at("links"), Json::parse(R"([{"label": "Green tea", "url": "/products/4"}])"));
    EXPECT_EQ(saved.at("max_links"), 6);
    EXPECT_EQ(saved.at("extra"), 1);
    EXPECT_EQ(saved.at("parent_collection_id"), nullptr);
}

TEST_F(MenuColumnDialogTest, TheOpenFunctionGivesTheSavedColumnOrNothingOnCancel)
{
    QWidget host;
    host.show();
    std::optional<std::optional<Json>> outcome;
    const auto run = [&]() -> QCoro::Task<> {
        outcome = co_await editMenuColumn(&host, std::nullopt, loader(), opener(), &clock);
    };
    auto running = run();
    MenuColumnDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = host.findChild<MenuColumnDialog *>();
        return dialog && dialog->isVisible();
    }));
    menuColumnTestChoose(dialog->sourceBox(), u"collections"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    ASSERT_TRUE(*outcome);
    EXPECT_EQ((*outcome)->at("collection_ids"), Json::array());
    EXPECT_EQ((*outcome)->at("max_links"), 10);

    outcome.reset();
    auto again = run();
    ASSERT_TRUE(waitUntil([&] {
        dialog = host.findChild<MenuColumnDialog *>();
        return dialog && dialog->isVisible();
    }));
    dialog->findChild<QPushButton *>(u"menuColumnCancel"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(*outcome);
}
