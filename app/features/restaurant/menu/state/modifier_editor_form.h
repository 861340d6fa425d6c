#pragma once
// The modifier editor's fields without widgets: what a group, or one option of a group, opens
// with, how the selection fields follow the mode and the Required switch, the checks of what
// was typed and the body a save sends. A group's body carries the group's own settings only;
// its options are saved one by one.

#include "data/models/restaurant/menu_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

class ModifierEditorForm {
public:
    static constexpr int kNameMaxLength = 100;

    // The messages under the fields; none where the field passes.
    struct Checks {
        std::optional<QString> name;
        std::optional<QString> minimum;
        std::optional<QString> maximum;
        std::optional<QString> price;
        std::optional<QString> position;

        bool passed() const { return !name && !minimum && !maximum && !price && !position; }
    };

    // `group` is the group edited, or the owner of the option (always given in option mode);
    // `option` the option edited, none for a new one.
    ModifierEditorForm(std::optional<ModifierGroupModel> group, std::optional<ModifierModel> option,
                       bool optionMode);

    bool optionMode() const { return m_optionMode; }
    const std::optional<ModifierGroupModel> &group() const { return m_group; }
    const std::optional<ModifierModel> &option() const { return m_option; }
    // The group written to (the owner in option mode); none for a new group.
    std::optional<QString> groupId() const;
    // The option written to; none for a new option and in group mode.
    std::optional<QString> optionId() const;

    QString title() const;
    QString nameLabel() const;
    QString nameHint() const;

    const QString &name() const { return m_name; }
    const QString &minimum() const { return m_minimum; }
    const QString &maximum() const { return m_maximum; }
    const QString &price() const { return m_price; }
    const QString &position() const { return m_position; }
    bool required() const { return m_required; }
    bool single() const { return m_single; }
    bool isDefault() const { return m_default; }
    bool available() const { return m_available; }

    void setName(const QString &text) { m_name = text; }
    void setMinimum(const QString &text) { m_minimum = text; }
    void setMaximum(const QString &text) { m_maximum = text; }
    void setPrice(const QString &text) { m_price = text; }
    void setPosition(const QString &text) { m_position = text; }
    void setDefault(bool on) { m_default = on; }
    void setAvailable(bool on) { m_available = on; }
    // Single choice puts the maximum at "1" and the minimum at "1" when required, else "0";
    // multiple choices change no text.
    void setSingle(bool single);
    // Turning it on lifts a minimum below 1 (or unreadable) to "1"; off changes nothing else.
    void setRequired(bool on);

    Checks check() const;
    // What a save sends, keys in the backend's order; meaningful once check() passed.
    Json body() const;

    static QString singleChoiceLabel() { return QStringLiteral("Single choice"); }
    static QString multipleChoicesLabel() { return QStringLiteral("Multiple choices"); }

private:
    std::optional<ModifierGroupModel> m_group;
    std::optional<ModifierModel> m_option;
    bool m_optionMode;
    QString m_name;
    QString m_minimum;
    QString m_maximum;
    QString m_price;
    QString m_position;
    bool m_required;
    bool m_single;
    bool m_default;
    bool m_available;
};

} // namespace kelvra
