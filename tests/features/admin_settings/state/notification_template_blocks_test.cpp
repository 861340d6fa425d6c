#include "features/admin_settings/state/notification_template_blocks.h"

#include <QtGui/QFont>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>

#include <gtest/gtest.h>

namespace kelvra {
namespace {

const QString kFirstTable = QStringLiteral(
    "<table class=\"items\">\n<tr><th>Item</th></tr>\n{{#order.items}}<tr><td>{{ item.title "
    "}}</td></tr>{{/order.items}}\n</table>");
const QString kSecondTable = QStringLiteral(
    "<TABLE width=\"100%\"><tbody>{{#order.items}}\n  <tr><td>{{ item.quantity }}</td></tr>\n"
    "{{/order.items}}</tbody></TABLE>");
const QString kBareRepeat =
    QStringLiteral("{{#order.items}}<li>{{ item.full_title }}</li>{{/order.items}}");

QString threeBlockBody()
{
    return QStringLiteral("<p>Hello {{ customer.name }}</p>\n") + kFirstTable +
           QStringLiteral("\n<p>Middle</p>\n") + kSecondTable + QStringLiteral("\n") + kBareRepeat +
           QStringLiteral("\n<p>Thanks</p>");
}

QStringList blockLabels(QTextDocument &document)
{
    QStringList labels;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.objectType() == kNotificationBlockObject)
                labels << format.property(kNotificationBlockLabel).toString();
        }
    }
    return labels;
}

// A cursor at the end of the paragraph whose text is `text`.
QTextCursor cursorAfter(QTextDocument &document, const QString &text)
{
    const QTextBlock block = document.find(text).block();
    QTextCursor cursor(&document);
    cursor.setPosition(block.position() + block.length() - 1);
    return cursor;
}

struct Told {
    QStringList texts;
    std::function<void(const QString &)> callback()
    {
        return [this](const QString &text) { texts << text; };
    }
};

TEST(NotificationTemplateBlocksTest, SnippetsAreTheFixedTexts)
{
    const QStringList table = notificationOrderTableSnippet().split(QLatin1Char('\n'));
    ASSERT_EQ(table.size(), 18);
    EXPECT_EQ(table.first(),
              QStringLiteral("<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\">"));
    EXPECT_EQ(table.at(3), QStringLiteral("      <th align=\"left\">Item</th>"));
    EXPECT_EQ(table.at(9), QStringLiteral("    {{#order.items}}"));
    EXPECT_EQ(table.at(13), QStringLiteral("      <td align=\"right\">{{ item.line_total }}</td>"));
    EXPECT_EQ(table.last(), QStringLiteral("</table>"));
    EXPECT_EQ(notificationRepeatSnippet(),
              QStringLiteral("{{#order.items}}\n  <tr>\n    <td>{{ item.full_title }}</td>\n"
                             "    <td align=\"center\">{{ item.quantity }}</td>\n"
                             "    <td align=\"right\">{{ item.line_total }}</td>\n  </tr>\n"
                             "{{/order.items}}"));
    EXPECT_EQ(notificationTotalsSnippet(),
              QStringLiteral("Subtotal: {{ order.subtotal }}\nShipping: {{ order.shipping }}\n"
                             "Tax: {{ order.tax }}\nDiscount: {{ order.discount }}\n"
                             "Total: {{ order.total }}"));
}

TEST(NotificationTemplateBlocksTest, PlaceholderNamesAreSortedWithoutRepeats)
{
    const QStringList standard = notificationPlaceholderNames({});
    ASSERT_EQ(standard.size(), 17);
    EXPECT_EQ(standard.first(), QStringLiteral("customer.name"));
    EXPECT_EQ(standard.last(), QStringLiteral("store.name"));
    const QStringList extended = notificationPlaceholderNames(
        {QStringLiteral("order.number"), QStringLiteral("Store.url"), QStringLiteral("order.id")});
    EXPECT_EQ(extended.size(), 19);
    // Capitals sort before small letters by character code.
    EXPECT_EQ(extended.first(), QStringLiteral("Store.url"));
    EXPECT_EQ(extended.indexOf(QStringLiteral("order.number")),
              extended.indexOf(QStringLiteral("order.items")) + 1);
}

