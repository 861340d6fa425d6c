#pragma once
// A dialog (or sheet) a flow creates, awaits and then deletes, while a QObject parent may take
// it down first: a screen that goes while the dialog is open, or while a write the dialog
// started is still in flight. Qt deletes the child with its parent; this guard then deletes
// only what is still alive, where a std::unique_ptr would delete it a second time. After every
// await the flow tests the guard before it touches the dialog.

#include <QtCore/QPointer>

namespace kelvra {

template<typename Dialog> class HeldDialog {
public:
    explicit HeldDialog(Dialog *dialog)
        : m_dialog(dialog)
    {}
    ~HeldDialog() { delete m_dialog.data(); }
    HeldDialog(const HeldDialog &) = delete;
    HeldDialog &operator=(const HeldDialog &) = delete;

    // Null once the dialog is gone.
    Dialog *get() const { return m_dialog.data(); }
    Dialog *operator->() const { return m_dialog.data(); }
    explicit operator bool() const { return !m_dialog.isNull(); }

private:
    QPointer<Dialog> m_dialog;
};

} // namespace kelvra
