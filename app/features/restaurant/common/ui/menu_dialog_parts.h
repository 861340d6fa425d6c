#pragma once
// Pieces the menu, category and item dialogs share: the Save button (a check before its
// label, a small turning ring in its place while saving), the Cancel button, and the few
// layout helpers that keep the three forms alike.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QHBoxLayout;
class QIcon;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class ProgressRing;
class ProviderContainer;

// Chips in rows that wrap when the width runs out, `spacing` apart both ways.
class MenuDialogFlowLayout : public QLayout {
public:
    explicit MenuDialogFlowLayout(QWidget *parent, int spacing);
    ~MenuDialogFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    int place(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_gap;
};

// A checkable chip (an outlined button that shows when chosen).
QPushButton *menuDialogChip(const QString &label, QWidget *parent);

// A plain-text field two lines high.
QPlainTextEdit *menuDialogTwoLines(const QString &text, const QString &objectName, QWidget *parent);

// The short outcome message of a menu dialog, 4 s over the bottom of `anchor`'s window.
void showMenuDialogMessage(QWidget *anchor, ProviderContainer &container, const QString &text);

class MenuDialogSaveButton : public QPushButton {
    Q_OBJECT
public:
    MenuDialogSaveButton(const QString &label, QWidget *parent = nullptr);

    // While saving the button is disabled and shows the ring where the check was.
    void setSaving(bool saving);
    bool isSaving() const { return m_saving; }
    ProgressRing *ring() const { return m_ring; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeRing();

    ProgressRing *m_ring = nullptr;
    QIcon m_check;
    bool m_saving = false;
};

// A filled Save button running `action` when clicked.
MenuDialogSaveButton *menuDialogSaveButton(const QString &label, std::function<void()> action,
                                           QWidget *parent);
// A text button "Cancel" running `action` when clicked; the dialogs disable it while saving.
QPushButton *menuDialogCancelButton(std::function<void()> action, QWidget *parent);

// The frame of a menu dialog: a heading, a scrolling column for the form and an action row
// at the bottom (right-aligned). The dialog is at most `maxWidth` wide and, once shown, as
// tall as its form needs, within the window it opens over.
struct MenuDialogFrame {
    QLabel *heading = nullptr;
    QScrollArea *scroll = nullptr;
    QWidget *body = nullptr;
    QVBoxLayout *column = nullptr;
    QHBoxLayout *actions = nullptr;
};
MenuDialogFrame buildMenuDialogFrame(QDialog *dialog, const QString &title, int maxWidth);
// Sizes a framed dialog: its full width, and as tall as its form within the window it opens
// over (the form scrolls beyond that).
void fitMenuDialog(QDialog *dialog, const MenuDialogFrame &frame);

// Expand-more (closed) or expand-less (open) arrow.
QIcon menuDialogExpandIcon(bool open);

// A field's caption above it and, when given, a muted explanatory line below it; the error
// label (hidden) follows when `error` is given. Added to `column`.
void addMenuDialogField(QVBoxLayout *column, const QString &caption, QWidget *field,
                        const QString &helper = QString(), QLabel **error = nullptr);
// Shows or hides a field's error line and marks the field.
void showMenuDialogError(QLabel *error, QWidget *field, const std::optional<QString> &message);
// A switch with its title and a muted line (object name + "Subtitle"), the switch at the end
// of the row; the switch's parent is the row.
QCheckBox *addMenuDialogSwitch(QVBoxLayout *column, const QString &title, const QString &subtitle,
                               const QString &objectName);
// A muted line of plain text, one line (the dialogs' notes are short).
QLabel *menuDialogMutedLine(const QString &text, QWidget *parent);

} // namespace kelvra
