#pragma once
// The theme editor's form for one section: name, visibility, reveal animation, the settings of
// its built-in form, of the schema's fields or inferred from what it holds, and the save and
// remove buttons. Its widgets are made once, when the section
// is chosen; a change writes the working copy and only shows or hides rows. The form makes no
// request: its hooks are the editor's save, remove and image upload.

#include "features/storefront/state/section_form_fields.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace kelvra {

class Clock;

struct SectionEditorFormHooks {
    std::function<void(Json payload)> save;
    std::function<void()> remove;
    // Picks and uploads an image; calls back with the stored path only when one came back.
    std::function<void(std::function<void(QString path)> stored)> uploadImage;
};

struct SectionEditorFormInput {
    Json section = Json::object();
    // The schema's field groups for the section's type, or an empty list.
    Json fields = Json::array();
    // The schema's whole "visibility" document: type to field key to conditions.
    Json visibility = Json::object();
    Json defaults = Json::object();
    QList<Json> collections;
    QList<Json> products;
    // Gives new repeatable blocks their ids.
    Clock *clock = nullptr;
};

class SectionEditorForm : public QWidget {
    Q_OBJECT
public:
    SectionEditorForm(const SectionEditorFormInput &input, SectionEditorFormHooks hooks,
                      QWidget *parent = nullptr);

    const QString &sectionId() const { return m_copy.id; }
    SectionFormSource source() const { return m_source; }
    Json payload() const { return sectionFormPayload(m_copy); }
    const SectionFormCopy &copy() const { return m_copy; }
    void setBusy(bool busy);

    // Shows the rows the working settings call for; no widget is made.
    void showRows();
    int rowCount() const { return int(m_rows.size()); }
    int shownRows() const;

private:
    struct Row {
        const SectionField *field = nullptr;
        QWidget *widget = nullptr;
        // A paired row's shared line, hidden when both are.
        QWidget *line = nullptr;
    };

    QWidget *groupFrame(const SectionFieldGroup &group, QWidget *parent);
    QWidget *rowWidget(const SectionField &field, QWidget *parent);
    QWidget *imageRow(const SectionField &field, QWidget *parent);
    QWidget *collectionRow(const SectionField &field, QWidget *parent);
    QWidget *recordRow(const SectionField &field, QWidget *parent);
    QWidget *repeaterRow(const SectionField &field, QWidget *parent);
    void changed();
    // Shows each refused row's sentence beside it (and clears the others); true when any.
    bool showFieldErrors();

    SectionFormCopy m_copy;
    SectionEditorFormHooks m_hooks;
    QList<Json> m_collections;
    QList<Json> m_products;
    Clock *m_clock = nullptr;
    SectionFormSource m_source = SectionFormSource::basic;
    const QList<SectionFieldGroup> *m_groups = nullptr;
    // The schema-driven or inferred groups, made once; rows point into them.
    QList<SectionFieldGroup> m_ownGroups;
    // One frame per group, hidden while none of its rows shows.
    QList<QWidget *> m_groupFrames;
    // In table order, group by group.
    QList<Row> m_rows;
    QList<QWidget *> m_busyButtons;
    QList<std::function<void()>> m_imageRefreshers;
};

} // namespace kelvra
