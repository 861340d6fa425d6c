// The notifications section offscreen against the demo backend (Kelvra Demo Mart): the three
// groups, the channel and gateway cards, the type switches and the Save button's reading, the
// order confirmation's HTML editor with its kept order table, a stored body the rich-text view
// cannot keep opening as source, and reset, preview and test send approved by the manager's PIN.

#include "features/admin_settings/ui/admin_settings_panel.h"

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/state/notification_template_blocks.h"
#include "features/admin_settings/ui/html_template_editor.h"
#include "features/admin_settings/ui/notification_settings_panel.h"
#include "features/admin_settings/ui/notification_template_actions.h"
#include "features/auth/ui/step_up_dialog.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/rich_text/rich_text_editor.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class NotificationSettingsPanelTest : public SessionRestoreFixture {
protected:
    NotificationSettingsPanelTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {}));
        applyTheme(*qApp, AppTheme::light());
    }
    void TearDown() override
    {
        panel.reset();
        SessionRestoreFixture::TearDown();
    }
    NotificationSettingsPanel &open()
    {
        panel =
            std::make_unique<AdminSettingsPanel>(container, AdminSettingsSection::notifications);
        panel->resize(1100, 1400);
        panel->show();
        EXPECT_TRUE(waitUntil([this] { return !panel->controller().state().loading; }));
        drainEvents();
        NotificationSettingsPanel *view = panel->notificationPanel();
        EXPECT_NE(view, nullptr);
        return *view;
    }
    QPushButton *button(const QString &text) const
    {
        for (QPushButton *found : panel->findChildren<QPushButton *>()) {
            if (found->text() == text && found->isVisible())
                return found;
        }
        return nullptr;
    }
    QPushButton *saveButton() const
    {
        for (QPushButton *found : panel->findChildren<QPushButton *>()) {
            if (found->text() == u"Save"_s || found->text() == u"Save changes"_s)
                return found;
        }
        return nullptr;
    }
    QWidget *cardOf(const QString &title) const
    {
        for (QToolButton *open : panel->findChildren<QToolButton *>(u"notificationCardOpen"_s)) {
            if (open->text().startsWith(title + u"\n"_s) && open->isVisible())
                return open->parentWidget();
        }
        return nullptr;
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] {
            return !panel->controller().state().loading && !panel->controller().state().busy;
        }));
        drainEvents();
    }
    template<typename D> D *topDialog() const
    {
        D *found = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<D *>(top); dialog && dialog->isVisible())
                    found = dialog;
            }
            return found != nullptr;
        }));
        return found;
    }
    template<typename D> int shownDialogs() const
    {
        int shown = 0;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<D *>(top); dialog && dialog->isVisible())
                ++shown;
        }
        return shown;
    }
    void approveByPin()
    {
        StepUpDialog *approval = topDialog<StepUpDialog>();
        ASSERT_NE(approval, nullptr);
        EXPECT_EQ(approval->windowTitle(), u"Notification Settings confirmation"_s);
        QTest::mouseClick(approval->managerModeButton(), Qt::LeftButton);
        approval->pinField()->setText(QString::fromLatin1(demo::kRetailManagerPin));
        QTest::mouseClick(approval->authoriseButton(), Qt::LeftButton);
    }
    QToolButton *toolButton(const QString &tip) const
    {
        for (QToolButton *found : panel->findChildren<QToolButton *>()) {
            if ((found->toolTip() == tip || found->text() == tip) && found->isVisible())
                return found;
        }
        return nullptr;
    }
    Json templates() const { return fieldOf(panel->controller().state().sectionData, "templates"); }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanel> panel;
};

} // namespace

