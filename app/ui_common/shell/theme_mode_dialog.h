#pragma once
// The theme choice: "System", "Light" and "Dark", the active one marked. Choosing a row closes
// the dialog with that mode; "Close" closes it without one.

#include "foundation/theme/theme_mode.h"

#include <QtCore/QList>
#include <QtWidgets/QDialog>

#include <optional>

class QPushButton;

namespace kelvra {

class ThemeOptionRow;

class ThemeModeDialog : public QDialog {
    Q_OBJECT
public:
    explicit ThemeModeDialog(ThemeMode activeMode, QWidget *parent = nullptr);

    QList<ThemeOptionRow *> rows() const { return m_rows; }
    QPushButton *closeButton() const { return m_close; }
    // The mode of the row chosen; nullopt when closed without a choice.
    std::optional<ThemeMode> chosenMode() const { return m_chosen; }

private:
    QList<ThemeOptionRow *> m_rows;
    QPushButton *m_close = nullptr;
    std::optional<ThemeMode> m_chosen;
};

} // namespace kelvra
