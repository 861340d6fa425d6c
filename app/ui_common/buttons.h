#pragma once
// Push buttons in the kinds the theme's style sheet draws (QPushButton[kind="…"]). A button
// gets its kind here, so a new screen cannot ask for a look the sheet does not know.

#include <QtCore/QString>

class QAbstractButton;
class QIcon;
class QPushButton;
class QWidget;

namespace kelvra {

// A plain QPushButton is drawn as an elevated one.
enum class ButtonKind { elevated, filled, outlined, text };

// The name the style sheet selects on.
QString buttonKindName(ButtonKind kind);

// For buttons made elsewhere: a dialog's button box, a subclass's own constructor. Set it
// before the button is first shown; after that, a change needs a repolish
// (setStyleProperty).
void setButtonKind(QAbstractButton *button, ButtonKind kind);

// The text is shown as written: an "&" in it is no mnemonic.
QPushButton *makeButton(ButtonKind kind, const QString &text, QWidget *parent = nullptr);
// A text that a button or tab shows as written: every "&" doubled, so none reads as a keyboard
// mnemonic ("Seat & start order", not "Seat _start order").
QString withoutMnemonic(QString text);
QPushButton *makeButton(ButtonKind kind, const QIcon &icon, const QString &text,
                        QWidget *parent = nullptr);

} // namespace kelvra
