#pragma once
// The pieces the back office's full-page editors share: the header's save actions ("Cancel",
// a ring while saving, "Save"), the fields' error lines and the scrolling body the form sits in.

#include <QtCore/QString>

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

namespace kelvra {

class AppBar;
class ProgressRing;

struct EditorSaveActions {
    QPushButton *cancel = nullptr;
    // Hidden at first.
    ProgressRing *ring = nullptr;
    QPushButton *save = nullptr;
};

// Appends the actions to the bar, named `prefix` + "Cancel" and `prefix` + "Save".
EditorSaveActions addEditorSaveActions(AppBar *bar, const QString &prefix);

// The message under a form field, in the error colour; hidden until given a text.
QLabel *fieldErrorLabel(QWidget *parent);

// A frameless scroll area whose widget follows its width.
QScrollArea *makeEditorScroll(QWidget *parent, const QString &objectName);

} // namespace kelvra
