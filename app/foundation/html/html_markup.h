#pragma once
// What an HTML text holds, read with libxml2's HTML parser (no network, no implied elements).

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace kelvra {

// The element names of `html` in document order, lower-cased; none for text without "<".
QStringList htmlElementNames(const QString &html);

struct HtmlAttribute {
    QString element;
    QString name;
};
// Every attribute of every element, in document order.
QList<HtmlAttribute> htmlAttributes(const QString &html);
// Whether the text holds a comment, a processing instruction or a CDATA section.
bool htmlHasNonElementMarkup(const QString &html);

// True when the text contains "<" and holds at least one element an e-mail body is written with:
// p, div, span, h1-h6, table, thead, tbody, tr, td, th, br, hr, strong, b, em, i, u, a, img, ul,
// ol, li, blockquote, pre, style or script.
bool hasEmailMarkup(const QString &body);

} // namespace kelvra
