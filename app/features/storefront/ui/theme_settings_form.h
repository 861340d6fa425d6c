#pragma once
// The theme editor's form for one theme settings group (general, header, cart drawer, colours,
// typography, layout, social links). It reads the theme once, when the group is chosen, and
// edits its own copy; its widgets are made once and a change only shows or hides rows.
// "Save changes" hands the group's payload to the editor; nothing else leaves the form.

#include "features/storefront/state/theme_settings_fields.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace kelvra {

class ProviderContainer;
class ThemeFontPreviews;

struct ThemeSettingsFormHooks {
    std::function<void(Json payload)> save;
    std::function<void()> uploadFont;
};

class ThemeSettingsForm : public QWidget {
    Q_OBJECT
public:
    // With a container the typography group draws its uploaded fonts in their own faces.
    ThemeSettingsForm(const QString &group, const Json &theme, ThemeSettingsFormHooks hooks,
                      ProviderContainer *container, QWidget *parent = nullptr);
    ~ThemeSettingsForm() override;

    // Whether a form is made for this panel key.
    static bool isSettingsGroup(const QString &group);

    const QString &group() const { return m_copy.group; }
    const ThemeSettingsCopy &copy() const { return m_copy; }
    Json payload() const { return themeSettingsPayload(m_copy); }
    Json announcementBarSettings() const { return themeAnnouncementBarSettings(m_copy.settings); }
    Json cartDrawerSettings() const { return themeCartDrawerSettings(m_copy.settings); }
    void setBusy(bool busy);

    // Shows the rows the working settings call for; no widget is made.
    void showRows();
    int shownRows() const;

private:
    struct Row {
        const ThemeSettingField *field = nullptr;
        ThemeSettingPlace place = ThemeSettingPlace::header;
        QWidget *widget = nullptr;
        // A paired row's shared line, hidden when both are.
        QWidget *line = nullptr;
    };
    struct FontRow {
        Json font;
        QLabel *title = nullptr;
    };

    void addTableGroups(QWidget *parent);
    QWidget *rowWidget(const ThemeSettingField &field, ThemeSettingPlace place, QWidget *parent);
    QWidget *textBox(const QString &key, const QString &label, const QString &hint,
                     QWidget *parent);
    void addGeneral(QWidget *parent);
    void addColours(QWidget *parent);
    void addTypography(QWidget *parent);
    void addLayout(QWidget *parent);
    void addSocial(QWidget *parent);
    void showPreview(const QString &family);
    // Shows each refused field's sentence beside it (and clears the others); true when any.
    bool showFieldErrors();

    ThemeSettingsCopy m_copy;
    ThemeSettingsFormHooks m_hooks;
    std::unique_ptr<ThemeFontPreviews> m_previews;
    QList<Row> m_rows;
    QList<FontRow> m_fontRows;
    QList<QWidget *> m_busyButtons;
    TaskScope m_tasks;
};

} // namespace kelvra