TEST_F(NotificationSettingsPanelTest, GroupsSwitchesAndTheSaveButtonReading)
{
    NotificationSettingsPanel &view = open();
    const QStringList texts = shownTexts(panel.get());
    for (const char *group : {"Customer Notifications", "Store Alerts", "Delivery Settings"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(group))) << group;
    ASSERT_NE(saveButton(), nullptr);
    EXPECT_EQ(saveButton()->text(), u"Save"_s);
    EXPECT_FALSE(saveButton()->isEnabled());
    EXPECT_FALSE(saveSnapshot(panel.get(), u"admin_settings_notifications_customers"_s).isEmpty());

    // The stored states show as stored; the rest by the default rule.
    QWidget *shipped = cardOf(u"Order shipped"_s);
    ASSERT_NE(shipped, nullptr);
    EXPECT_TRUE(shipped->findChild<QCheckBox *>(u"mailSwitch"_s)->isChecked());
    EXPECT_FALSE(shipped->findChild<QCheckBox *>(u"smsSwitch"_s)->isChecked());
    QWidget *welcome = cardOf(u"Customer welcome"_s);
    ASSERT_NE(welcome, nullptr);
    EXPECT_FALSE(welcome->findChild<QCheckBox *>(u"mailSwitch"_s)->isChecked());

    welcome->findChild<QCheckBox *>(u"mailSwitch"_s)->click();
    drainEvents();
    EXPECT_EQ(saveButton()->text(), u"Save changes"_s);
    EXPECT_TRUE(saveButton()->isEnabled());
    const Json body = panel->controller().savePayload();
    QStringList keys;
    for (const auto &[key, ignored] : body.items())
        keys << QString::fromStdString(key);
    EXPECT_EQ(keys,
              (QStringList{u"channels"_s, u"sms_config"_s, u"notifications"_s, u"templates"_s}));
    EXPECT_EQ(fieldOf(fieldOf(fieldOf(fieldOf(body, "notifications"), "customer_welcome"), "mail"),
                      "enabled"),
              true);

    // Store types under their own group; the last group holds the channel cards.
    button(u"Store Alerts"_s)->click();
    drainEvents();
    EXPECT_EQ(view.group(), 1);
    EXPECT_NE(cardOf(u"Low stock"_s), nullptr);
    EXPECT_EQ(cardOf(u"Order shipped"_s), nullptr);
}

TEST_F(NotificationSettingsPanelTest, DeliverySettingsWriteBothSmsKeysAndHideTheKey)
{
    open();
    button(u"Delivery Settings"_s)->click();
    drainEvents();
    EXPECT_FALSE(saveSnapshot(panel.get(), u"admin_settings_notifications_delivery"_s).isEmpty());
    const QStringList texts = shownTexts(panel.get());
    EXPECT_TRUE(texts.contains(u"Message Owl"_s));
    QLineEdit *key = nullptr;
    for (QLineEdit *field : panel->findChildren<QLineEdit *>()) {
        if (field->text() == u"owl••••7c2e"_s)
            key = field;
    }
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);

    QCheckBox *master = nullptr;
    for (QCheckBox *toggle : panel->findChildren<QCheckBox *>()) {
        if (toggle->parentWidget() &&
            shownTexts(toggle->parentWidget()).contains(u"Enable SMS Notifications"_s))
            master = toggle;
    }
    ASSERT_NE(master, nullptr);
    ASSERT_TRUE(master->isChecked());
    master->click();
    drainEvents();
    const Json &data = panel->controller().state().sectionData;
    EXPECT_EQ(fieldOf(fieldOf(fieldOf(data, "channels"), "sms"), "enabled"), false);
    EXPECT_EQ(fieldOf(fieldOf(data, "sms_config"), "enabled"), false);
    EXPECT_FALSE(shownTexts(panel.get()).contains(u"Message Owl"_s));
}

