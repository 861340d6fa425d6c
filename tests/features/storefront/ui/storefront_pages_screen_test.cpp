// The storefront pages and the page editor offscreen against the demo backend (Kelvra Demo
// Mart): the cards, a create refused for its slug and then made, a body the editor cannot show,
// and a delete asked first.

#include "features/storefront/ui/storefront_pages_screen.h"

#include "features/auth/ui/step_up_dialog.h"
#include "features/storefront/state/storefront_page_form.h"
#include "features/storefront/state/storefront_pages_controller.h"
#include "features/storefront/ui/storefront_page_editor.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/rich_text/rich_text_editor.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class StorefrontPagesScreenTest : public SessionRestoreFixture {
protected:
    StorefrontPagesScreenTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        // The owner holds the pages' permission: no approval is asked.
        session = overrideAuth(container,
                               staffSession(u"11"_s, u"501"_s, {u"settings:write:elevated"_s}));
        applyTheme(*qApp, AppTheme::light());
    }
    void TearDown() override
    {
        screen.reset();
        SessionRestoreFixture::TearDown();
    }
    StorefrontPagesScreen &open()
    {
        screen = std::make_unique<StorefrontPagesScreen>(container, [this] { ++closed; });
        screen->resize(1100, 800);
        screen->show();
        settle();
        return *screen;
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] {
            const StorefrontPagesState &state = screen->controller().state();
            return !state.loading && !state.busy;
        }));
        drainEvents();
    }
    QStringList texts(const QString &name) const
    {
        QStringList out;
        for (QLabel *label : screen->findChildren<QLabel *>(name))
            out << label->text();
        return out;
    }
    StorefrontPageEditor *editCard(const QString &pageId)
    {
        for (QFrame *card : screen->findChildren<QFrame *>(u"pageCard"_s)) {
            if (card->property("pageId").toString() == pageId)
                QTest::mouseClick(card->findChild<QPushButton *>(u"pageCardEdit"_s),
                                  Qt::LeftButton);
        }
        drainEvents();
        return screen->openEditor();
    }
    void typeInto(StorefrontPageEditor *editor, const QString &name, const QString &text)
    {
        auto *field = editor->findChild<QLineEdit *>(name);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    void save(StorefrontPageEditor *editor)
    {
        QTest::mouseClick(editor->findChild<QPushButton *>(u"pageEditorSave"_s), Qt::LeftButton);
        waitUntil([this] { return screen->controller().tasks().isIdle(); });
        settle();
    }
    bool snackShows(const QString &text) const
    {
        for (SnackBar *bar : screen->window()->findChildren<SnackBar *>()) {
            if (bar->isVisible() && bar->text() == text)
                return true;
        }
        return false;
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<StorefrontPagesScreen> screen;
    int closed = 0;
};

} // namespace