TEST(NotificationTemplateBlocksTest, TablesAndBareRepeatsBecomeNumberedBlocks)
{
    NotificationBlockMap blocks;
    const QString lifted = blocks.lift(threeBlockBody());
    ASSERT_EQ(blocks.entries().size(), 3);
    EXPECT_EQ(blocks.entries().at(0).label, QStringLiteral("[Order items 1]"));
    EXPECT_EQ(blocks.entries().at(0).fragment, kFirstTable);
    EXPECT_EQ(blocks.entries().at(1).label, QStringLiteral("[Order items 2]"));
    EXPECT_EQ(blocks.entries().at(1).fragment, kSecondTable);
    EXPECT_EQ(blocks.entries().at(2).label, QStringLiteral("[Repeated order items 3]"));
    EXPECT_EQ(blocks.entries().at(2).fragment, kBareRepeat);
    EXPECT_EQ(blocks.putBack(lifted), threeBlockBody());

    // A table without a repeat section stays; the bare section pattern minds case.
    NotificationBlockMap none;
    const QString plain =
        QStringLiteral("<table><tr><td>x</td></tr></table>{{#ORDER.ITEMS}}x{{/ORDER.ITEMS}}");
    EXPECT_EQ(none.lift(plain), plain);
    EXPECT_TRUE(none.entries().isEmpty());
}

TEST(NotificationHtmlEditorModelTest, AnEditElsewhereKeepsEveryBlockByteForByte)
{
    Told told;
    NotificationHtmlEditorModel model(threeBlockBody(), told.callback());
    EXPECT_FALSE(model.keptAsSource());
    EXPECT_FALSE(model.sourceMode());
    EXPECT_EQ(blockLabels(model.document()),
              (QStringList{QStringLiteral("[Order items 1]"), QStringLiteral("[Order items 2]"),
                           QStringLiteral("[Repeated order items 3]")}));
    EXPECT_TRUE(told.texts.isEmpty());

    // Moving the cursor changes nothing.
    QTextCursor cursor(&model.document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    cursor.clearSelection();
    EXPECT_TRUE(told.texts.isEmpty());

    QTextCursor typing = cursorAfter(model.document(), QStringLiteral("Middle"));
    typing.insertText(QStringLiteral("!"));
    ASSERT_EQ(told.texts.size(), 1);
    const QString html = told.texts.first();
    EXPECT_TRUE(html.contains(QStringLiteral("<p>Middle!</p>"))) << html.toStdString();
    for (const QString &fragment : {kFirstTable, kSecondTable, kBareRepeat})
        EXPECT_EQ(html.count(fragment), 1) << fragment.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("[Order items")));
    EXPECT_EQ(model.sourceText(), html);
}

