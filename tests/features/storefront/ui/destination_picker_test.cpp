// The destination picker offscreen, over the theme editor's loader against the fake backend's
// destinations on loopback: the search pause on the fake clock, pages and "Load more", and
// what a failed or empty load shows.

#include "features/storefront/ui/destination_picker.h"

#include "features/storefront/state/theme_editor_controller.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_theme_editor_routes.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class DestinationPickerTest : public SessionRestoreFixture {
protected:
    DestinationPickerTest()
    {
        applyTheme(*qApp, AppTheme::light());
        overrideAuth(container, staffSession(u"11"_s, u"501"_s, {u"themes:write"_s}));
        store->set(StorageKeys::authTokenRetail, u"session-bearer"_s);
        retail.on("GET", u"/api/v1/settings/menu/destinations"_s,
                  [](const RecordedRequest &request, const RouteParams &) {
                      return demoMenuDestinationsByType(request).value_or(
                          FakeResponse::json(422, Json{{"message", "Unknown type."}}));
                  });
        editor = std::make_unique<ThemeEditorController>(container, u"7"_s, ThemeEditorUi{});
    }

    void TearDown() override
    {
        editor.reset();
        SessionRestoreFixture::TearDown();
    }

    MenuDestinationLoader loader()
    {
        return [this](QString type, QString search, int page) {
            return editor->loadMenuDestinations(type, search, page);
        };
    }

    QList<RecordedRequest> asked() const
    {
        return retail.requests("GET", u"/api/v1/settings/menu/destinations"_s);
    }

    void settle(DestinationPicker &picker)
    {
        ASSERT_TRUE(waitUntil([&] { return !picker.loads().view().loading; }));
    }

    std::unique_ptr<ThemeEditorController> editor;
};

QStringList destinationPickerTestTitles(DestinationPicker &picker)
{
    QStringList out;
    for (int i = 0; i < picker.rows()->count(); ++i)
        out << picker.rows()->item(i)->data(Qt::UserRole).toString();
    return out;
}

void destinationPickerTestChoose(QComboBox *box, const QString &key)
{
    const int at = box->findData(key);
    box->setCurrentIndex(at);
    Q_EMIT box->activated(at);
}

} // namespace

TEST_F(DestinationPickerTest, TypingUnderCollectionsAsksOnceAfterThePauseAndPagesOnToTheLast)
{
    DestinationPicker picker(loader(), false, clock);
    picker.show();
    EXPECT_EQ(picker.windowTitle(), u"Select destination"_s);
    EXPECT_EQ(picker.typeBox()->count(), 4);
    EXPECT_EQ(picker.typeBox()->currentText(), u"Common destinations"_s);
    EXPECT_TRUE(asked().isEmpty());

    destinationPickerTestChoose(picker.typeBox(), u"collections"_s);
    EXPECT_TRUE(picker.progress()->isVisibleTo(&picker));
    settle(picker);
    EXPECT_FALSE(picker.progress()->isVisibleTo(&picker));
    // 24 collections: page 1 of 3.
    EXPECT_EQ(picker.rows()->count(), 10);
    EXPECT_TRUE(picker.moreButton()->isVisibleTo(&picker));
    picker.moreButton()->click();
    settle(picker);
    EXPECT_EQ(picker.rows()->count(), 20);
    EXPECT_EQ(asked().last().rawQuery, "type=collections&search=&page=2");
    picker.moreButton()->click();
    settle(picker);
    EXPECT_EQ(picker.rows()->count(), 24);
    EXPECT_FALSE(picker.moreButton()->isVisibleTo(&picker));

    const qsizetype before = asked().size();
    QTest::keyClick(picker.searchBox(), Qt::Key_F);
    clock.advance(200ms);
    QTest::keyClick(picker.searchBox(), Qt::Key_R);
    clock.advance(299ms);
    EXPECT_EQ(asked().size(), before);
    clock.advance(1ms);
    settle(picker);
    ASSERT_EQ(asked().size(), before + 1);
    EXPECT_EQ(asked().last().rawQuery, "type=collections&search=fr&page=1");
    EXPECT_EQ(destinationPickerTestTitles(picker),
              (QStringList{u"Fresh produce"_s, u"Frozen foods"_s}));
    EXPECT_FALSE(picker.moreButton()->isVisibleTo(&picker));

    // Enter asks at once.
    QTest::keyClicks(picker.searchBox(), u"esh"_s);
    QTest::keyClick(picker.searchBox(), Qt::Key_Return);
    // Enter searches; it presses none of the dialog's buttons.
    EXPECT_TRUE(picker.isVisible());
    settle(picker);
    EXPECT_EQ(asked().size(), before + 2);
    EXPECT_EQ(destinationPickerTestTitles(picker), QStringList{u"Fresh produce"_s});
    clock.advance(1s);
    drainEvents();
    EXPECT_EQ(asked().size(), before + 2);

    QListWidget *rows = picker.rows();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualItemRect(rows->item(0)).center());
    ASSERT_TRUE(picker.picked());
    EXPECT_EQ(picker.picked()->at("url"), "/collections/fresh-produce");
    EXPECT_EQ(picker.picked()->at("id"), "1");
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

