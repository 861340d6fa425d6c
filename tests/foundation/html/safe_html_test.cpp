#include "foundation/html/html_markup.h"
#include "foundation/html/safe_html_document.h"
#include "foundation/html/safe_html_export.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>

#include <gtest/gtest.h>

namespace kelvra {
namespace {

QString pngDataUrl()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

TEST(SafeHtmlDocumentTest, ReadsNoFileAndNoRemoteImageButDrawsDataImages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("secret.png"));
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(path, "PNG"));
    const QUrl local = QUrl::fromLocalFile(path);
    const QUrl unc(QStringLiteral("file://fileserver/share/secret.png"));
    const QUrl remote(QStringLiteral("https://tracker.example/pixel.png"));
    const QUrl data(pngDataUrl());

    SafeHtmlDocument document;
    document.setHtml(
        QStringLiteral("<p><img src=\"%1\"><img src=\"%2\"><img src=\"%3\">"
                       "<img src=\"%4\"><img src=\"secret.png\"></p>")
            .arg(local.toString(), unc.toString(), remote.toString(), data.toString()));
    document.setBaseUrl(QUrl::fromLocalFile(dir.path() + QLatin1Char('/')));
    // Laying the document out is when images are fetched.
    document.documentLayout()->documentSize();

    EXPECT_FALSE(document.resource(QTextDocument::ImageResource, local).isValid());
    EXPECT_FALSE(document.resource(QTextDocument::ImageResource, unc).isValid());
    EXPECT_FALSE(document.resource(QTextDocument::ImageResource, remote).isValid());
    EXPECT_FALSE(document.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("secret.png")))
                     .isValid());
    EXPECT_FALSE(document
                     .resource(QTextDocument::StyleSheetResource,
                               QUrl::fromLocalFile(dir.filePath(QStringLiteral("a.css"))))
                     .isValid());
    const QVariant drawn = document.resource(QTextDocument::ImageResource, data);
    ASSERT_TRUE(drawn.isValid());
    EXPECT_EQ(drawn.value<QImage>().size(), QSize(4, 3));
}

TEST(SafeHtmlExportTest, EscapesEveryCharacterTheServerExpects)
{
    EXPECT_EQ(escapeHtmlText(QStringLiteral("a & b <c> \"d\" 'e' f/g")),
              QStringLiteral("a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39; f&#47;g"));
}

TEST(SafeHtmlExportTest, WritesOnlyWhitelistedElements)
{
    struct Case {
        const char *html;
        const char *exported;
    };
    const Case cases[] = {
        {"", ""},
        {"<p>Hello</p><p>World</p>", "<p>Hello</p>\n<p>World</p>"},
        {"<h2>Title</h2><p>a <b>bold</b> <i>it</i> <u>u</u> <s>s</s></p>",
         "<h2>Title</h2>\n<p>a <strong>bold</strong> <em>it</em> <u>u</u> <s>s</s></p>"},
        {"<p>one<br>two</p>", "<p>one<br>two</p>"},
        {"<ul><li>x</li><li>y</li></ul><ol><li>z</li></ol>",
         "<ul>\n<li>x</li>\n<li>y</li>\n</ul>\n<ol>\n<li>z</li>\n</ol>"},
        {"<p><a href=\"https://shop.test/a?b=1&amp;c=2\">shop</a></p>",
         "<p><a href=\"https:&#47;&#47;shop.test&#47;a?b=1&amp;c=2\">shop</a></p>"},
        {"<p><a href=\"javascript:alert(1)\">x</a></p>", "<p>x</p>"},
        {"<p style=\"color:red\"><span style=\"font-size:30px\">styled</span></p>",
         "<p>styled</p>"},
        {"<div><table><tr><td>cell</td></tr></table></div>", "<p></p>\n<p>cell</p>\n<p></p>"},
        {"<p>5 &lt; 6 &amp; 'q'</p>", "<p>5 &lt; 6 &amp; &#39;q&#39;</p>"},
    };
    for (const Case &c : cases) {
        SafeHtmlDocument document;
        document.setHtml(QString::fromUtf8(c.html));
        const QString exported = exportSafeHtml(document);
        if (QByteArrayView(c.html).contains("table")) {
            // Tables flatten to their cells' paragraphs; only whitelisted tags come out.
            EXPECT_FALSE(exported.contains(QStringLiteral("<t"))) << c.html;
            EXPECT_TRUE(exported.contains(QStringLiteral("<p>cell</p>"))) << c.html;
            continue;
        }
        EXPECT_EQ(exported, QString::fromUtf8(c.exported)) << c.html;
    }
}