TEST_F(NotificationSettingsPanelTest, OrderConfirmationKeepsItsOrderTableThroughAnEdit)
{
    NotificationSettingsPanel &view = open();
    const std::string stored =
        fieldOf(fieldOf(panel->controller().state().sectionData, "templates").at(0), "body")
            .get<std::string>();
    view.selectType(u"order_confirmation"_s);
    drainEvents();
    HtmlTemplateEditor *editor = view.htmlEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->model().sourceMode());
    ASSERT_EQ(editor->model().blocks().entries().size(), 1);
    EXPECT_EQ(editor->model().blocks().entries().at(0).label, u"[Order items 1]"_s);
    EXPECT_FALSE(
        saveSnapshot(panel.get(), u"notification_template_order_confirmation"_s).isEmpty());
    EXPECT_FALSE(saveSnapshot(editor, u"html_template_editor_blocks"_s).isEmpty());
    EXPECT_FALSE(editor->insertEntries().contains(u"Repeat order items"_s));
    EXPECT_EQ(saveButton()->text(), u"Save"_s);
    EXPECT_EQ(editor->richText()->toolNames(),
              (QStringList{u"undo"_s, u"redo"_s, u"bold"_s, u"italic"_s, u"underline"_s, u"clear"_s,
                           u"numbers"_s, u"bullets"_s, u"link"_s}));
    EXPECT_EQ(editor->richText()->editor()->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(editor->richText()->editor()->palette().color(QPalette::Highlight),
              appliedTheme().colors().primary);

    QTextCursor cursor = editor->richText()->editor()->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor->richText()->editor()->setTextCursor(cursor);
    QTest::keyClicks(editor->richText()->editor(), u" Thanks!"_s);
    drainEvents();
    const std::string body =
        fieldOf(fieldOf(panel->controller().state().sectionData, "templates").at(0), "body")
            .get<std::string>();
    EXPECT_NE(body, stored);
    EXPECT_NE(body.find(notificationOrderTableSnippet().toStdString()), std::string::npos) << body;
    EXPECT_EQ(fieldOf(panel->controller().state().sectionData, "templates").size(), 2u);
    EXPECT_EQ(saveButton()->text(), u"Save changes"_s);

    editor->sourceToggle()->click();
    drainEvents();
    EXPECT_TRUE(editor->insertEntries().contains(u"Repeat order items"_s));
}

TEST_F(NotificationSettingsPanelTest, BodyTheRichTextViewCannotKeepOpensAsSourceAndStaysUntouched)
{
    NotificationSettingsPanel &view = open();
    Json values = panel->controller().state().sectionData;
    const std::string body = "<style>.x { color: red }</style>\n<p class=\"x\">Hi</p>\n"
                             "<img src=\"file:///etc/passwd\">";
    values["templates"][0]["body"] = body;
    panel->controller().replaceSection(values);
    drainEvents();
    view.selectType(u"order_confirmation"_s);
    drainEvents();
    HtmlTemplateEditor *editor = view.htmlEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->model().sourceMode());
    EXPECT_TRUE(editor->notice()->isVisible());
    EXPECT_EQ(editor->notice()->text(),
              u"This template uses HTML the rich-text view cannot keep; edit it as source."_s);
    EXPECT_EQ(editor->sourceField()->toPlainText().toStdString(), body);
    EXPECT_FALSE(saveSnapshot(editor, u"html_template_editor_kept_source"_s).isEmpty());
    // No image was read for the hidden rich-text view.
    editor->model().document().documentLayout()->documentSize();
    EXPECT_FALSE(editor->model()
                     .document()
                     .resource(QTextDocument::ImageResource, QUrl(u"file:///etc/passwd"_s))
                     .isValid());
    EXPECT_EQ(fieldOf(fieldOf(panel->controller().state().sectionData, "templates").at(0), "body"),
              body);
}

TEST_F(NotificationSettingsPanelTest, PreviewAndTestDialogs)
{
    const Json preview{
        {"subject", "Hi"},
        {"body", "<table><tr><th>Item</th></tr></table><img src=\"file:///etc/passwd\">"},
        {"format", "HTML"}};
    NotificationPreviewDialog dialog(preview);
    EXPECT_EQ(dialog.windowTitle(), u"Template Preview"_s);
    EXPECT_EQ(dialog.format(), u"html"_s);
    ASSERT_NE(dialog.body(), nullptr);
    dialog.body()->document()->documentLayout()->documentSize();
    EXPECT_FALSE(dialog.body()
                     ->document()
                     ->resource(QTextDocument::ImageResource, QUrl(u"file:///etc/passwd"_s))
                     .isValid());

    const QList<Json> none;
    NotificationTestDialog empty(none, false);
    EXPECT_EQ(empty.windowTitle(), u"Send Test Notification"_s);
    EXPECT_FALSE(empty.sendButton()->isEnabled());
    EXPECT_EQ(empty.channelBox()->count(), 1);

    NotificationTestDialog test({Json{{"type", "low_stock"}, {"label", "Low stock"}}}, true);
    EXPECT_EQ(test.channelBox()->count(), 2);
    test.channelBox()->setCurrentIndex(1);
    test.sendButton()->click();
    ASSERT_TRUE(test.result());
    EXPECT_EQ(test.result()->dump(), R"({"type":"low_stock","channel":"sms"})");
}