TEST_F(DestinationPickerTest, CommonDestinationsFilterWithoutAskingAndEmptyResultsSaySo)
{
    DestinationPicker picker(loader(), false, clock);
    picker.show();
    QTest::keyClicks(picker.searchBox(), u"car"_s);
    clock.advance(300ms);
    EXPECT_EQ(destinationPickerTestTitles(picker), QStringList{u"Cart"_s});
    QTest::keyClicks(picker.searchBox(), u"x"_s);
    clock.advance(300ms);
    EXPECT_EQ(picker.rows()->count(), 0);
    EXPECT_TRUE(picker.emptyLine()->isVisibleTo(&picker));
    EXPECT_EQ(picker.emptyLine()->text(), u"No results. Try a search or another type."_s);
    EXPECT_TRUE(asked().isEmpty());

    destinationPickerTestChoose(picker.typeBox(), u"pages"_s);
    settle(picker);
    EXPECT_EQ(asked().last().rawQuery, "type=pages&search=carx&page=1");
    EXPECT_TRUE(picker.emptyLine()->isVisibleTo(&picker));
}

TEST_F(DestinationPickerTest, ACollectionsOnlyPickerLoadsAtOnceAndAFailureOffersRetry)
{
    bool fail = true;
    MenuDestinationLoader flaky = [&](QString type, QString search, int page) -> QCoro::Task<Json> {
        if (fail)
            throw std::logic_error("Bad state: Destination access was not approved.");
        auto loading = editor->loadMenuDestinations(type, search, page);
        co_return co_await std::move(loading);
    };
    DestinationPicker picker(flaky, true, clock);
    picker.show();
    EXPECT_EQ(picker.typeBox()->count(), 1);
    EXPECT_EQ(picker.typeBox()->currentText(), u"Collections"_s);
    settle(picker);
    EXPECT_TRUE(picker.errorLine()->isVisibleTo(&picker));
    EXPECT_EQ(picker.errorLine()->text(),
              u"Could not load destinations. Bad state: Destination access was not approved."_s);
    EXPECT_TRUE(picker.retryButton()->isVisibleTo(&picker));
    EXPECT_FALSE(picker.emptyLine()->isVisibleTo(&picker));

    fail = false;
    picker.retryButton()->click();
    settle(picker);
    EXPECT_FALSE(picker.errorLine()->isVisibleTo(&picker));
    EXPECT_EQ(picker.rows()->count(), 10);
    EXPECT_EQ(asked().last().rawQuery, "type=collections&search=&page=1");
    EXPECT_FALSE(saveSnapshot(&picker, u"destination_picker_collections"_s).isEmpty());

    // An answer's own message is shown as it is.
    MenuDestinationLoader unknown = [this](QString, QString search, int page) {
        return editor->loadMenuDestinations(u"brands"_s, search, page);
    };
    DestinationPicker full(unknown, false, clock);
    destinationPickerTestChoose(full.typeBox(), u"collections"_s);
    settle(full);
    EXPECT_EQ(full.errorLine()->text(), u"Unknown type."_s);
    EXPECT_FALSE(full.moreButton()->isVisibleTo(&full));
}
