#include "ui_common/rich_text/rich_text_editor.h"

#include "foundation/html/safe_html_document.h"

#include <QtCore/QUrl>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextList>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Typing at the cursor begins a sentence: nothing is selected, and before the cursor in its
// paragraph stands nothing but blanks, or a blank after the last ".", "!" or "?".
bool richTextStartsSentence(const QTextCursor &cursor)
{
    if (cursor.hasSelection())
        return false;
    const QString before = cursor.block().text().left(cursor.positionInBlock());
    if (before.trimmed().isEmpty())
        return true;
    if (!before.back().isSpace())
        return false;
    const QChar last = before.trimmed().back();
    return last == u'.' || last == u'!' || last == u'?';
}

// Pasted HTML is read into the safe document like any other.
class RichTextEditArea final : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

    bool capitaliseSentences = false;

protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }

    void keyPressEvent(QKeyEvent *event) override
    {
        const QString typed = event->text();
        if (capitaliseSentences && typed.size() == 1 && typed.at(0).isLower() &&
            richTextStartsSentence(textCursor())) {
            QKeyEvent upper(event->type(), event->key(), event->modifiers(), typed.toUpper(),
                            event->isAutoRepeat(), ushort(event->count()));
            QTextEdit::keyPressEvent(&upper);
            event->setAccepted(upper.isAccepted());
            return;
        }
        QTextEdit::keyPressEvent(event);
    }
};

void richTextToggleList(QTextEdit *editor, QTextListFormat::Style style)
{
    QTextCursor cursor = editor->textCursor();
    cursor.beginEditBlock();
    if (QTextList *list = cursor.currentList(); list && list->format().style() == style) {
        // Off again: the block leaves the list.
        list->remove(cursor.block());
        QTextBlockFormat plain = cursor.blockFormat();
        plain.setIndent(0);
        cursor.setBlockFormat(plain);
    } else {
        QTextListFormat format;
        format.setStyle(style);
        cursor.createList(format);
    }
    cursor.endEditBlock();
}

// The formats clearing leaves as they were: what is not inline formatting (objects such as a
// kept block keep their type and data).
bool richTextKeepsFormat(const QTextCharFormat &format)
{
    return format.isImageFormat() || format.objectType() != QTextFormat::NoObject;
}

} // namespace

QStringList RichTextEditor::standardTools()
{
    return {u"bold"_s, u"italic"_s, u"underline"_s, u"strike"_s, u"bullets"_s, u"numbers"_s};
}

RichTextEditor::RichTextEditor(const QString &placeholder, int editorHeight, QWidget *parent,
                               const QStringList &tools)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"richTextToolbarScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    m_toolbar = new QWidget(scroll);
    m_toolbar->setObjectName(u"richTextToolbar"_s);
    auto *row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    scroll->setWidget(m_toolbar);
    column->addWidget(scroll);

    m_editor = new RichTextEditArea(this);
    m_editor->setObjectName(u"richTextEditor"_s);
    m_document = new SafeHtmlDocument(m_editor);
    m_editor->setDocument(m_document);
    m_editor->setPlaceholderText(placeholder);
    m_editor->setAcceptRichText(true);
    m_editor->setFixedHeight(editorHeight);
    m_editor->setTabChangesFocus(true);
    column->addWidget(m_editor);

    for (const QString &name : tools)
        addTool(name);
    row->addStretch(1);
    scroll->setFixedHeight(m_toolbar->sizeHint().height() + 4);

    // The buttons show the format at the cursor.
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this,
            [this](const QTextCharFormat &format) {
                const auto show = [this](const char *name, bool on) {
                    if (QToolButton *button = formatButton(QString::fromLatin1(name)))
                        button->setChecked(on);
                };
                show("bold", format.fontWeight() >= QFont::Bold);
                show("italic", format.fontItalic());
                show("underline", format.fontUnderline() && !format.isAnchor());
                show("strike", format.fontStrikeOut());
                show("link", format.isAnchor());
            });
}

