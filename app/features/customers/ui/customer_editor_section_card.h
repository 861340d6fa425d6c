#pragma once
// One titled card of the customer editor (profile, notes, tags, addresses, ...).

#include <QtCore/QString>
#include <QtWidgets/QFrame>

class QLabel;
class QVBoxLayout;

namespace kelvra {

class CustomerEditorSectionCard : public QFrame {
    Q_OBJECT
public:
    CustomerEditorSectionCard(const QString &title, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    // Where the card's content goes.
    QVBoxLayout *body() const { return m_body; }

private:
    QLabel *m_title = nullptr;
    QVBoxLayout *m_body = nullptr;
};

// A muted explanatory line under a field or switch.
QLabel *customerEditorHint(const QString &text, QWidget *parent);

} // namespace kelvra
