#include "ui_common/rich_text/rich_text_editor.h"

#include "ui_common/rich_text/safe_text_document.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextList>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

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

} // namespace

RichTextEditor::RichTextEditor(const QString &placeholder, int editorHeight, QWidget *parent)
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
    m_document = new SafeTextDocument(m_editor);
    m_editor->setDocument(m_document);
    m_editor->setPlaceholderText(placeholder);
    m_editor->setAcceptRichText(true);
    m_editor->setFixedHeight(editorHeight);
    m_editor->setTabChangesFocus(true);
    column->addWidget(m_editor);

    QToolButton *bold = addFormat(u"bold"_s, u"B"_s, u"Bold"_s);
    connect(bold, &QToolButton::clicked, this,
            [this](bool on) { m_editor->setFontWeight(on ? QFont::Bold : QFont::Normal); });
    QToolButton *italic = addFormat(u"italic"_s, u"I"_s, u"Italic"_s);
    connect(italic, &QToolButton::clicked, this, [this](bool on) { m_editor->setFontItalic(on); });
    QToolButton *underline = addFormat(u"underline"_s, u"U"_s, u"Underline"_s);
    connect(underline, &QToolButton::clicked, this,
            [this](bool on) { m_editor->setFontUnderline(on); });
    QToolButton *strike = addFormat(u"strike"_s, u"S"_s, u"Strike-through"_s);
    connect(strike, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontStrikeOut(on);
        m_editor->mergeCurrentCharFormat(format);
    });
    QToolButton *bullets = addFormat(u"bullets"_s, u"\u2022"_s, u"Bulleted list"_s);
    bullets->setCheckable(false);
    connect(bullets, &QToolButton::clicked, this,
            [this] { richTextToggleList(m_editor, QTextListFormat::ListDisc); });
    QToolButton *numbers = addFormat(u"numbers"_s, u"1."_s, u"Numbered list"_s);
    numbers->setCheckable(false);
    connect(numbers, &QToolButton::clicked, this,
            [this] { richTextToggleList(m_editor, QTextListFormat::ListDecimal); });
    row->addStretch(1);
    scroll->setFixedHeight(m_toolbar->sizeHint().height() + 4);

    // The buttons show the format at the cursor.
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this,
            [bold, italic, underline, strike](const QTextCharFormat &format) {
                bold->setChecked(format.fontWeight() >= QFont::Bold);
                italic->setChecked(format.fontItalic());
                underline->setChecked(format.fontUnderline());
                strike->setChecked(format.fontStrikeOut());
            });
}

void RichTextEditor::setSentenceCapitalisation(bool on)
{
    static_cast<RichTextEditArea *>(m_editor)->capitaliseSentences = on;
}

bool RichTextEditor::sentenceCapitalisation() const
{
    return static_cast<RichTextEditArea *>(m_editor)->capitaliseSentences;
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
