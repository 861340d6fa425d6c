#pragma once
// The editing rows of the receipt settings screen. They hold only editing state: a text row
// keeps the last value known to be in force and sends a change when it commits; a number row
// keeps the number it shows. The stored values come from the screen on every state change.

#include <QtCore/QString>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace kelvra {

class QuantityStepper;
enum class LineIcon;

// A collapsible card: a bold title with its icon, collapsed at first.
class ReceiptSettingsSection : public QWidget {
    Q_OBJECT
public:
    ReceiptSettingsSection(const QString &title, LineIcon icon, QWidget *parent);

    QToolButton *header() const { return m_header; }
    QWidget *body() const { return m_body; }
    bool isExpanded() const;
    void setExpanded(bool expanded);

private:
    QToolButton *m_header = nullptr;
    QWidget *m_body = nullptr;
};

// One line of text: commits on Enter or when it loses focus, the trimmed text, none when empty.
class ReceiptTextTile : public QWidget {
    Q_OBJECT
public:
    // Answers whether the value was taken (a refused one stays in the field, uncommitted).
    using Commit = std::function<bool(const std::optional<QString> &value)>;

    ReceiptTextTile(const QString &label, const QString &hint, int maxLength, Commit commit,
                    QWidget *parent);

    QString label() const { return m_label; }
    QLineEdit *field() const { return m_field; }
    // The stored value, on every state change: a new one is taken over unless it is what the
    // tile last sent or what the field already shows.
    void showValue(const std::optional<QString> &value);
    // Typed but not committed.
    bool isEdited() const;
    // The value the field would send.
    std::optional<QString> typedValue() const;
    void commit();

Q_SIGNALS:
    void edited();

private:
    QString m_label;
    int m_maxLength;
    QLineEdit *m_field = nullptr;
    QString m_initial;
    std::optional<QString> m_stored;
    Commit m_commit;
};

// Several lines: grows from 2 to `maxLines` lines; commits only when it loses focus (Enter
// breaks the line), the text as typed.
class ReceiptMultiLineTile : public QWidget {
    Q_OBJECT
public:
    using Commit = std::function<bool(const QString &text)>;

    ReceiptMultiLineTile(const QString &label, int maxLines, Commit commit, QWidget *parent);

    QString label() const { return m_label; }
    QPlainTextEdit *field() const { return m_field; }
    void showValue(const QString &value);
    bool isEdited() const;
    QString typedText() const;
    void commit();

Q_SIGNALS:
    void edited();

private:
    void fitHeight();

    QString m_label;
    int m_maxLines;
    QPlainTextEdit *m_field = nullptr;
    QString m_initial;
    std::optional<QString> m_stored;
    Commit m_commit;
};

// Minus, the number, plus, between a minimum and a maximum; each press sends one change.
class ReceiptNumberTile : public QWidget {
    Q_OBJECT
public:
    using Commit = std::function<void(int value)>;

    ReceiptNumberTile(const QString &label, int minimum, int maximum, Commit commit,
                      QWidget *parent);

    QuantityStepper *stepper() const { return m_stepper; }
    int value() const;
    // Taken over only when it differs from the value of the previous state.
    void showValue(int value);

private:
    QuantityStepper *m_stepper = nullptr;
    std::optional<int> m_shownStored;
    Commit m_commit;
};

// The multi-line field that says when it loses the focus.
class ReceiptMultiLineField : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

Q_SIGNALS:
    void focusLost();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace kelvra
