#include "features/admin_settings/state/notification_template_blocks.h"

#include "foundation/html/safe_html_export.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

#include <algorithm>

namespace kelvra {

namespace {

QString lines(std::initializer_list<const char *> parts)
{
    QStringList out;
    for (const char *part : parts)
        out << QString::fromUtf8(part);
    return out.join(QLatin1Char('\n'));
}

// Replaces each match of `pattern` by a new label's paragraph, the match kept under the label.
QString liftMatches(const QString &html, const QRegularExpression &pattern, const QString &kind,
                    NotificationBlockMap &blocks)
{
    QString out;
    qsizetype done = 0;
    auto matches = pattern.globalMatch(html);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        out += QStringView(html).mid(done, match.capturedStart() - done);
        out += QStringLiteral("<p>") + blocks.add(kind, match.captured()) + QStringLiteral("</p>");
        done = match.capturedEnd();
    }
    if (done == 0)
        return html;
    out += QStringView(html).mid(done);
    return out;
}

QString documentObjectText(const QTextCharFormat &format)
{
    if (format.objectType() != kNotificationBlockObject)
        return {};
    return format.property(kNotificationBlockLabel).toString();
}

} // namespace

QString notificationOrderTableSnippet()
{
    return lines({"<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\">", "  <thead>",
                  "    <tr>", "      <th align=\"left\">Item</th>",
                  "      <th align=\"center\">Qty</th>", "      <th align=\"right\">Price</th>",
                  "    </tr>", "  </thead>", "  <tbody>", "    {{#order.items}}", "    <tr>",
                  "      <td>{{ item.full_title }}</td>",
                  "      <td align=\"center\">{{ item.quantity }}</td>",
                  "      <td align=\"right\">{{ item.line_total }}</td>", "    </tr>",
                  "    {{/order.items}}", "  </tbody>", "</table>"});
}

QString notificationRepeatSnippet()
{
    return lines({"{{#order.items}}", "  <tr>", "    <td>{{ item.full_title }}</td>",
                  "    <td align=\"center\">{{ item.quantity }}</td>",
                  "    <td align=\"right\">{{ item.line_total }}</td>", "  </tr>",
                  "{{/order.items}}"});
}

QString notificationTotalsSnippet()
{
    return lines({"Subtotal: {{ order.subtotal }}", "Shipping: {{ order.shipping }}",
                  "Tax: {{ order.tax }}", "Discount: {{ order.discount }}",
                  "Total: {{ order.total }}"});
}

