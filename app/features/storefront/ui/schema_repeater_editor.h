#pragma once
// A section setting's list of small records (repeatable blocks, collection card overrides):
// rows that are added and edited in a dialog of text fields and reordered by dragging, each
// change reported at once with the whole working list. Given an item template, blocks start
// from it and can also be removed. Nothing here talks to the server: the owner stores the list
// with the section.

#include "features/storefront/state/schema_blocks.h"
#include "features/storefront/ui/block_list_view.h"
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

class SchemaRepeaterEditor : public BlockListEditor {
    Q_OBJECT
public:
    // `items`: the stored list (its objects are copied as the working list). `onChanged` gets
    // the working list after each change.
    SchemaRepeaterEditor(QString label, Json items, std::function<void(const Json &list)> onChanged,
                         std::optional<Json> itemTemplate, QList<Json> collections,
                         QWidget *parent = nullptr);
    // New blocks take their id from this clock; adding and editing wait for it.
    void setClock(Clock &clock);

    void edit(std::optional<int> place) override;
    // Only with a template.
    void remove(int place);

private:
    QCoro::Task<> editBlock(std::optional<int> place);
    void drawRows() override;

    std::optional<Json> m_template;
    QList<Json> m_collections;
    Clock *m_clock = nullptr;
};

} // namespace kelvra
