#pragma once
// A rich-text field: a row of formatting buttons (scrolling sideways when narrow) over a text
// editor whose document is a SafeTextDocument, so neither loading HTML nor pasting it fetches
// anything. Optionally, a sentence typed begins with a capital letter.

#include <QtWidgets/QWidget>

class QTextEdit;
class QToolButton;

namespace kelvra {

class SafeTextDocument;

class RichTextEditor : public QWidget {
    Q_OBJECT
public:
    RichTextEditor(const QString &placeholder, int editorHeight, QWidget *parent = nullptr);
    ~RichTextEditor() override;

    SafeTextDocument *document() const { return m_document; }
    QTextEdit *editor() const { return m_editor; }
    // The formatting buttons by name: "bold", "italic", "underline", "strike", "bullets",
    // "numbers".
    QToolButton *formatButton(const QString &name) const;
    // A letter typed where a sentence begins is written in upper case (off at first).
    void setSentenceCapitalisation(bool on);
    bool sentenceCapitalisation() const;

private:
    QToolButton *addFormat(const QString &name, const QString &text, const QString &tip);

    SafeTextDocument *m_document = nullptr;
    QTextEdit *m_editor = nullptr;
    QWidget *m_toolbar = nullptr;
};

} // namespace kelvra
