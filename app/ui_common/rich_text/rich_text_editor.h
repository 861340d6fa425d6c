#pragma once
// A rich-text field: a row of formatting buttons (scrolling sideways when narrow) over a text
// editor whose document is a SafeHtmlDocument, so neither loading HTML nor pasting it fetches
// anything. Optionally, a sentence typed begins with a capital letter.

#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

class QTextEdit;
class QToolButton;

namespace kelvra {

class SafeHtmlDocument;

class RichTextEditor : public QWidget {
    Q_OBJECT
public:
    // The toolbar's buttons, in the order given, by name: "undo", "redo", "bold", "italic",
    // "underline", "strike", "clear" (clear formatting), "numbers", "bullets" and "link".
    // Standard: bold, italic, underline, strike, bullets and numbers.
    static QStringList standardTools();
    RichTextEditor(const QString &placeholder, int editorHeight, QWidget *parent = nullptr,
                   const QStringList &tools = standardTools());
    ~RichTextEditor() override;

    SafeHtmlDocument *document() const { return m_document; }
    // Edits `document` instead of the editor's own; the caller keeps it alive while shown.
    void setDocument(SafeHtmlDocument *document);
    QTextEdit *editor() const { return m_editor; }
    QToolButton *formatButton(const QString &name) const;
    QStringList toolNames() const;
    // A letter typed where a sentence begins is written in upper case (off at first).
    void setSentenceCapitalisation(bool on);
    bool sentenceCapitalisation() const;
    // The writing area drawn light (white page, dark text) with `primary` for the selection
    // and links, whatever the application's own brightness.
    void useLightTheme(const QColor &primary);

    // Only an http or https address with a host, or a mailto address, may become a link.
    static bool linkAddressAllowed(const QString &address);
    // Makes the selection (or, with none, the address itself inserted at the cursor) a link to
    // `address`; false, and nothing changed, for an address that is not allowed.
    bool applyLink(const QString &address);
    // Inline formats and links leave the selection (or the format typed next, with none).
    void clearFormatting();

private:
    QToolButton *addFormat(const QString &name, const QString &text, const QString &tip);
    void addTool(const QString &name);
    void askForLink();

    SafeHtmlDocument *m_document = nullptr;
    QTextEdit *m_editor = nullptr;
    QWidget *m_toolbar = nullptr;
    QStringList m_tools;
};

} // namespace kelvra
