#pragma once
// A section setting's list of small records (repeatable blocks, collection card overrides):
// rows that are added and edited in a dialog of text fields and reordered by dragging, each
// change reported at once with the whole working list. Given an item template, blocks start
// from it and can also be removed. Nothing here talks to the server: the owner stores the list
// with the section.

#include "features/storefront/state/schema_blocks.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace kelvra {

class BlockListView;
class Clock;

// "Add item" for a new plain block, else "Edit item": one field per entry but "id", a
// collection drop-down for "collection_id". A list or map value is shown as it is and kept.
class SchemaBlockDialog : public QDialog {
    Q_OBJECT
public:
    SchemaBlockDialog(std::optional<Json> item, QList<Json> collections, Clock &clock,
                      QWidget *parent = nullptr);
    // The saved block, once "Save" passed its checks.
    const std::optional<Json> &result() const { return m_result; }
    QString error() const;
    QPushButton *saveButton() const { return m_save; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void save();

    std::optional<Json> m_item;
    Clock &m_clock;
    QList<SchemaBlockField> m_fields;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_save = nullptr;
    std::optional<Json> m_result;
};

class SchemaRepeaterEditor : public QWidget {
    Q_OBJECT
public:
    // `items`: the stored list (its objects are copied as the working list). `onChanged` gets
    // the working list after each change.
    SchemaRepeaterEditor(QString label, Json items, std::function<void(const Json &list)> onChanged,
                         std::optional<Json> itemTemplate, QList<Json> collections,
                         QWidget *parent = nullptr);
    // New blocks take their id from this clock; adding and editing wait for it.
    void setClock(Clock &clock);

    const Json &blocks() const { return m_blocks; }
    // Opens the dialog for a new block (no place) or the block at `place`.
    void edit(std::optional<int> place);
    void remove(int place);
    // From `from` to the drop place `to`, both counted before the move.
    void move(int from, int to);

private:
    QCoro::Task<> editBlock(std::optional<int> place);
    void redraw();
    void report();

    QString m_label;
    Json m_blocks = Json::array();
    std::function<void(const Json &list)> m_onChanged;
    std::optional<Json> m_template;
    QList<Json> m_collections;
    Clock *m_clock = nullptr;
    QLabel *m_empty = nullptr;
    BlockListView *m_list = nullptr;
    QPushButton *m_add = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