TEST_F(NotificationSettingsPanelTest, TypeCardsPutTheSwitchesBelowTheTitleWhenNarrow)
{
    open();
    auto *card = qobject_cast<NotificationTypeCard *>(cardOf(u"Order shipped"_s));
    ASSERT_NE(card, nullptr);
    const auto centreY = [card](const QWidget *widget) {
        return widget->mapTo(card, widget->rect().center()).y();
    };
    QWidget *title = card->findChild<QToolButton *>(u"notificationCardOpen"_s);
    QWidget *mail = card->findChild<QCheckBox *>(u"mailSwitch"_s);
    ASSERT_GE(card->width(), 600);
    EXPECT_FALSE(card->narrow());
    EXPECT_NEAR(centreY(mail), centreY(card->chevron()), 2);
    EXPECT_GT(mail->x(), title->x());

    panel->resize(540, 1400);
    drainEvents();
    ASSERT_LT(card->width(), 600);
    EXPECT_TRUE(card->narrow());
    EXPECT_GE(mail->mapTo(card, QPoint(0, 0)).y(),
              title->mapTo(card, QPoint(0, title->height())).y());
    EXPECT_NEAR(centreY(card->chevron()), centreY(title), 2);
    EXPECT_GT(card->chevron()->x(), title->x());
    EXPECT_FALSE(saveSnapshot(panel.get(), u"admin_settings_notifications_narrow"_s).isEmpty());

    panel->resize(1100, 1400);
    drainEvents();
    EXPECT_FALSE(card->narrow());
    EXPECT_NEAR(centreY(mail), centreY(card->chevron()), 2);
}

TEST_F(NotificationSettingsPanelTest, CancellingTheFormatChangePutsBackTheDropDownAlone)
{
    NotificationSettingsPanel &view = open();
    const Json before = templates();
    view.selectType(u"order_confirmation"_s);
    drainEvents();
    HtmlTemplateEditor *editor = view.htmlEditor();
    QComboBox *choice = view.formatChoice();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->currentData().toString(), u"html"_s);
    const int generation = view.formatGeneration();

    choice->setCurrentIndex(choice->findData(u"text"_s));
    Q_EMIT choice->activated(choice->currentIndex());
    ConfirmDialog *question = topDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(shownTexts(question).contains(u"Change email format?"_s));
    QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
    drainEvents();
    // Body and format as they were, the drop-down back on HTML, the editor itself untouched.
    EXPECT_EQ(templates(), before);
    EXPECT_EQ(choice->currentData().toString(), u"html"_s);
    EXPECT_EQ(view.formatGeneration(), generation + 1);
    EXPECT_EQ(view.htmlEditor(), editor);
    EXPECT_EQ(view.formatChoice(), choice);
    EXPECT_EQ(saveButton()->text(), u"Save"_s);

    Q_EMIT choice->activated(choice->findData(u"text"_s));
    question = topDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    drainEvents();
    const Json converted = templates().at(0);
    EXPECT_EQ(fieldOf(converted, "format"), Json("text"));
    EXPECT_EQ(fieldOf(fieldOf(converted, "metadata"), "format"), Json("text"));
    EXPECT_EQ(view.htmlEditor(), nullptr);
    ASSERT_NE(view.formatChoice(), nullptr);
    EXPECT_EQ(view.formatChoice()->currentData().toString(), u"text"_s);
}

