#pragma once
// The e-mail body as the rich-text view edits it. Order tables that repeat over the order's
// items, and bare repeat sections, are lifted out before import and kept byte for byte in a
// block map under a label ("[Order items 1]", "[Repeated order items 2]"); the document holds
// one block object per label and the export puts the kept fragments back. The two marker words
// of stored templates expand to the fixed snippets on output.
//
// NotificationHtmlEditorModel holds the document and the source text of one body and tells the
// caller of each distinct new HTML text once: a cursor move tells nothing, a typed character
// tells once. A body the rich-text view cannot keep (style blocks, inline styles, images,
// unknown tags) starts in the source view and goes back unchanged until it is edited.

#include "foundation/html/safe_html_document.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QTextFormat>

#include <functional>
#include <memory>

class QTextCursor;
class QTextDocument;

namespace kelvra {

// The object type and label property of a block object in the document.
inline constexpr int kNotificationBlockObject = QTextFormat::UserObject + 19;
inline constexpr int kNotificationBlockLabel = QTextFormat::UserProperty + 19;

inline constexpr auto kNotificationOrderTableMarker = "__KELVRA_ORDER_TABLE_BLOCK__";
inline constexpr auto kNotificationRepeatMarker = "__KELVRA_ORDER_ITEMS_REPEAT_BLOCK__";

// The fixed snippets, lines joined by a line feed, none after the last.
QString notificationOrderTableSnippet();
QString notificationRepeatSnippet();
QString notificationTotalsSnippet();
// The insert menu's placeholders: the 17 standard names and `extra`, without repeats, sorted by
// character code.
QStringList notificationPlaceholderNames(const QStringList &extra);

class NotificationBlockMap {
public:
    struct Entry {
        QString label;
        QString fragment;
    };
    // "[<kind> <size + 1>]", stored with its fragment.
    QString add(const QString &kind, const QString &fragment);
    void clear() { m_entries.clear(); }
    const QList<Entry> &entries() const { return m_entries; }

    // Clears the map, then lifts the order tables (case-insensitive) and the bare repeat
    // sections (case-sensitive) out of `html`, each as "<p>" + label + "</p>".
    QString lift(const QString &html);
    // Each kept fragment back in place of its paragraph or its bare label, in insertion order;
    // then the two markers expanded.
    QString putBack(const QString &html) const;

private:
    QList<Entry> m_entries;
};

// The document of `html` with block objects in place of the lifted labels (`blocks` filled).
void fillNotificationDocument(QTextDocument &document, const QString &html,
                              NotificationBlockMap &blocks);
// The document as stored HTML: one paragraph per line, the blocks put back.
QString notificationDocumentHtml(const QTextDocument &document, const NotificationBlockMap &blocks);
// Replaces the cursor's selection by one block object of `label`, the cursor after it.
void insertNotificationBlock(QTextCursor &cursor, const QString &label);

class NotificationHtmlEditorModel : public QObject {
    Q_OBJECT
public:
    static QString keepAsSourceNotice()
    {
        return QStringLiteral(
            "This template uses HTML the rich-text view cannot keep; edit it as source.");
    }

    // `changed` hears each distinct new HTML text; nothing is told at start.
    NotificationHtmlEditorModel(QString html, std::function<void(const QString &)> changed,
                                QObject *parent = nullptr);
    ~NotificationHtmlEditorModel() override;

    SafeHtmlDocument &document() { return *m_document; }
    const NotificationBlockMap &blocks() const { return m_blocks; }
    const QString &sourceText() const { return m_source; }
    const QString &lastHtml() const { return m_lastHtml; }
    bool sourceMode() const { return m_sourceMode; }
    // The body opened as source because the rich-text view would lose part of it.
    bool keptAsSource() const { return m_keptAsSource; }

    // A user edit of the source text.
    void sourceEdited(const QString &text);
    // Switching views; leaving the source view rebuilds the document from the source text.
    void setSourceMode(bool source);
    // A new text from the caller (a reload): taken in when it differs from the last one told and
    // from the source text, without telling.
    void takeIncoming(const QString &html);

    // Inserts at the rich-text cursor or into the source text at [from, to) (negative: the end).
    // The rich-text cursor's position is the caller's; these move it past what they put.
    void insertSnippet(QTextCursor &cursor, int from, int to, const QString &snippet);
    void insertOrderTable(QTextCursor &cursor, int from, int to);
    void insertRepeatItems(QTextCursor &cursor, int from, int to);
    // Where the source view's cursor goes after an insert there.
    int sourceCursor() const { return m_sourceCursor; }

Q_SIGNALS:
    // The source text changed from outside the source field (an insert or a rich-text edit).
    void sourceTextChanged();

private:
    void documentChanged();
    void emitHtml(const QString &html);
    void syncFromIncoming(const QString &html);
    void insertBlock(QTextCursor &cursor, const QString &fragment, const QString &kind);

    std::unique_ptr<SafeHtmlDocument> m_document;
    NotificationBlockMap m_blocks;
    std::function<void(const QString &)> m_changed;
    QString m_lastHtml;
    QString m_source;
    int m_sourceCursor = 0;
    bool m_sourceMode = false;
    bool m_syncing = false;
    bool m_keptAsSource = false;
    bool m_rangeNamed = false;
};

} // namespace kelvra
