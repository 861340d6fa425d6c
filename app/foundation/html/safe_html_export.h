#pragma once
// The one whitelist serializer of edited HTML (notification templates, product descriptions,
// storefront pages): what the server stores is written here, never by QTextDocument::toHtml.
// Each block becomes one p, h1-h6 or li (lists as ul/ol); inside it only strong, em, u, s,
// a[href] and br. Text is escaped as "&amp;", "&lt;", "&gt;", "&quot;", "&#39;" and "&#47;"
// (or, for the compact form, the first four only). An embedded object is written by the
// caller's `objectText`.
//
// A stored body "survives" the rich-text view when every element in it is one the serializer
// writes back (or b and i, read as strong and em) and the only attribute is a link's href:
// style blocks, inline styles, images, tables, comments and unknown tags do not.

#include <QtCore/QString>
#include <QtGui/QTextCharFormat>

#include <functional>

class QTextDocument;

namespace kelvra {

// The text with &, <, >, ", ' and / replaced by their entities.
QString escapeHtmlText(const QString &text);

struct SafeHtmlExportOptions {
    // The text written for an object character (U+FFFC) of this format; nothing when absent.
    std::function<QString(const QTextCharFormat &)> objectText;
    // Blocks not changed since the last export are copied from it (a keystroke in a long body
    // rewrites one block). A change of formats alone leaves a block's revision as it was: the
    // caller then names the range with forgetExportedBlocks, from contentsChange.
    bool reuseBlocks = false;
    // Blocks joined by a line feed, an empty line written as "<p></p>" and the full escaping:
    // a template keeps its lines. Compact: blocks joined by nothing, empty paragraphs left out,
    // only & < > " escaped (the stored form of a product description).
    bool compact = false;
};

// The compact form (see above).
inline SafeHtmlExportOptions compactSafeHtml()
{
    SafeHtmlExportOptions options;
    options.compact = true;
    return options;
}

// The blocks of [from, from + length] are written afresh by the next export that reuses blocks.
void forgetExportedBlocks(QTextDocument &document, int from, int length);

// The document as whitelisted HTML, blocks joined by a line feed; a document holding one empty
// block gives an empty text.
QString exportSafeHtml(const QTextDocument &document, const SafeHtmlExportOptions &options = {});

// Whether the rich-text view keeps everything of `body` (see above).
bool survivesRichTextImport(const QString &body);

// Every "<...>" piece removed and the rest trimmed: the text of HTML no reader could take.
QString htmlTagsStripped(const QString &html);

} // namespace kelvra
