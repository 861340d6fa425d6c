#pragma once
// Password and PIN fields keep nothing an undo could bring back.

class QLineEdit;

namespace kelvra {

// No undo or redo by key or context menu while the field lives.
void protectSecretField(QLineEdit *field);
// Empties the field and its undo history (QLineEdit::clear() is itself undoable).
void emptySecretField(QLineEdit *field);

} // namespace kelvra