TEST_F(StorefrontPagesScreenTest, TheDemoPagesShowAsCardsAndAScheduledPageReadsDraft)
{
    open();
    EXPECT_EQ(texts(u"pageCardTitle"_s),
              (QStringList{u"About Us"_s, u"Contact"_s, u"Terms & Conditions"_s,
                           u"Shipping and Returns"_s, u"Holiday Sale"_s}));
    EXPECT_EQ(texts(u"pageStatus"_s), (QStringList{u"Published"_s, u"Published"_s, u"Published"_s,
                                                   u"Draft"_s, u"Draft"_s}));
    EXPECT_EQ(texts(u"pageCardAddress"_s).first(), u"/pages/about-us"_s);
    EXPECT_EQ(texts(u"pageCardDescription"_s)[2], u"No search description added."_s);
    EXPECT_FALSE(saveSnapshot(screen.get(), u"storefront_pages"_s).isEmpty());

    QTest::mouseClick(screen->findChild<QToolButton *>(u"storefrontPagesClose"_s), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
}

TEST_F(StorefrontPagesScreenTest, ATakenSlugKeepsTheEditorOpenWithTheTypedPageUntilACreateSucceeds)
{
    open();
    QTest::mouseClick(screen->findChild<QPushButton *>(u"storefrontPagesAdd"_s), Qt::LeftButton);
    StorefrontPageEditor *editor = screen->openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->findChild<QLabel *>(u"pageEditorTitle"_s)->text(), u"Create page"_s);
    auto *saveButton = editor->findChild<QPushButton *>(u"pageEditorSave"_s);
    EXPECT_FALSE(saveButton->isEnabled());
    typeInto(editor, u"pageEditorTitleField"_s, u"Terms & Conditions"_s);
    EXPECT_EQ(editor->findChild<QLineEdit *>(u"pageEditorSlug"_s)->text(), u"terms-conditions"_s);
    EXPECT_TRUE(saveButton->isEnabled());
    QTextEdit *content = editor->findChild<RichTextEditor *>()->editor();
    content->setFocus();
    QTest::keyClicks(content, u"returns within 14 days."_s);
    EXPECT_FALSE(saveSnapshot(editor, u"page_editor_new"_s).isEmpty());

    save(editor);
    ASSERT_EQ(screen->openEditor(), editor);
    EXPECT_TRUE(editor->isVisible());
    auto *error = editor->findChild<QLabel *>(u"pageEditorError"_s);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), u"Slug taken"_s);
    EXPECT_EQ(editor->findChild<QLineEdit *>(u"pageEditorTitleField"_s)->text(),
              u"Terms & Conditions"_s);
    EXPECT_EQ(content->toPlainText(), u"Returns within 14 days."_s);
    EXPECT_EQ(screen->findChildren<QFrame *>(u"pageCard"_s).size(), 5);
    EXPECT_FALSE(saveSnapshot(editor, u"page_editor_refused"_s).isEmpty());

    typeInto(editor, u"pageEditorSlug"_s, u"terms-2027"_s);
    auto *status = editor->findChild<QComboBox *>(u"pageEditorStatus"_s);
    status->setCurrentIndex(status->findData(u"published"_s));
    Q_EMIT status->activated(status->currentIndex());
    save(editor);
    EXPECT_EQ(screen->openEditor(), nullptr);
    EXPECT_TRUE(snackShows(u"Page created"_s));
    EXPECT_EQ(screen->findChildren<QFrame *>(u"pageCard"_s).size(), 6);

    const QList<RecordedRequest> sent = retail.requests("POST", u"/api/v1/pages"_s);
    ASSERT_EQ(sent.size(), 2);
    const Json created = sent[1].json();
    QStringList keys;
    for (const auto &[key, value] : created.items())
        keys << QString::fromStdString(key);
    EXPECT_EQ(keys,
              (QStringList{u"title"_s, u"slug"_s, u"body_html"_s, u"author"_s, u"template"_s,
                           u"status"_s, u"published_at"_s, u"show_in_menu"_s, u"menu_location"_s,
                           u"menu_position"_s, u"seo_title"_s, u"seo_description"_s}));
    EXPECT_EQ(created.at("body_html"), "<p>Returns within 14 days.</p>");
    EXPECT_EQ(created.at("slug"), "terms-2027");
    // Published now, in the clock's own offset from UTC.
    const QString stamped = json::toQString(created.at("published_at"));
    EXPECT_TRUE(QRegularExpression(u"^2026-12-15T09:00:00\\.000[+-]\\d\\d:\\d\\d$"_s)
                    .match(stamped)
                    .hasMatch())
        << stamped.toStdString();
    // The refused body and the changed one are two writes, each under its own key.
    EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
    EXPECT_NE(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"));
}

