#pragma once
// The editor's tags: the tags as removable chips, wrapped 6 apart, above one input. Enter
// adds the trimmed text unless it is empty or already a tag; the input is cleared either
// way. Removing a chip removes every tag equal to it. Text not submitted is not a tag.

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace kelvra {

class CustomerEditorForm;

class CustomerTagsField : public QWidget {
    Q_OBJECT
public:
    CustomerTagsField(CustomerEditorForm &form, QWidget *parent = nullptr);

    QLineEdit *input() const { return m_input; }
    const QList<QToolButton *> &chips() const { return m_chips; }
    // Draws the form's tags again.
    void refresh();

private:
    void submit();

    CustomerEditorForm &m_form;
    QWidget *m_chipArea = nullptr;
    QList<QToolButton *> m_chips;
    QLineEdit *m_input = nullptr;
};

} // namespace kelvra