void RichTextEditor::addTool(const QString &name)
{
    if (name == u"undo"_s || name == u"redo"_s) {
        const bool undo = name == u"undo"_s;
        QToolButton *button =
            addFormat(name, undo ? u"\u21b6"_s : u"\u21b7"_s, undo ? u"Undo"_s : u"Redo"_s);
        button->setCheckable(false);
        button->setEnabled(false);
        connect(button, &QToolButton::clicked, this, [this, undo] {
            if (undo)
                m_editor->undo();
            else
                m_editor->redo();
        });
        connect(m_editor, undo ? &QTextEdit::undoAvailable : &QTextEdit::redoAvailable, button,
                &QToolButton::setEnabled);
    } else if (name == u"bold"_s) {
        connect(addFormat(name, u"B"_s, u"Bold"_s), &QToolButton::clicked, this,
                [this](bool on) { m_editor->setFontWeight(on ? QFont::Bold : QFont::Normal); });
    } else if (name == u"italic"_s) {
        connect(addFormat(name, u"I"_s, u"Italic"_s), &QToolButton::clicked, this,
                [this](bool on) { m_editor->setFontItalic(on); });
    } else if (name == u"underline"_s) {
        connect(addFormat(name, u"U"_s, u"Underline"_s), &QToolButton::clicked, this,
                [this](bool on) { m_editor->setFontUnderline(on); });
    } else if (name == u"strike"_s) {
        connect(addFormat(name, u"S"_s, u"Strike-through"_s), &QToolButton::clicked, this,
                [this](bool on) {
                    QTextCharFormat format;
                    format.setFontStrikeOut(on);
                    m_editor->mergeCurrentCharFormat(format);
                });
    } else if (name == u"clear"_s) {
        QToolButton *button = addFormat(name, u"T\u2093"_s, u"Clear formatting"_s);
        button->setCheckable(false);
        connect(button, &QToolButton::clicked, this, &RichTextEditor::clearFormatting);
    } else if (name == u"bullets"_s) {
        QToolButton *button = addFormat(name, u"\u2022"_s, u"Bulleted list"_s);
        button->setCheckable(false);
        connect(button, &QToolButton::clicked, this,
                [this] { richTextToggleList(m_editor, QTextListFormat::ListDisc); });
    } else if (name == u"numbers"_s) {
        QToolButton *button = addFormat(name, u"1."_s, u"Numbered list"_s);
        button->setCheckable(false);
        connect(button, &QToolButton::clicked, this,
                [this] { richTextToggleList(m_editor, QTextListFormat::ListDecimal); });
    } else if (name == u"link"_s) {
        QToolButton *button = addFormat(name, u"\U0001F517"_s, u"Link"_s);
        button->setCheckable(false);
        connect(button, &QToolButton::clicked, this, &RichTextEditor::askForLink);
    } else {
        return;
    }
    m_tools << name;
}

void RichTextEditor::setDocument(SafeHtmlDocument *document)
{
    m_editor->setDocument(document);
    m_document = document;
    if (QToolButton *undo = formatButton(u"undo"_s))
        undo->setEnabled(document->isUndoAvailable());
    if (QToolButton *redo = formatButton(u"redo"_s))
        redo->setEnabled(document->isRedoAvailable());
}

QStringList RichTextEditor::toolNames() const
{
    return m_tools;
}

void RichTextEditor::setSentenceCapitalisation(bool on)
{
    static_cast<RichTextEditArea *>(m_editor)->capitaliseSentences = on;
}

bool RichTextEditor::sentenceCapitalisation() const
{
    return static_cast<RichTextEditArea *>(m_editor)->capitaliseSentences;
}