TEST(SafeHtmlExportTest, CompactFormIsTheStoredProductDescription)
{
    struct Case {
        const char *html;
        const char *exported;
    };
    // Bytes a description was stored with before the serializers became one, unchanged.
    const Case kept[] = {
        {"", ""},
        {"<p>a <strong>b</strong></p>", "<p>a <strong>b</strong></p>"},
        {"<p>Hello</p><p></p><p>World</p>", "<p>Hello</p><p>World</p>"},
        {"<p>it's a/b &quot;q&quot; &amp; &lt;x&gt;</p>",
         "<p>it's a/b &quot;q&quot; &amp; &lt;x&gt;</p>"},
        {"<p><a href=\"https://shop.test/a?b=1&amp;c=2\">shop</a></p>",
         "<p><a href=\"https://shop.test/a?b=1&amp;c=2\">shop</a></p>"},
        {"<ul><li>x</li><li>y</li></ul><ol><li>z</li></ol>",
         "<ul><li>x</li><li>y</li></ul><ol><li>z</li></ol>"},
        {"<p>one<br>two <i>it</i> <u>u</u> <s>s</s></p>",
         "<p>one<br>two <em>it</em> <u>u</u> <s>s</s></p>"},
        {"<p><b><img src=\"file:///etc/passwd\"></b>x</p>", "<p>x</p>"},
        {"<p><a href=\"javascript:alert(1)\">x</a></p>", "<p>x</p>"},
    };
    // Where a byte changed, it is a mend: the old writer lost what the stored text held.
    const Case mended[] = {
        // A heading came back with a strong nobody wrote.
        {"<h2>Fresh</h2><p>x</p>", "<h2>Fresh</h2><p>x</p>"},
        // h4 to h6 came back as bold paragraphs.
        {"<h4>Care</h4>", "<h4>Care</h4>"},
        // A mail link lost its address.
        {"<p><a href=\"mailto:shop@example.com\">Write us</a></p>",
         "<p><a href=\"mailto:shop@example.com\">Write us</a></p>"},
        // Semi-bold text, drawn bold in the editor, was saved plain.
        {"<p><span style=\"font-weight:600\">Semi</span></p>", "<p><strong>Semi</strong></p>"},
    };
    const auto check = [](const Case &c) {
        SafeHtmlDocument document;
        document.setHtml(QString::fromUtf8(c.html));
        EXPECT_EQ(exportSafeHtml(document, compactSafeHtml()), QString::fromUtf8(c.exported))
            << c.html;
    };
    for (const Case &c : kept)
        check(c);
    for (const Case &c : mended)
        check(c);
    EXPECT_EQ(htmlTagsStripped(QStringLiteral("  <div><b>Tuna</b> flakes</div> ")),
              QStringLiteral("Tuna flakes"));
}

TEST(SafeHtmlExportTest, EveryEditShowsInTheNextExport)
{
    SafeHtmlDocument document;
    document.setHtml(QStringLiteral("<p>one two</p><p>three</p><p>four</p>"));
    EXPECT_EQ(exportSafeHtml(document),
              QStringLiteral("<p>one two</p>\n<p>three</p>\n<p>four</p>"));

    QTextCursor cursor(&document);
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
    EXPECT_EQ(exportSafeHtml(document),
              QStringLiteral("<p>one <strong>two</strong></p>\n<p>three</p>\n<p>four</p>"));

    cursor.setPosition(document.findBlockByNumber(1).position() + 5);
    cursor.insertText(QStringLiteral("!"));
    EXPECT_EQ(exportSafeHtml(document),
              QStringLiteral("<p>one <strong>two</strong></p>\n<p>three!</p>\n<p>four</p>"));
    document.undo();
    document.undo();
    EXPECT_EQ(exportSafeHtml(document),
              QStringLiteral("<p>one two</p>\n<p>three</p>\n<p>four</p>"));
    QTextBlockFormat heading;
    heading.setHeadingLevel(3);
    QTextCursor(document.findBlockByNumber(2)).setBlockFormat(heading);
    EXPECT_EQ(exportSafeHtml(document),
              QStringLiteral("<p>one two</p>\n<p>three</p>\n<h3>four</h3>"));
}

TEST(SafeHtmlExportTest, ObjectCharactersAreWrittenByTheCaller)
{
    SafeHtmlDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("before "));
    QTextCharFormat object;
    object.setObjectType(QTextFormat::UserObject + 7);
    object.setProperty(QTextFormat::UserProperty + 1, QStringLiteral("[Block 1]"));
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
    cursor.insertText(QStringLiteral(" after"), QTextCharFormat());

    EXPECT_EQ(exportSafeHtml(document), QStringLiteral("<p>before  after</p>"));
    SafeHtmlExportOptions options;
    options.objectText = [](const QTextCharFormat &format) {
        return format.property(QTextFormat::UserProperty + 1).toString();
    };
    EXPECT_EQ(exportSafeHtml(document, options), QStringLiteral("<p>before [Block 1] after</p>"));
}

TEST(SafeHtmlExportTest, TellsWhetherAStoredBodySurvivesTheRichTextView)
{
    struct Case {
        const char *body;
        bool survives;
    };
    const Case cases[] = {
        {"Hello {{ customer.name }}", true},
        {"<p>Hi <strong>there</strong> <b>b</b> <i>i</i></p><ul><li>a</li></ul>", true},
        {"<h1>T</h1><p><a href=\"https://x.test\">x</a><br></p>", true},
        {"<style>p { color: red }</style><p>x</p>", false},
        {"<p style=\"color:red\">x</p>", false},
        {"<p><img src=\"data:image/png;base64,AA==\"></p>", false},
        {"<p><span>x</span></p>", false},
        {"<p><blink>x</blink></p>", false},
        {"<table><tr><td>x</td></tr></table>", false},
        {"<!-- note --><p>x</p>", false},
        {"<p><a href=\"x\" target=\"_blank\">x</a></p>", false},
        {"<html><body><p>x</p></body></html>", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(survivesRichTextImport(QString::fromUtf8(c.body)), c.survives) << c.body;
}

TEST(HtmlMarkupTest, TellsEmailMarkupByElementNames)
{
    struct Case {
        const char *body;
        bool markup;
    };
    const Case cases[] = {
        {"", false},
        {"Plain text", false},
        {"1 < 2 and 3 > 2", false},
        {"a lone < here", false},
        {"<custom>only other tags</custom>", false},
        {"Hello<br>there", true},
        {"<p>x</p>", true},
        {"<TABLE><TR><TD>x</TD></TR></TABLE>", true},
        {"text then <strong>bold</strong>", true},
        {"<style>p{}</style>", true},
        {"<IMG src=x>", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hasEmailMarkup(QString::fromUtf8(c.body)), c.markup) << c.body;
}

} // namespace
} // namespace kelvra
