#pragma once
// The floor plan setup page's dialogs: plan, section, table and bulk add. Each edits its
// draft; Save with a blank name closes it without saving. A save that fails keeps the dialog
// open with the failure under its fields, so pressing Save again resends the same write under
// the same idempotency key (a fresh key only once the form was changed).

#include "data/models/restaurant/floor_plan_model.h"
#include "features/restaurant/common/ui/menu_dialog_parts.h"
#include "features/restaurant/floor/state/floor_plan_editor_model.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtGui/QIcon>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

// The frame the four dialogs share: a title, the form, the failure line and Cancel / Save.
class FloorEditorDialog : public QDialog {
    Q_OBJECT
public:
    // Sends the dialog's write with its key; true when it succeeded. The failure's text comes
    // from `failureText` afterwards.
    using Save = std::function<QCoro::Task<bool>(QString key)>;

    ~FloorEditorDialog() override;

    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *failureLabel() const { return m_failure; }
    bool isSaving() const { return m_saving; }

    void setSave(Save save, std::function<std::optional<QString>()> failureText);
    // What Save does: blank name → rejected; otherwise the write.
    void submit();
    // Ignored while a save runs: its answer decides.
    void reject() override;

protected:
    FloorEditorDialog(QWidget *parent, const QString &title, int maxWidth,
                      const QString &saveLabel);
    QVBoxLayout *column() const;
    QWidget *body() const;
    // False when nothing is to be saved (a blank name): the dialog closes.
    virtual bool hasSomethingToSave() const = 0;
    // What the write would send now, for its key.
    virtual Json sentForm() const = 0;
    void finishFrame();

private:
    QCoro::Task<> runSave();

    MenuDialogFrame m_frame;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_failure = nullptr;
    Save m_write;
    std::function<std::optional<QString>()> m_failureText;
    FloorEditorWriteKey m_key;
    bool m_saving = false;
    TaskScope m_tasks;
};

class FloorPlanDialog final : public FloorEditorDialog {
    Q_OBJECT
public:
    FloorPlanDialog(QWidget *parent, const std::optional<FloorPlanModel> &existing);
    FloorPlanDraft draft() const;
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *descriptionField() const { return m_description; }
    QCheckBox *activeSwitch() const { return m_active; }

protected:
    bool hasSomethingToSave() const override;
    Json sentForm() const override;

private:
    QLineEdit *m_name = nullptr;
    QLineEdit *m_description = nullptr;
    QCheckBox *m_active = nullptr;
};

class FloorSectionDialog final : public FloorEditorDialog {
    Q_OBJECT
public:
    FloorSectionDialog(QWidget *parent, const std::optional<FloorSectionModel> &existing);
    const FloorSectionDraft &draft() const { return m_draft; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *hexField() const { return m_hex; }
    QCheckBox *activeSwitch() const { return m_active; }
    const QList<QPushButton *> &swatches() const { return m_swatches; }

protected:
    bool hasSomethingToSave() const override;
    Json sentForm() const override;

private:
    void markSwatches();

    FloorSectionDraft m_draft;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_hex = nullptr;
    QCheckBox *m_active = nullptr;
    QList<QPushButton *> m_swatches;
};

class FloorTableDialog final : public FloorEditorDialog {
    Q_OBJECT
public:
    FloorTableDialog(QWidget *parent, const std::optional<TableModel> &existing,
                     const QList<FloorSectionModel> &sections);
    const FloorTableDraft &draft() const { return m_draft; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *numberField() const { return m_number; }
    QComboBox *sectionChoice() const { return m_section; }
    QComboBox *shapeChoice() const { return m_shape; }
    QLineEdit *minField() const { return m_min; }
    QLineEdit *maxField() const { return m_max; }
    QCheckBox *activeSwitch() const { return m_active; }
    QCheckBox *reservableSwitch() const { return m_reservable; }

protected:
    bool hasSomethingToSave() const override;
    Json sentForm() const override;

private:
    FloorTableDraft m_draft;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_number = nullptr;
    QComboBox *m_section = nullptr;
    QComboBox *m_shape = nullptr;
    QLineEdit *m_min = nullptr;
    QLineEdit *m_max = nullptr;
    QCheckBox *m_active = nullptr;
    QCheckBox *m_reservable = nullptr;
};

class FloorBulkAddDialog final : public FloorEditorDialog {
    Q_OBJECT
public:
    FloorBulkAddDialog(QWidget *parent, const QList<TableModel> &tables,
                       const QList<FloorSectionModel> &sections);
    const FloorBulkAddDraft &draft() const { return m_draft; }
    QLineEdit *prefixField() const { return m_prefix; }
    QLineEdit *startField() const { return m_start; }
    QLineEdit *countField() const { return m_count; }
    QLineEdit *seatsField() const { return m_seats; }
    QComboBox *sectionChoice() const { return m_section; }
    QComboBox *shapeChoice() const { return m_shape; }

protected:
    bool hasSomethingToSave() const override;
    Json sentForm() const override;

private:
    FloorBulkAddDraft m_draft;
    QLineEdit *m_prefix = nullptr;
    QLineEdit *m_start = nullptr;
    QLineEdit *m_count = nullptr;
    QLineEdit *m_seats = nullptr;
    QComboBox *m_section = nullptr;
    QComboBox *m_shape = nullptr;
};

// A small round dot of `color` (the theme's primary when it reads as none), for lists.
QIcon floorEditorDotIcon(const std::optional<QColor> &color, int size = 12);
// The outline of a table shape: a square, a circle (round and oval) or a wide rectangle.
QPixmap floorEditorShapePixmap(TableShape shape, const QColor &color, int size = 20);
// The shapes the table dialogs offer; oval is not among them.
const QList<TableShape> &floorEditorOfferedShapes();

} // namespace kelvra
