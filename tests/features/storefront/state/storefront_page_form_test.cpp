// The page editor's rules without widgets: the slug from the title, the body kept or written
// by the safe serializer, and the twelve members of a save.

#include "features/storefront/state/storefront_page_form.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QImage>
#include <QtGui/QTextCursor>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

QDateTime pageFormMoment(int offsetSeconds)
{
    return QDateTime(QDate(2026, 12, 15), QTime(9, 0), QTimeZone(offsetSeconds));
}

void pageFormType(StorefrontPageForm &form, const QString &text)
{
    QTextCursor cursor(&form.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

} // namespace

TEST(StorefrontPageSlug, RunsOfOtherCharactersBecomeOneDashAndNoneAtTheEnds)
{
    const std::pair<QString, QString> cases[] = {
        {u"  About Us!  "_s, u"about-us"_s},
        {u"Terms & Conditions"_s, u"terms-conditions"_s},
        {u"Café & Bar"_s, u"caf-bar"_s},
        {u"--Summer   Sale 2026--"_s, u"summer-sale-2026"_s},
        {u"?!&"_s, QString()},
        {QString(), QString()},
    };
    for (const auto &[title, slug] : cases)
        EXPECT_EQ(storefrontPageSlug(title), slug) << title.toStdString();
}

TEST(StorefrontPageForm, TheSlugFollowsTheTitleOfANewPageAndOnlyAnEmptyOneOfAStoredPage)
{
    StorefrontPageForm created(std::nullopt);
    EXPECT_TRUE(created.changeTitle(u"Terms & Conditions"_s));
    EXPECT_EQ(created.slug, u"terms-conditions"_s);
    created.slug = u"legal"_s;
    created.changeTitle(u"Terms of Sale"_s);
    EXPECT_EQ(created.slug, u"terms-of-sale"_s);

    StorefrontPageForm stored(Json{{"id", 4}, {"title", "About"}, {"slug", "about"}});
    EXPECT_FALSE(stored.changeTitle(u"About the shop"_s));
    EXPECT_EQ(stored.slug, u"about"_s);
    stored.slug.clear();
    stored.changeTitle(u"About the shop!"_s);
    EXPECT_EQ(stored.slug, u"about-the-shop"_s);

    for (const QString &blank : {QString(), u"   "_s}) {
        created.changeTitle(blank);
        EXPECT_FALSE(created.canSave());
    }
}

TEST(StorefrontPageForm, ASaveSendsTwelveMembersInOrderAndPublishesNowWithTheLocalOffset)
{
    StorefrontPageForm form(std::nullopt);
    form.changeTitle(u"  Terms & Conditions "_s);
    form.author = u" Aminath "_s;
    form.status = u"published"_s;
    form.showInMenu = true;
    form.menuLocation = u"both"_s;
    form.menuPosition = u" 3 "_s;
    form.seoTitle = u" Terms "_s;
    pageFormType(form, u"Hello"_s);
    const Json body = form.payload(pageFormMoment(5 * 3600), 123);
    EXPECT_EQ(
        body.dump(),
        R"({"title":"Terms & Conditions","slug":"terms-conditions","body_html":"<p>Hello</p>",)"
        R"("author":"Aminath","template":"default","status":"published",)"
        R"("published_at":"2026-12-15T09:00:00.000123+05:00","show_in_menu":true,)"
        R"("menu_location":"both","menu_position":3,"seo_title":"Terms","seo_description":""})");
    // West of Greenwich, and without microseconds.
    EXPECT_EQ(form.payload(pageFormMoment(-(3 * 3600 + 1800))).at("published_at"),
              "2026-12-15T09:00:00.000-03:30");
}

TEST(StorefrontPageForm, PublishingMenuAndOrderFollowTheirRules)
{
    struct Case {
        const char *name;
        Json page;
        std::function<void(StorefrontPageForm &)> edit;
        const char *key;
        Json expected;
    };
    const Json stamped{{"status", "published"}, {"published_at", "2026-11-02T08:30:00Z"}};
    const std::vector<Case> cases = {
        {"a stored moment is kept", stamped, [](StorefrontPageForm &) {}, "published_at",
         "2026-11-02T08:30:00Z"},
        {"a draft has none", stamped, [](StorefrontPageForm &f) { f.status = u"draft"_s; },
         "published_at", nullptr},
        {"a scheduled page has none", Json{{"status", "scheduled"}, {"published_at", "x"}},
         [](StorefrontPageForm &) {}, "published_at", nullptr},
        {"out of the menu there is no location",
         Json{{"show_in_menu", true}, {"menu_location", "footer"}},
         [](StorefrontPageForm &f) { f.showInMenu = false; }, "menu_location", nullptr},
        {"a text that is not true is off", Json{{"show_in_menu", "true"}},
         [](StorefrontPageForm &) {}, "show_in_menu", false},
        {"letters give order 0", Json::object(),
         [](StorefrontPageForm &f) { f.menuPosition = u"3a"_s; }, "menu_position", 0},
        {"nothing gives order 0", Json::object(),
         [](StorefrontPageForm &f) { f.menuPosition.clear(); }, "menu_position", 0},
        {"a stored order is read", Json{{"menu_position", 7}}, [](StorefrontPageForm &) {},
         "menu_position", 7},
        {"another client's status goes back", Json{{"status", "archived"}},
         [](StorefrontPageForm &) {}, "status", "archived"},
        {"another client's template goes back", Json{{"template", "wide-hero"}},
         [](StorefrontPageForm &) {}, "template", "wide-hero"},
    };
    for (const Case &c : cases) {
        StorefrontPageForm form(c.page);
        c.edit(form);
        EXPECT_EQ(form.payload(pageFormMoment(0)).at(c.key), c.expected) << c.name;
    }
    const StorefrontPageForm fresh(std::nullopt);
    EXPECT_EQ(fresh.status, u"draft"_s);
    EXPECT_EQ(fresh.templateName, u"default"_s);
    EXPECT_EQ(fresh.menuLocation, u"main"_s);
    EXPECT_EQ(fresh.menuPosition, u"0"_s);
    EXPECT_EQ(fresh.payload(pageFormMoment(0)).at("body_html"), "");
}

TEST(StorefrontPageForm, AReadableBodyRoundTripsThroughTheSafeSerializer)
{
    const QString stored = u"<p><strong>a</strong> <a href=\"/x\">c</a></p><ul><li>d</li></ul>"_s;
    StorefrontPageForm form(Json{{"id", 1}, {"body_html", stored.toStdString()}});
    EXPECT_FALSE(form.keepsUnreadableBody());
    EXPECT_EQ(form.bodyHtml(), stored);
    // Written afresh once edited: the same text, no DOCTYPE, no style.
    form.document().setModified(true);
    EXPECT_EQ(form.bodyHtml(), stored);
    pageFormType(form, u"e"_s);
    EXPECT_EQ(form.bodyHtml(),
              u"<p><strong>a</strong> <a href=\"/x\">c</a></p><ul><li>de</li></ul>"_s);
}

TEST(StorefrontPageForm, ABodyTheEditorCannotShowGoesBackByteIdenticalUnlessEdited)
{
    const QString unreadable[] = {
        u"<p>Find us</p>\n<iframe src=\"https://maps.example/embed\"></iframe>\n"_s,
        u"<p><img src=\"file:///etc/passwd\">Logo</p>"_s,
        u"<style>p { color: red }</style><p>Red</p>"_s,
        u"<table><tr><td>Size</td></tr></table>"_s,
        u"<p style=\"text-align:center\">Centred</p>"_s,
    };
    for (const QString &stored : unreadable) {
        StorefrontPageForm form(Json{{"id", 1}, {"body_html", stored.toStdString()}});
        EXPECT_TRUE(form.keepsUnreadableBody()) << stored.toStdString();
        EXPECT_EQ(form.payload(pageFormMoment(0)).at("body_html"), stored.toStdString());
        // Editing here is the choice to write what the editor shows.
        pageFormType(form, u"!"_s);
        const QString written = form.bodyHtml();
        EXPECT_TRUE(written.endsWith(u"!</p>"_s)) << written.toStdString();
        for (const QString &gone : {u"<iframe"_s, u"<img"_s, u"<style"_s, u"<table"_s, u"style="_s})
            EXPECT_FALSE(written.contains(gone)) << written.toStdString();
    }
}

TEST(StorefrontPageForm, AStoredImageOfALocalFileIsNeverRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"logo.png"_s);
    QImage image(6, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(path, "PNG"));
    const QUrl local = QUrl::fromLocalFile(path);
    const std::string stored = "<p><img src=\"" + local.toString().toStdString() + "\">Logo</p>";
    StorefrontPageForm form(Json{{"id", 1}, {"body_html", stored}});
    form.document().setBaseUrl(QUrl::fromLocalFile(dir.path() + u'/'));
    form.document().documentLayout()->documentSize();
    EXPECT_FALSE(form.document().resource(QTextDocument::ImageResource, local).isValid());
    EXPECT_FALSE(
        form.document().resource(QTextDocument::ImageResource, QUrl(u"logo.png"_s)).isValid());
    EXPECT_TRUE(form.keepsUnreadableBody());
}

TEST(StorefrontPageForm, ACreateKeepsItsKeyUntilARefusedBodyChanges)
{
    StorefrontPageForm form(std::nullopt);
    form.changeTitle(u"Terms"_s);
    form.status = u"published"_s;
    const Json first = form.payload(pageFormMoment(0));
    const QString key = form.createKey(first);
    EXPECT_FALSE(key.isEmpty());
    // Pressed again later (a time-out): the moment differs, the write is the same.
    EXPECT_EQ(form.createKey(form.payload(pageFormMoment(3600))), key);
    form.createRefused(first);
    EXPECT_EQ(form.createKey(first), key);
    form.createRefused(first);
    form.slug = u"terms-of-sale"_s;
    EXPECT_NE(form.createKey(form.payload(pageFormMoment(0))), key);
}