TEST_F(StorefrontPagesScreenTest, AnEmbeddedMapOpensWithANoticeAndIsSavedByteIdentical)
{
    open();
    const QString stored =
        json::toQString(screen->controller().state().pages[1].at("body_html")); // the contact page
    ASSERT_TRUE(stored.contains(u"<iframe"_s));
    StorefrontPageEditor *editor = editCard(u"102"_s);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->findChild<QLabel *>(u"pageEditorTitle"_s)->text(), u"Edit page"_s);
    QLabel *notice = editor->findChild<QLabel *>(u"pageEditorBodyNotice"_s);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(editor->findChild<RichTextEditor *>()->editor()->toPlainText().contains(
        u"Find us on Majeedhee Magu."_s));
    EXPECT_FALSE(saveSnapshot(editor, u"page_editor_kept_body"_s).isEmpty());
    // The slug of a stored page stays while the title changes.
    typeInto(editor, u"pageEditorTitleField"_s, u"Contact us"_s);
    EXPECT_EQ(editor->findChild<QLineEdit *>(u"pageEditorSlug"_s)->text(), u"contact"_s);

    save(editor);
    EXPECT_EQ(screen->openEditor(), nullptr);
    EXPECT_TRUE(snackShows(u"Page saved"_s));
    const QList<RecordedRequest> sent = retail.requests("PUT", u"/api/v1/pages/102"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(json::toQString(sent.front().json().at("body_html")), stored);
    EXPECT_EQ(sent.front().json().at("title"), "Contact us");
    EXPECT_EQ(texts(u"pageCardTitle"_s)[1], u"Contact us"_s);

    // A readable page has no notice, and closing it sends nothing.
    StorefrontPageEditor *readable = editCard(u"101"_s);
    ASSERT_NE(readable, nullptr);
    EXPECT_EQ(readable->findChild<QLabel *>(u"pageEditorBodyNotice"_s), nullptr);
    readable->reject();
    drainEvents();
    EXPECT_EQ(retail.count("PUT", u"/api/v1/pages/101"_s), 0);
}

TEST_F(StorefrontPagesScreenTest, DeletingAsksFirstAndNamesThePage)
{
    open();
    const auto ask = [this](int index) -> ConfirmDialog * {
        QTest::mouseClick(screen->findChildren<QToolButton *>(u"pageCardDelete"_s)[index],
                          Qt::LeftButton);
        ConfirmDialog *dialog = nullptr;
        waitUntil([&] {
            dialog = screen->window()->findChild<ConfirmDialog *>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    };
    ConfirmDialog *asked = ask(0);
    ASSERT_NE(asked, nullptr);
    QStringList shown;
    for (QLabel *label : asked->findChildren<QLabel *>())
        shown << label->text();
    EXPECT_TRUE(shown.contains(u"Delete page?"_s)) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(u"Delete About Us from the storefront?"_s));
    QTest::mouseClick(asked->cancelButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(retail.count("DELETE", u"/api/v1/pages/101"_s), 0);

    asked = ask(0);
    ASSERT_NE(asked, nullptr);
    QTest::mouseClick(asked->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return retail.count("DELETE", u"/api/v1/pages/101"_s) == 1; }));
    settle();
    EXPECT_EQ(screen->findChildren<QFrame *>(u"pageCard"_s).size(), 4);
    EXPECT_TRUE(snackShows(u"Page deleted"_s));
}

TEST_F(StorefrontPagesScreenTest, TheDemoManagerApprovesACreateByPinOverTheEditor)
{
    // The manager (PIN 1111) without "settings:write".
    store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
    session->set(staffSession(u"11"_s, u"501"_s, {}));
    open();
    QTest::mouseClick(screen->findChild<QPushButton *>(u"storefrontPagesAdd"_s), Qt::LeftButton);
    StorefrontPageEditor *editor = screen->openEditor();
    ASSERT_NE(editor, nullptr);
    typeInto(editor, u"pageEditorTitleField"_s, u"Gift Wrapping"_s);
    QTest::mouseClick(editor->findChild<QPushButton *>(u"pageEditorSave"_s), Qt::LeftButton);

    StepUpDialog *approval = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<StepUpDialog *>(top); dialog && dialog->isVisible())
                approval = dialog;
        }
        return approval != nullptr;
    }));
    EXPECT_EQ(approval->parentWidget(), editor);
    QStringList shown;
    for (QLabel *label : approval->findChildren<QLabel *>())
        shown << label->text();
    EXPECT_TRUE(shown.contains(u"Page management confirmation"_s))
        << shown.join(u'|').toStdString();
    QTest::mouseClick(approval->managerModeButton(), Qt::LeftButton);
    approval->pinField()->setText(QString::fromLatin1(demo::kRetailManagerPin));
    QTest::mouseClick(approval->authoriseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return screen->openEditor() == nullptr; }));
    settle();
    const QList<RecordedRequest> sent = retail.requests("POST", u"/api/v1/pages"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.front().json().at("slug"), "gift-wrapping");
    EXPECT_EQ(screen->findChildren<QFrame *>(u"pageCard"_s).size(), 6);
    EXPECT_TRUE(snackShows(u"Page created"_s));
}