TEST(NotificationHtmlEditorModelTest, AFormatChangeAloneIsToldToo)
{
    Told told;
    NotificationHtmlEditorModel model(QStringLiteral("<p>one two</p>\n<p>three</p>"),
                                      told.callback());
    QTextCursor typing = cursorAfter(model.document(), QStringLiteral("three"));
    typing.insertText(QStringLiteral("!"));
    ASSERT_EQ(told.texts.size(), 1);
    QTextCursor select(&model.document());
    select.setPosition(4);
    select.setPosition(7, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    select.mergeCharFormat(bold);
    ASSERT_EQ(told.texts.size(), 2);
    EXPECT_EQ(told.texts.last(), QStringLiteral("<p>one <strong>two</strong></p>\n<p>three!</p>"));
}

TEST(NotificationHtmlEditorModelTest, EmptyBodyTellsNothingAndMarkersExpandOnTheFirstEdit)
{
    Told empty;
    NotificationHtmlEditorModel blank(QStringLiteral("  \n "), empty.callback());
    EXPECT_TRUE(blank.document().isEmpty());
    EXPECT_TRUE(blank.blocks().entries().isEmpty());
    EXPECT_TRUE(empty.texts.isEmpty());

    Told told;
    NotificationHtmlEditorModel model(
        QStringLiteral("<p>Your order</p>\n<p>__KELVRA_ORDER_TABLE_BLOCK__</p>"), told.callback());
    QTextCursor cursor = cursorAfter(model.document(), QStringLiteral("Your order"));
    cursor.insertText(QStringLiteral(":"));
    ASSERT_EQ(told.texts.size(), 1);
    EXPECT_EQ(told.texts.first(), QStringLiteral("<p>Your order:</p>\n<p>") +
                                      notificationOrderTableSnippet() + QStringLiteral("</p>"));
}

TEST(NotificationHtmlEditorModelTest, BodyTheRichTextViewWouldLoseIsKeptAsSource)
{
    const QString body =
        QStringLiteral("<style>.brand { color: #c00 }</style>\n<p class=\"brand\">Hi</p>\n"
                       "<img src=\"file:///etc/passwd\">\n<p>Bye</p>");
    Told told;
    NotificationHtmlEditorModel model(body, told.callback());
    EXPECT_TRUE(model.keptAsSource());
    EXPECT_TRUE(model.sourceMode());
    EXPECT_EQ(model.sourceText(), body);
    EXPECT_EQ(model.lastHtml(), body);
    // The document behind the hidden rich-text view may change; nothing leaves meanwhile.
    QTextCursor cursor(&model.document());
    cursor.insertText(QStringLiteral("x"));
    EXPECT_TRUE(told.texts.isEmpty());

    model.sourceEdited(body + QStringLiteral("\n<p>PS</p>"));
    ASSERT_EQ(told.texts.size(), 1);
    EXPECT_EQ(told.texts.first(), body + QStringLiteral("\n<p>PS</p>"));
    model.sourceEdited(body + QStringLiteral("\n<p>PS</p>"));
    EXPECT_EQ(told.texts.size(), 1);

    NotificationHtmlEditorModel plain(QStringLiteral("<p>Fine</p>"), {});
    EXPECT_FALSE(plain.keptAsSource());
}

TEST(NotificationHtmlEditorModelTest, InsertsGoWhereTheViewPutsThem)
{
    Told told;
    NotificationHtmlEditorModel model(QStringLiteral("<p>Hi</p>"), told.callback());
    QTextCursor none(&model.document());

    model.setSourceMode(true);
    model.insertSnippet(none, -1, -1, QStringLiteral("{{ store.name }}"));
    ASSERT_EQ(told.texts.size(), 1);
    EXPECT_EQ(told.texts.last(), QStringLiteral("<p>Hi</p>{{ store.name }}"));
    EXPECT_EQ(model.sourceCursor(), told.texts.last().size());

    // The table snippet replaces the selection [3, 5) of the source text.
    model.insertOrderTable(none, 5, 3);
    EXPECT_EQ(told.texts.last(), QStringLiteral("<p>") + notificationOrderTableSnippet() +
                                     QStringLiteral("</p>{{ store.name }}"));
    EXPECT_EQ(model.sourceCursor(), 3 + notificationOrderTableSnippet().size());

    // Leaving the source view rebuilds the document from the source, telling nothing.
    const int toldBefore = static_cast<int>(told.texts.size());
    model.setSourceMode(false);
    EXPECT_EQ(told.texts.size(), toldBefore);
    EXPECT_EQ(blockLabels(model.document()), QStringList{QStringLiteral("[Order items 1]")});

    // In the rich-text view a block numbers on from the map.
    QTextCursor end(&model.document());
    end.movePosition(QTextCursor::End);
    model.insertRepeatItems(end, -1, -1);
    EXPECT_EQ(blockLabels(model.document()),
              (QStringList{QStringLiteral("[Order items 1]"),
                           QStringLiteral("[Repeated order items 2]")}));
    ASSERT_EQ(told.texts.size(), toldBefore + 1);
    EXPECT_TRUE(told.texts.last().contains(notificationRepeatSnippet()));
    EXPECT_TRUE(told.texts.last().contains(notificationOrderTableSnippet()));
}

TEST(NotificationHtmlEditorModelTest, IncomingTextIsTakenInWithoutTelling)
{
    Told told;
    NotificationHtmlEditorModel model(QStringLiteral("<p>Old</p>"), told.callback());
    model.takeIncoming(QStringLiteral("<p>Old</p>"));
    model.takeIncoming(QStringLiteral("<p>New</p>"));
    EXPECT_TRUE(told.texts.isEmpty());
    EXPECT_EQ(model.sourceText(), QStringLiteral("<p>New</p>"));
    EXPECT_EQ(model.document().toPlainText(), QStringLiteral("New"));
    EXPECT_EQ(model.lastHtml(), QStringLiteral("<p>New</p>"));
}

} // namespace
} // namespace kelvra
