#pragma once
// The e-mail body editor: a rich-text view whose order tables and repeat sections stand as one
// block each (kept byte for byte), and an "HTML source" view; the insert menu puts the order
// items, the totals or a placeholder at the cursor. Each distinct new HTML text reaches
// `onChanged` once. A body the rich-text view cannot keep opens as source with a notice.

#include <QtCore/QStringList>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtWidgets/QWidget>

#include <functional>

#ifdef Q_MOC_RUN
// moc reads this header alone: it is told the interface Qt declares.
Q_DECLARE_INTERFACE(QTextObjectInterface, "org.qt-project.Qt.QTextObjectInterface")
#endif

class QLabel;
class QMenu;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class NotificationHtmlEditorModel;
class RichTextEditor;

// Draws a kept block as one framed line holding its label.
class NotificationBlockBuilder : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override;
};

class HtmlTemplateEditor : public QWidget {
    Q_OBJECT
public:
    HtmlTemplateEditor(const QString &html, const QStringList &placeholders,
                       std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    ~HtmlTemplateEditor() override;

    // A new text from the caller, taken in without telling back.
    void setHtml(const QString &html);

    NotificationHtmlEditorModel &model() { return *m_model; }
    RichTextEditor *richText() const { return m_rich; }
    QPlainTextEdit *sourceField() const { return m_source; }
    QToolButton *sourceToggle() const { return m_sourceToggle; }
    QToolButton *insertButton() const { return m_insert; }
    QLabel *notice() const { return m_notice; }
    // The insert menu's entries as now offered.
    QStringList insertEntries() const;
    void choose(const QString &value);

private:
    void showMode();
    void fillMenu();

    QStringList m_placeholders;
    std::unique_ptr<NotificationHtmlEditorModel> m_model;
    RichTextEditor *m_rich = nullptr;
    QPlainTextEdit *m_source = nullptr;
    QStackedWidget *m_views = nullptr;
    QToolButton *m_sourceToggle = nullptr;
    QToolButton *m_insert = nullptr;
    QMenu *m_menu = nullptr;
    QLabel *m_notice = nullptr;
    bool m_settingSource = false;
};

} // namespace kelvra