void RichTextEditor::useLightTheme(const QColor &primary)
{
    const QColor page(Qt::white);
    const QColor ink(0x1f, 0x1f, 0x23);
    QPalette light = m_editor->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        light.setColor(group, QPalette::Base, page);
        light.setColor(group, QPalette::Window, page);
        light.setColor(group, QPalette::Text, ink);
        light.setColor(group, QPalette::WindowText, ink);
        light.setColor(group, QPalette::Highlight, primary);
        light.setColor(group, QPalette::HighlightedText, page);
        light.setColor(group, QPalette::Link, primary);
        light.setColor(group, QPalette::PlaceholderText, QColor(0x75, 0x75, 0x7a));
    }
    m_editor->setPalette(light);
    // The application's style sheet would paint the field in its own colours otherwise.
    m_editor->setStyleSheet(u"QTextEdit { background: %1; color: %2; "
                            "selection-background-color: %3; selection-color: %1; }"_s.arg(
                                page.name(), ink.name(), primary.name()));
}

bool RichTextEditor::linkAddressAllowed(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u' '))
        return false;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http"_s || scheme == u"https"_s)
        return !url.host().isEmpty();
    if (scheme == u"mailto"_s)
        return url.path().contains(u'@');
    return false;
}

bool RichTextEditor::applyLink(const QString &address)
{
    if (!linkAddressAllowed(address))
        return false;
    const QString href = address.trimmed();
    QTextCursor cursor = m_editor->textCursor();
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(href);
    link.setFontUnderline(true);
    link.setForeground(m_editor->palette().color(QPalette::Link));
    if (cursor.hasSelection()) {
        cursor.mergeCharFormat(link);
    } else {
        cursor.insertText(href, link);
        // What is typed next is plain text again.
        cursor.setCharFormat(QTextCharFormat());
        m_editor->setTextCursor(cursor);
    }
    return true;
}

void RichTextEditor::clearFormatting()
{
    QTextCursor cursor = m_editor->textCursor();
    if (!cursor.hasSelection()) {
        m_editor->setCurrentCharFormat(QTextCharFormat());
        return;
    }
    // Fragment by fragment, so an object in the selection keeps what makes it one. The ranges
    // are taken first: a changed format merges fragments under the iterator.
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QList<std::pair<int, int>> ranges;
    for (QTextBlock block = m_document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from < to && !richTextKeepsFormat(fragment.charFormat()))
                ranges.append({from, to});
        }
    }
    cursor.beginEditBlock();
    for (const auto &[from, to] : ranges) {
        QTextCursor piece(m_document);
        piece.setPosition(from);
        piece.setPosition(to, QTextCursor::KeepAnchor);
        piece.setCharFormat(QTextCharFormat());
    }
    cursor.endEditBlock();
}

void RichTextEditor::askForLink()
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"richTextLinkDialog"_s);
    dialog->setWindowTitle(u"Link"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(dialog);
    auto *field = new QLineEdit(dialog);
    field->setObjectName(u"richTextLinkAddress"_s);
    field->setPlaceholderText(u"https://"_s);
    const QTextCharFormat current = m_editor->textCursor().charFormat();
    if (current.isAnchor())
        field->setText(current.anchorHref());
    layout->addWidget(field);
    auto *hint = new QLabel(u"Enter an http, https or mailto address."_s, dialog);
    hint->setTextFormat(Qt::PlainText);
    layout->addWidget(hint);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(u"Apply"_s);
    const auto check = [ok, field] { ok->setEnabled(linkAddressAllowed(field->text())); };
    check();
    connect(field, &QLineEdit::textChanged, dialog, check);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, dialog, [this, dialog, field] {
        if (applyLink(field->text()))
            dialog->accept();
    });
    layout->addWidget(buttons);
    dialog->open();
}

RichTextEditor::~RichTextEditor()
{
    // The editor goes after the buttons: what it signals on its way out reaches none of them.
    m_editor->disconnect(this);
}

QToolButton *RichTextEditor::addFormat(const QString &name, const QString &text, const QString &tip)
{
    auto *button = new QToolButton(m_toolbar);
    button->setObjectName(u"richTextFormat_"_s + name);
    button->setText(text);
    button->setToolTip(tip);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    static_cast<QHBoxLayout *>(m_toolbar->layout())->addWidget(button);
    return button;
}

QToolButton *RichTextEditor::formatButton(const QString &name) const
{
    return m_toolbar->findChild<QToolButton *>(u"richTextFormat_"_s + name);
}

} // namespace kelvra