QStringList notificationPlaceholderNames(const QStringList &extra)
{
    QStringList names{
        QStringLiteral("customer.name"),
        QStringLiteral("item.full_title"),
        QStringLiteral("item.line_total"),
        QStringLiteral("item.quantity"),
        QStringLiteral("item.title"),
        QStringLiteral("item.unit_price"),
        QStringLiteral("item.variant_title"),
        QStringLiteral("order.discount"),
        QStringLiteral("order.id"),
        QStringLiteral("order.items"),
        QStringLiteral("order.payment_method"),
        QStringLiteral("order.shipping"),
        QStringLiteral("order.shipping_address"),
        QStringLiteral("order.subtotal"),
        QStringLiteral("order.tax"),
        QStringLiteral("order.total"),
        QStringLiteral("store.name"),
    };
    names += extra;
    // Character code order, as QString's own comparison of UTF-16 units.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

QString NotificationBlockMap::add(const QString &kind, const QString &fragment)
{
    const QString label = QStringLiteral("[%1 %2]").arg(kind).arg(m_entries.size() + 1);
    m_entries.append({label, fragment});
    return label;
}

QString NotificationBlockMap::lift(const QString &html)
{
    static const QRegularExpression kTable(
        QStringLiteral(
            R"(<table[^>]*>[\s\S]*?\{\{\#order\.items\}\}[\s\S]*?\{\{\/order\.items\}\}[\s\S]*?<\/table>)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kRepeat(
        QStringLiteral(R"(\{\{\#order\.items\}\}[\s\S]*?\{\{\/order\.items\}\})"));
    clear();
    const QString tables = liftMatches(html, kTable, QStringLiteral("Order items"), *this);
    return liftMatches(tables, kRepeat, QStringLiteral("Repeated order items"), *this);
}

QString NotificationBlockMap::putBack(const QString &html) const
{
    QString out = html;
    for (const Entry &entry : m_entries) {
        out.replace(QStringLiteral("<p>") + entry.label + QStringLiteral("</p>"), entry.fragment);
        out.replace(entry.label, entry.fragment);
    }
    out.replace(QLatin1String(kNotificationOrderTableMarker), notificationOrderTableSnippet());
    out.replace(QLatin1String(kNotificationRepeatMarker), notificationRepeatSnippet());
    return out;
}

void fillNotificationDocument(QTextDocument &document, const QString &html,
                              NotificationBlockMap &blocks)
{
    const QString lifted = blocks.lift(html.trimmed());
    document.clear();
    if (lifted.isEmpty())
        return;
    document.setHtml(lifted);
    const QString plain = document.toPlainText();
    struct Found {
        qsizetype position;
        QString label;
    };
    QList<Found> found;
    for (const NotificationBlockMap::Entry &entry : blocks.entries()) {
        const qsizetype at = plain.indexOf(entry.label);
        if (at >= 0)
            found.append({at, entry.label});
    }
    // From the end, so the earlier positions stay where they were.
    std::sort(found.begin(), found.end(),
              [](const Found &a, const Found &b) { return a.position > b.position; });
    for (const Found &block : found) {
        QTextCursor cursor(&document);
        cursor.setPosition(static_cast<int>(block.position));
        cursor.setPosition(static_cast<int>(block.position + block.label.size()),
                           QTextCursor::KeepAnchor);
        insertNotificationBlock(cursor, block.label);
    }
}

QString notificationDocumentHtml(const QTextDocument &document, const NotificationBlockMap &blocks)
{
    SafeHtmlExportOptions options;
    options.objectText = documentObjectText;
    options.reuseBlocks = true;
    return blocks.putBack(exportSafeHtml(document, options));
}

void insertNotificationBlock(QTextCursor &cursor, const QString &label)
{
    QTextCharFormat format;
    format.setObjectType(kNotificationBlockObject);
    format.setProperty(kNotificationBlockLabel, label);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    // What is typed after the block is plain text again.
    cursor.setCharFormat(QTextCharFormat());
}

NotificationHtmlEditorModel::NotificationHtmlEditorModel(
    QString html, std::function<void(const QString &)> changed, QObject *parent)
    : QObject(parent)
    , m_document(std::make_unique<SafeHtmlDocument>())
    , m_changed(std::move(changed))
    , m_lastHtml(html)
    , m_source(html)
{
    m_syncing = true;
    fillNotificationDocument(*m_document, html, m_blocks);
    m_syncing = false;
    // What the rich-text view would drop stays source, untouched until it is edited.
    NotificationBlockMap probe;
    m_keptAsSource = !survivesRichTextImport(probe.lift(html.trimmed()));
    m_sourceMode = m_keptAsSource;
    // The document names changed ranges only once it has a layout.
    m_document->documentLayout();
    // A text edit names its range first; a change of formats alone names none and keeps the
    // blocks' revisions, so then every block is written afresh.
    connect(m_document.get(), &QTextDocument::contentsChange, this,
            [this](int from, int removed, int added) {
                forgetExportedBlocks(*m_document, from, std::max(removed, added));
                m_rangeNamed = true;
            });
    connect(m_document.get(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_rangeNamed)
            forgetExportedBlocks(*m_document, 0, m_document->characterCount());
        m_rangeNamed = false;
        documentChanged();
    });
}

NotificationHtmlEditorModel::~NotificationHtmlEditorModel()
{
    disconnect(m_document.get(), nullptr, this, nullptr);
}

void NotificationHtmlEditorModel::documentChanged()
{
    if (m_syncing || m_sourceMode)
        return;
    emitHtml(notificationDocumentHtml(*m_document, m_blocks));
}

void NotificationHtmlEditorModel::emitHtml(const QString &html)
{
    if (m_source != html) {
        m_source = html;
        m_sourceCursor = static_cast<int>(html.size());
        Q_EMIT sourceTextChanged();
    }
    if (html == m_lastHtml)
        return;
    m_lastHtml = html;
    if (m_changed)
        m_changed(html);
}

void NotificationHtmlEditorModel::sourceEdited(const QString &text)
{
    // The field already shows the text.
    m_source = text;
    emitHtml(text);
}

void NotificationHtmlEditorModel::setSourceMode(bool source)
{
    if (source == m_sourceMode)
        return;
    m_sourceMode = source;
    if (!source)
        syncFromIncoming(m_source);
}

void NotificationHtmlEditorModel::takeIncoming(const QString &html)
{
    if (html == m_lastHtml || html == m_source)
        return;
    syncFromIncoming(html);
}

void NotificationHtmlEditorModel::syncFromIncoming(const QString &html)
{
    m_syncing = true;
    fillNotificationDocument(*m_document, html, m_blocks);
    m_syncing = false;
    if (m_source != html) {
        m_source = html;
        m_sourceCursor = static_cast<int>(html.size());
        Q_EMIT sourceTextChanged();
    }
    m_lastHtml = html;
}

void NotificationHtmlEditorModel::insertSnippet(QTextCursor &cursor, int from, int to,
                                                const QString &snippet)
{
    if (m_sourceMode) {
        const int size = static_cast<int>(m_source.size());
        if (from < 0 || to < 0)
            from = to = size;
        const int start = std::clamp(std::min(from, to), 0, size);
        const int end = std::clamp(std::max(from, to), 0, size);
        const QString text = m_source.left(start) + snippet + m_source.mid(end);
        m_sourceCursor = start + static_cast<int>(snippet.size());
        const int keep = m_sourceCursor;
        emitHtml(text);
        m_sourceCursor = keep;
        Q_EMIT sourceTextChanged();
        return;
    }
    // The rich-text view: the cursor's selection, plain text; the listener tells the change.
    cursor.insertText(snippet, QTextCharFormat());
}

void NotificationHtmlEditorModel::insertBlock(QTextCursor &cursor, const QString &fragment,
                                              const QString &kind)
{
    const QString label = m_blocks.add(kind, fragment);
    insertNotificationBlock(cursor, label);
}

void NotificationHtmlEditorModel::insertOrderTable(QTextCursor &cursor, int from, int to)
{
    if (m_sourceMode)
        insertSnippet(cursor, from, to, notificationOrderTableSnippet());
    else
        insertBlock(cursor, notificationOrderTableSnippet(), QStringLiteral("Order items"));
}

void NotificationHtmlEditorModel::insertRepeatItems(QTextCursor &cursor, int from, int to)
{
    if (m_sourceMode)
        insertSnippet(cursor, from, to, notificationRepeatSnippet());
    else
        insertBlock(cursor, notificationRepeatSnippet(), QStringLiteral("Repeated order items"));
}

} // namespace kelvra

#include "moc_notification_template_blocks.cpp"
