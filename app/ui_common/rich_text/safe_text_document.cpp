#include "ui_common/rich_text/safe_text_document.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextFragment>
#include <QtGui/QTextList>

using namespace Qt::StringLiterals;

namespace kelvra {

SafeTextDocument::SafeTextDocument(QObject *parent)
    : QTextDocument(parent)
{}

void SafeTextDocument::setSafeHtml(const QString &html)
{
    setHtml(html);
}

QVariant SafeTextDocument::loadResource(int, const QUrl &)
{
    // Nothing is fetched, whatever the scheme: a description shows its text only.
    return {};
}

namespace {

bool richTextLinkAllowed(const QString &href)
{
    const QUrl url(href);
    return url.isValid() && (url.scheme() == u"http"_s || url.scheme() == u"https"_s);
}

QString richTextInline(const QTextBlock &block)
{
    QString out;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat())
            continue;
        QString text = fragment.text();
        // Object replacement characters stand for images and other objects.
        text.remove(QChar::ObjectReplacementCharacter);
        if (text.isEmpty())
            continue;
        QString piece = text.toHtmlEscaped().replace(QChar::LineSeparator, u"<br>"_s);
        if (format.fontStrikeOut())
            piece = u"<s>"_s + piece + u"</s>"_s;
        if (format.fontUnderline() && !format.isAnchor())
            piece = u"<u>"_s + piece + u"</u>"_s;
        if (format.fontItalic())
            piece = u"<em>"_s + piece + u"</em>"_s;
        if (format.fontWeight() >= QFont::Bold)
            piece = u"<strong>"_s + piece + u"</strong>"_s;
        if (format.isAnchor() && richTextLinkAllowed(format.anchorHref()))
            piece = u"<a href=\""_s + format.anchorHref().toHtmlEscaped() + u"\">"_s + piece +
                    u"</a>"_s;
        out += piece;
    }
    return out;
}

QString richTextListTag(const QTextList *list)
{
    const QTextListFormat::Style style = list->format().style();
    const bool numbered =
        style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha ||
        style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman ||
        style == QTextListFormat::ListUpperRoman;
    return numbered ? u"ol"_s : u"ul"_s;
}

} // namespace

QString whitelistHtml(const QTextDocument &document)
{
    QString out;
    const QTextList *openList = nullptr;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString inner = richTextInline(block);
        const QTextList *list = block.textList();
        if (openList && list != openList) {
            out += u"</"_s + richTextListTag(openList) + u">"_s;
            openList = nullptr;
        }
        if (list) {
            if (!openList) {
                out += u"<"_s + richTextListTag(list) + u">"_s;
                openList = list;
            }
            out += u"<li>"_s + inner + u"</li>"_s;
            continue;
        }
        if (inner.isEmpty())
            continue;
        const int level = block.blockFormat().headingLevel();
        const QString tag = level >= 1 && level <= 3 ? u"h"_s + QString::number(level) : u"p"_s;
        out += u"<"_s + tag + u">"_s + inner + u"</"_s + tag + u">"_s;
    }
    if (openList)
        out += u"</"_s + richTextListTag(openList) + u">"_s;
    return out;
}

QString htmlTagsStripped(const QString &html)
{
    static const QRegularExpression tags(u"<[^>]*>"_s);
    return QString(html).remove(tags).trimmed();
}

} // namespace kelvra

#include "moc_safe_text_document.cpp"
