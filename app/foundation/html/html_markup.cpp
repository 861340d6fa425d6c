#include "foundation/html/html_markup.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <QtCore/QSet>

#include <functional>
#include <memory>

namespace kelvra {

namespace {

constexpr const char *kWrapper = "kelvra-fragment";

struct DocumentFree {
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};
using ParsedHtml = std::unique_ptr<xmlDoc, DocumentFree>;

ParsedHtml parseHtml(const QString &html)
{
    if (html.isEmpty())
        return {};
    // Text outside any element would get an implied <p>: the fragment is read inside a wrapper
    // of its own, which the walks skip.
    const QByteArray bytes =
        "<" + QByteArray(kWrapper) + ">" + html.toUtf8() + "</" + QByteArray(kWrapper) + ">";
    // No network, no DTD fetch, and no html/body/p the text did not write.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                        HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED;
    return ParsedHtml(htmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr,
                                     "UTF-8", options));
}

QString text(const xmlChar *value)
{
    return value ? QString::fromUtf8(reinterpret_cast<const char *>(value)) : QString();
}

void visit(xmlNode *node, const std::function<void(xmlNode *)> &each)
{
    for (; node; node = node->next) {
        const bool wrapper = node->type == XML_ELEMENT_NODE && node->name &&
                             qstrcmp(reinterpret_cast<const char *>(node->name), kWrapper) == 0;
        if (!wrapper)
            each(node);
        visit(node->children, each);
    }
}

} // namespace

QStringList htmlElementNames(const QString &html)
{
    QStringList names;
    if (!html.contains(QLatin1Char('<')))
        return names;
    const ParsedHtml document = parseHtml(html);
    if (!document)
        return names;
    visit(document->children, [&names](xmlNode *node) {
        if (node->type == XML_ELEMENT_NODE)
            names << text(node->name).toLower();
    });
    return names;
}

QList<HtmlAttribute> htmlAttributes(const QString &html)
{
    QList<HtmlAttribute> out;
    if (!html.contains(QLatin1Char('<')))
        return out;
    const ParsedHtml document = parseHtml(html);
    if (!document)
        return out;
    visit(document->children, [&out](xmlNode *node) {
        if (node->type != XML_ELEMENT_NODE)
            return;
        for (xmlAttr *attribute = node->properties; attribute; attribute = attribute->next)
            out.append({text(node->name).toLower(), text(attribute->name).toLower()});
    });
    return out;
}

bool htmlHasNonElementMarkup(const QString &html)
{
    if (!html.contains(QLatin1Char('<')))
        return false;
    const ParsedHtml document = parseHtml(html);
    if (!document)
        return false;
    bool found = false;
    visit(document->children, [&found](xmlNode *node) {
        if (node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE ||
            node->type == XML_CDATA_SECTION_NODE)
            found = true;
    });
    return found;
}

bool hasEmailMarkup(const QString &body)
{
    static const QSet<QString> kEmailElements{
        QStringLiteral("p"),          QStringLiteral("div"),   QStringLiteral("span"),
        QStringLiteral("h1"),         QStringLiteral("h2"),    QStringLiteral("h3"),
        QStringLiteral("h4"),         QStringLiteral("h5"),    QStringLiteral("h6"),
        QStringLiteral("table"),      QStringLiteral("thead"), QStringLiteral("tbody"),
        QStringLiteral("tr"),         QStringLiteral("td"),    QStringLiteral("th"),
        QStringLiteral("br"),         QStringLiteral("hr"),    QStringLiteral("strong"),
        QStringLiteral("b"),          QStringLiteral("em"),    QStringLiteral("i"),
        QStringLiteral("u"),          QStringLiteral("a"),     QStringLiteral("img"),
        QStringLiteral("ul"),         QStringLiteral("ol"),    QStringLiteral("li"),
        QStringLiteral("blockquote"), QStringLiteral("pre"),   QStringLiteral("style"),
        QStringLiteral("script"),
    };
    const QStringList names = htmlElementNames(body);
    return std::any_of(names.cbegin(), names.cend(),
                       [](const QString &name) { return kEmailElements.contains(name); });
}

} // namespace kelvra
