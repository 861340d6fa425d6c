#include "foundation/html/safe_html_export.h"

#include "foundation/html/html_markup.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtGui/QFont>
#include <QtGui/QTextBlock>
#include <QtGui/QTextBlockUserData>
#include <QtGui/QTextDocument>
#include <QtGui/QTextList>

namespace kelvra {

namespace {

// Links that open a page or a message; anything else (javascript:, data:, file:) is dropped.
bool safeHref(const QString &href)
{
    const QString lower = href.trimmed().toLower();
    if (lower.isEmpty())
        return false;
    const qsizetype colon = lower.indexOf(QLatin1Char(':'));
    const qsizetype slash = lower.indexOf(QLatin1Char('/'));
    if (colon < 0 || (slash >= 0 && slash < colon))
        return true; // relative, or a placeholder such as "{{ store.url }}"
    const QString scheme = lower.left(colon);
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto") || scheme == QLatin1String("tel") ||
           lower.startsWith(QLatin1String("{{"));
}

bool orderedList(const QTextList *list)
{
    switch (list->format().style()) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return false;
    default:
        return true;
    }
}

void appendInline(QString &out, const QTextBlock &block, bool heading,
                  const SafeHtmlExportOptions &options)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat format = fragment.charFormat();
        QStringList closing;
        QString opening;
        const QString href = format.anchorHref();
        if (format.isAnchor() && safeHref(href)) {
            opening += QStringLiteral("<a href=\"") +
                       (options.compact ? href.toHtmlEscaped() : escapeHtmlText(href)) +
                       QStringLiteral("\">");
            closing.prepend(QStringLiteral("</a>"));
        }
        const auto wrap = [&](bool on, const char *tag) {
            if (!on)
                return;
            opening += QStringLiteral("<%1>").arg(QLatin1String(tag));
            closing.prepend(QStringLiteral("</%1>").arg(QLatin1String(tag)));
        };
        // A heading is bold by its own style; only explicit marks are kept inside it.
        wrap(!heading && format.fontWeight() >= QFont::DemiBold, "strong");
        wrap(format.fontItalic(), "em");
        wrap(format.fontUnderline() && !format.isAnchor(), "u");
        wrap(format.fontStrikeOut(), "s");

        QString body;
        const QString text = fragment.text();
        qsizetype run = 0;
        const auto flush = [&](qsizetype end) {
            if (end > run) {
                const QString piece = text.mid(run, end - run);
                body += options.compact ? piece.toHtmlEscaped() : escapeHtmlText(piece);
            }
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QChar::ObjectReplacementCharacter) {
                flush(i);
                if (options.objectText)
                    body += options.objectText(format);
                run = i + 1;
            } else if (c == QChar::LineSeparator) {
                flush(i);
                body += QStringLiteral("<br>");
                run = i + 1;
            }
        }
        flush(text.size());
        // A fragment that writes nothing (an image, say) leaves no empty marks behind.
        if (body.isEmpty())
            continue;
        out += opening;
        out += body;
        out += closing.join(QString());
    }
}

// A block's written content as of its last change: a keystroke rewrites one block, and the
// rest of a long body is copied from here.
struct ExportedBlock : QTextBlockUserData {
    int revision = -1;
    int length = -1;
    bool heading = false;
    QString html;
};

} // namespace

QString escapeHtmlText(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        case '/':
            out += QLatin1String("&#47;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString exportSafeHtml(const QTextDocument &document, const SafeHtmlExportOptions &options)
{
    const QTextBlock first = document.begin();
    if (document.blockCount() == 1 && first.length() <= 1 && !first.textList())
        return {};
    QString out;
    out.reserve(document.characterCount() + document.characterCount() / 4);
    const QTextList *openList = nullptr;
    const QString separator = options.compact ? QString() : QStringLiteral("\n");
    const auto line = [&out, &separator](const QString &text) {
        if (!out.isEmpty())
            out += separator;
        out += text;
    };
    const auto closeList = [&] {
        if (openList)
            line(orderedList(openList) ? QStringLiteral("</ol>") : QStringLiteral("</ul>"));
        openList = nullptr;
    };
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const QTextList *list = block.textList();
        if (list != openList)
            closeList();
        const int level = block.blockFormat().headingLevel();
        const bool heading = !list && level >= 1 && level <= 6;
        QString written;
        const QString *content = &written;
        if (options.reuseBlocks) {
            // Objects are written by the caller's function, which may differ between calls.
            const bool objects = block.text().contains(QChar::ObjectReplacementCharacter);
            auto *cached = static_cast<ExportedBlock *>(block.userData());
            if (!cached) {
                cached = new ExportedBlock;
                QTextBlock(block).setUserData(cached);
            }
            if (objects || cached->revision != block.revision() ||
                cached->length != block.length() || cached->heading != heading) {
                cached->html.clear();
                appendInline(cached->html, block, heading, options);
                cached->revision = block.revision();
                cached->length = block.length();
                cached->heading = heading;
            }
            content = &cached->html;
        } else {
            appendInline(written, block, heading, options);
        }
        if (list) {
            if (!openList) {
                openList = list;
                line(orderedList(list) ? QStringLiteral("<ol>") : QStringLiteral("<ul>"));
            }
            line(QStringLiteral("<li>") + *content + QStringLiteral("</li>"));
        } else if (options.compact && content->isEmpty()) {
            continue;
        } else if (heading) {
            line(QStringLiteral("<h%1>").arg(level) + *content +
                 QStringLiteral("</h%1>").arg(level));
        } else {
            line(QStringLiteral("<p>") + *content + QStringLiteral("</p>"));
        }
    }
    closeList();
    return out;
}

void forgetExportedBlocks(QTextDocument &document, int from, int length)
{
    QTextBlock block = document.findBlock(from);
    const int end = from + std::max(length, 0);
    for (; block.isValid() && block.position() <= end; block = block.next()) {
        if (auto *cached = static_cast<ExportedBlock *>(block.userData()))
            cached->revision = -1;
    }
}

QString htmlTagsStripped(const QString &html)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    return QString(html).remove(tags).trimmed();
}

bool survivesRichTextImport(const QString &body)
{
    static const QSet<QString> kKept{
        QStringLiteral("p"),  QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
        QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("strong"),
        QStringLiteral("b"),  QStringLiteral("em"), QStringLiteral("i"),  QStringLiteral("u"),
        QStringLiteral("s"),  QStringLiteral("a"),  QStringLiteral("ul"), QStringLiteral("ol"),
        QStringLiteral("li"), QStringLiteral("br"),
    };
    if (!body.contains(QLatin1Char('<')))
        return true;
    const QStringList names = htmlElementNames(body);
    for (const QString &name : names) {
        if (!kKept.contains(name))
            return false;
    }
    for (const HtmlAttribute &attribute : htmlAttributes(body)) {
        if (!(attribute.element == QLatin1String("a") && attribute.name == QLatin1String("href")))
            return false;
    }
    return !htmlHasNonElementMarkup(body);
}

} // namespace kelvra
