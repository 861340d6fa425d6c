#pragma once
// The theme settings form without its widgets: the working copy of one settings group (its
// texts, the theme's "settings", its uploaded fonts and the two chosen families), the tables
// of the header and cart drawer groups, which rows those show, where each value is read and
// stored, and what "Save changes" sends for the group. The theme record is never edited.

#include "foundation/utils/json.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

struct ThemeSettingsIntro {
    QString title;
    QString text;
};
// The title and description a group begins with; none for an unknown group.
std::optional<ThemeSettingsIntro> themeSettingsIntro(const QString &group);

// The family as stored when it is not blank (untrimmed), else "Inter".
QString themeSettingsFont(const Json &value);
// The fifteen built-in families, then the uploaded ones, then the two choices; each once, in
// its first place, blanks dropped.
QStringList themeSettingsFontItems(const QList<Json> &customFonts, const QString &heading,
                                   const QString &body);
// The preview weight of an uploaded font, 100 to 900 (400 when the weight is unreadable).
int themeSettingsPreviewWeight(const Json &weight);
// That of the font's stored "weight".
int themeSettingsFontPreviewWeight(const Json &font);
// A stored setting's text form, empty for null.
QString settingTextOf(const Json &value);
// "400 · normal": the stored weight and style, or those defaults.
QString themeSettingsFontSubtitle(const Json &font);

// The announcement bar as its fields show it: the nested map, with the older flat keys
// ("show_announcement_bar", "announcement_text", "announcement_link") as fallbacks.
Json themeAnnouncementBarSettings(const Json &settings);
// Writes one key of the nested map as stored; the flat keys stay as they are.
void themeSetAnnouncementSetting(Json &settings, const QString &key, Json value);
Json themeCartDrawerSettings(const Json &settings);
void themeSetCartDrawerSetting(Json &settings, const QString &key, Json value);

enum class ThemeSettingKind { select, toggle, colour, text };
// Where a value lives: a member of "settings", or of its "announcement_bar" or "cart_drawer".
enum class ThemeSettingPlace { header, announcement, cart };
// When a row shows.
enum class ThemeSettingWhen { always, topbarSearch, customColours, announcementOn };

struct ThemeSettingOption {
    QString value;
    QString label;
};

struct ThemeSettingField {
    QString key;
    ThemeSettingKind kind = ThemeSettingKind::text;
    QString label;
    // Shown when nothing is stored; a toggle's is "true" or "false".
    QString fallback;
    QList<ThemeSettingOption> options;
    ThemeSettingWhen when = ThemeSettingWhen::always;
    // Stands beside the next row on wide panels.
    bool pairedWithNext = false;
    // The cart's progress accent: its fallback is the primary colour box.
    bool primaryFallback = false;
};

struct ThemeSettingFieldGroup {
    QString title;
    ThemeSettingPlace place = ThemeSettingPlace::header;
    QList<ThemeSettingField> fields;
};

// "header": Layout, Colors, Dropdown and mega menu, Mobile menu, Announcement bar (the bar's
// rows read the announcement map). "cart": Panel, Free shipping progress. Others: none.
const QList<ThemeSettingFieldGroup> &themeSettingFieldGroups(const QString &group);

// What a row shows now, and whether it shows at all.
QString themeSettingShownText(const Json &settings, ThemeSettingPlace place,
                              const ThemeSettingField &field, const QString &primaryColour);
bool themeSettingShownToggle(const Json &settings, ThemeSettingPlace place,
                             const ThemeSettingField &field);
bool themeSettingRowShown(const Json &settings, const ThemeSettingField &field);
void themeSettingStore(Json &settings, ThemeSettingPlace place, const ThemeSettingField &field,
                       Json value);

// The working copy of one group's form, read once from the theme.
struct ThemeSettingsCopy {
    QString group;
    // The fifteen boxes: the colours, sizes and name, and the six networks.
    QHash<QString, QString> texts;
    Json settings = Json::object();
    QList<Json> customFonts;
    QString headingFont;
    QString bodyFont;
};
ThemeSettingsCopy themeSettingsCopy(const QString &group, const Json &theme);
// The social networks in their order.
const QStringList &themeSocialNetworks();
// What "Save changes" sends for the group: only its own members; empty for an unknown group.
Json themeSettingsPayload(const ThemeSettingsCopy &copy);
// The group's fields whose text breaks its rule, by key, with the sentence shown beside each:
// the theme's name is required, a colour is #RRGGBB, the base font size and the container
// width are above 0, the corner radius not below 0, and the social links and the announcement
// link ("link") keep the storefront's link rule. Nothing is sent while one is left.
QMap<QString, QString> themeSettingsFieldErrors(const ThemeSettingsCopy &copy);

} // namespace kelvra