TEST_F(NotificationSettingsPanelTest, ResetIsApprovedByPinAndPutsTheServersTemplateLast)
{
    NotificationSettingsPanel &view = open();
    const std::size_t count = templates().size();
    view.selectType(u"order_confirmation"_s);
    drainEvents();
    toolButton(u"Advanced"_s)->click();
    ASSERT_NE(button(u"Reset to default"_s), nullptr);
    button(u"Reset to default"_s)->click();
    ConfirmDialog *question = topDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(shownTexts(question).contains(u"Reset to default?"_s));
    EXPECT_TRUE(shownTexts(question).contains(
        u"Replace Order confirmation with the default message? This cannot be undone."_s));
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    approveByPin();
    ASSERT_TRUE(waitUntil([this] {
        return retail.count("DELETE", u"/api/v1/settings/notifications/templates/:templateId"_s) ==
               1;
    }));
    settle();
    EXPECT_EQ(retail.requests("DELETE", u"/api/v1/settings/notifications/templates/:templateId"_s)
                  .front()
                  .path,
              u"/api/v1/settings/notifications/templates/101"_s);
    EXPECT_EQ(shownSnack(panel.get()), u"Default template restored"_s);
    const Json now = templates();
    ASSERT_EQ(now.size(), count);
    for (const Json &entry : now)
        EXPECT_NE(fieldOf(entry, "id"), Json(101));
    const Json &restored = now.back();
    EXPECT_EQ(fieldOf(restored, "notification_type"), Json("order_confirmation"));
    EXPECT_EQ(fieldOf(restored, "channel"), Json("mail"));
    EXPECT_EQ(fieldOf(restored, "locale"), Json("default"));
    EXPECT_EQ(fieldOf(restored, "enabled"), false);
    EXPECT_EQ(saveButton()->text(), u"Save changes"_s);
    EXPECT_TRUE(saveButton()->isEnabled());
}

TEST_F(NotificationSettingsPanelTest, PreviewIsApprovedOnceAndTheTestSendReusesTheApproval)
{
    NotificationSettingsPanel &view = open();
    view.selectType(u"order_confirmation"_s);
    drainEvents();
    ASSERT_NE(toolButton(u"Preview template"_s), nullptr);
    toolButton(u"Preview template"_s)->click();
    approveByPin();
    const QString previewPath = u"/api/v1/settings/notifications/templates/preview"_s;
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", previewPath) == 1; }));
    const Json sent = retail.requests("POST", previewPath).front().json();
    QStringList keys;
    for (const auto &[key, ignored] : sent.items())
        keys << QString::fromStdString(key);
    EXPECT_EQ(keys, (QStringList{u"channel"_s, u"format"_s, u"subject"_s, u"body"_s}));
    EXPECT_EQ(fieldOf(sent, "channel"), Json("mail"));
    EXPECT_EQ(fieldOf(sent, "format"), Json("html"));
    EXPECT_EQ(fieldOf(sent, "subject"), Json("Your order at {{ store.name }}"));

    auto *shown = topDialog<NotificationPreviewDialog>();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->body(), nullptr);
    const QString rendered = shown->body()->document()->toPlainText();
    EXPECT_TRUE(rendered.contains(u"Coconut Oil 500 ml"_s)) << rendered.toStdString();
    EXPECT_TRUE(rendered.contains(u"Basmati Rice 5 kg"_s)) << rendered.toStdString();
    EXPECT_TRUE(shownTexts(shown).contains(u"Your order at Kelvra Demo Mart"_s));
    EXPECT_TRUE(panel->controller().state().busy) << "the action runs while the preview shows";
    QPushButton *close = nullptr;
    for (QPushButton *found : shown->findChildren<QPushButton *>()) {
        if (found->text() == u"Close"_s)
            close = found;
    }
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    settle();
    EXPECT_EQ(shownSnack(panel.get()), u"Template preview rendered"_s);

    ASSERT_NE(button(u"Send Test"_s), nullptr);
    button(u"Send Test"_s)->click();
    auto *test = topDialog<NotificationTestDialog>();
    ASSERT_NE(test, nullptr);
    QStringList offered;
    for (int i = 0; i < test->typeBox()->count(); ++i)
        offered << test->typeBox()->itemText(i);
    EXPECT_TRUE(offered.contains(u"Low stock"_s)) << offered.join(u", "_s).toStdString();
    EXPECT_FALSE(offered.contains(u"Order shipped"_s)) << "customer types are not offered";
    ASSERT_EQ(test->channelBox()->count(), 2);
    test->typeBox()->setCurrentIndex(offered.indexOf(u"Low stock"_s));
    test->channelBox()->setCurrentIndex(1);
    QTest::mouseClick(test->sendButton(), Qt::LeftButton);
    const QString testPath = u"/api/v1/settings/notifications/test"_s;
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", testPath) == 1; }));
    settle();
    EXPECT_EQ(shownDialogs<StepUpDialog>(), 0) << "the approval of the preview is reused";
    EXPECT_EQ(retail.requests("POST", testPath).front().json().dump(),
              R"({"type":"low_stock","channel":"sms"})");
    EXPECT_EQ(shownSnack(panel.get()), u"Test notification sent"_s);
}
