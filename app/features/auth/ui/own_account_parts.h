#pragma once
// The parts of the two pages that sign in to a person's own account beside the terminal's
// session: a two-segment switch, a captioned field with its message, and the wrapped texts
// those pages show, all plain text.

#include "ui_common/line_icon.h"

#include <QtCore/QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kelvra {

struct SegmentChoice {
    QString text;
    QString objectName;
    std::optional<LineIcon> icon = std::nullopt;
};

struct SegmentSwitch {
    QWidget *row = nullptr;
    QPushButton *first = nullptr;
    QPushButton *second = nullptr;
};

// Two exclusive checkable segments in one row added to `column`; the first is checked.
SegmentSwitch addSegmentSwitch(QVBoxLayout *column, QWidget *parent, const SegmentChoice &first,
                               const SegmentChoice &second);

struct CaptionedField {
    QWidget *row = nullptr;
    QLineEdit *field = nullptr;
    QLabel *error = nullptr; // hidden while empty
};

// Caption, field and the message under it, added to `column`. `secret` masks the field and
// keeps no undo history.
CaptionedField addCaptionedField(QVBoxLayout *column, QWidget *parent, const QString &caption,
                                 const QString &objectName, bool secret = false);

// A wrapped plain-text line added to `column`; `textStyle` may be empty.
QLabel *addPlainLine(QVBoxLayout *column, QWidget *parent, const QString &objectName,
                     const QString &textStyle = {});

// Sets the field's text when it differs, so the cursor stays where the person typed.
void syncFieldText(QLineEdit *field, const QString &text);
// Shows `text` in `label`, hidden when there is none.
void showOptionalText(QLabel *label, const std::optional<QString> &text);

} // namespace kelvra
