#pragma once
// What the generic settings form makes of a settings document, decided here so the widgets
// only draw: which field each entry gets (by key, dotted path and value type), its label and
// help text, the fixed option lists with a stored value kept selectable, read-only texts, the
// scalar field's rules and what an edit passes on; the custom-field definitions, the store
// address slug, the payment webhook addresses and the redirect list's texts; and the typed
// reads of a section map that every settings panel shows from.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct SettingsSelectOption {
    QString value;
    QString label;
    std::optional<QString> subtitle;
    // Value, label and subtitle, lower-cased: what the search looks in.
    QString searchText() const;
    bool operator==(const SettingsSelectOption &) const = default;
};
using SettingsSelectOptions = QList<SettingsSelectOption>;

// The nine countries, 27 currencies and 35 time zones, in their order.
const SettingsSelectOptions &settingsCountryOptions();
const SettingsSelectOptions &settingsCurrencyOptions();
const SettingsSelectOptions &settingsTimeZoneOptions();
// The fixed options of a dotted path ("checkout_fields.email"); none for most paths.
std::optional<SettingsSelectOptions> settingsSelectOptionsForPath(const QString &path);
// A stored value no option holds comes first, with the subtitle "Current value".
SettingsSelectOptions settingsWithCurrentOption(const QString &value,
                                                const SettingsSelectOptions &options);
std::optional<SettingsSelectOption> settingsOptionForValue(const QString &value,
                                                           const SettingsSelectOptions &options);
// The options whose search text holds the trimmed, lower-cased query; all for an empty one.
SettingsSelectOptions settingsFilterOptions(const SettingsSelectOptions &options,
                                            const QString &query);
// What a select field shows: the chosen option's label, else the value, else "Select <label>".
QString settingsSelectShownText(const QString &label, const QString &value,
                                const SettingsSelectOptions &options);

// The help text of a key or path; none for most.
std::optional<QString> settingsHelperText(const QString &keyOrPath);
// A read-only text of any value: "None", "Yes"/"No", lists and maps joined by ", ".
QString settingsDisplayValue(const Json &value);
// The keys in the order the form shows them: "is_active" first, then the document's order.
QStringList settingsOrderedKeys(const Json &values);
// "checkout_fields" + "email" -> "checkout_fields.email"; the key alone at the top.
QString settingsFieldPath(const QString &prefix, const QString &key);

enum class SettingsFieldKind {
    status,               // "is_active" as a boolean
    readOnly,             // "is_active", "usage", "options" otherwise
    select,               // a fixed option list
    toggle,               // a boolean
    group,                // a nested map
    orderCustomFields,    // the list at "order_custom_fields"
    customerCustomFields, // the list at "customer_custom_fields"
    list,                 // any other list
    scalar,               // text, number or absent
};

struct SettingsFieldRule {
    SettingsFieldKind kind = SettingsFieldKind::scalar;
    QString label;
    std::optional<QString> helperText;
    // For a select: the options with a stored value kept.
    SettingsSelectOptions options;
    // For a group: starts expanded (at most 8 entries).
    bool expanded = true;
};
// The first matching rule wins (see the kinds above).
SettingsFieldRule settingsFieldRule(const QString &key, const Json &value, const QString &path);

// A scalar field's text: the value as text, empty when absent.
QString settingsScalarText(const Json &value);
// A number, or a path naming an amount, rate, delay, limit or days.
bool settingsIsNumericField(const QString &path, const Json &value);
// Longer than 80 characters, or a path naming a description, notes, policy or robots.
bool settingsIsLongField(const QString &path, const QString &text);

struct SettingsScalarEdit {
    // What the entry becomes; none while the text is refused.
    std::optional<Json> value;
    // Why the text is refused ("Enter a whole number."); none when it is taken.
    std::optional<QString> error;
};
// An edit of a scalar field whose value was `value`: an integer takes only a whole number, a
// real a plain decimal of up to nine places (either signed; "Enter a number." otherwise), a text
// the text (empty stays absent when it was). A field that is required (`requiredLabel`, the
// name its message gives it) refuses a blank text.
SettingsScalarEdit settingsScalarEdit(const Json &value, const QString &text,
                                      const std::optional<QString> &requiredLabel = std::nullopt);

// A typed figure (readTypedDecimal's) for a settings body: a whole one as an integer, as typed,
// else the real whose shortest form is the decimal.
Json settingsTypedNumber(qint64 scaled, int decimals);

// The items of a list that is all scalars, as chip texts; none when an item is a map or list.
std::optional<QStringList> settingsListChips(const Json &list);

// Custom fields of orders and customers.
// "Delivery Note" -> "delivery_note".
QString settingsFieldKeyFromLabel(const QString &label);
// The maps of a list, others left out; nothing for anything but a list.
QList<Json> settingsMapList(const Json &value);
QString settingsCustomFieldTitle(const Json &definition);
// Key, type label and "Required", joined by " • ".
QString settingsCustomFieldSubtitle(const Json &definition);

struct SettingsCustomFieldDraft {
    QString label;
    QString key;
    QString type = QStringLiteral("text");
    QString options;
    QString placeholder;
    bool required = false;
    bool showOnCheckout = true;
    bool showOnPos = true;
    bool canSubmit() const;
    // The definition in the keys' order; "show_on_checkout" for order fields only.
    Json toJson(bool forCustomers) const;
};
const SettingsSelectOptions &settingsCustomFieldTypes();
// Keeps a-z, 0-9 and "_" of what was typed.
QString settingsCustomFieldKeyTyped(const QString &text);
// "A field with this key already exists." when a definition of `fields` has the trimmed key.
std::optional<QString> settingsCustomFieldKeyError(const QList<Json> &fields, const QString &key);

// The store address slug.
QString normalizeStoreSlug(const QString &value);
// Keeps A-Z, a-z, 0-9 and "-" of what was typed, lower-cased.
QString storeSlugTyped(const QString &text);

struct SlugAvailability {
    QString slug;
    bool available = false;
    std::optional<QString> reason;
    // "slug", "available" (only the boolean true), "reason".
    static SlugAvailability fromPayload(const Json &map);
    bool operator==(const SlugAvailability &) const = default;
};

enum class SlugStatusTone { muted, primary, success, error };
enum class SlugStatusIcon { none, lock, check, error };
struct SlugStatus {
    QString text;
    SlugStatusTone tone = SlugStatusTone::muted;
    SlugStatusIcon icon = SlugStatusIcon::none;
};
struct SlugState {
    QString current;
    std::optional<QString> asLoaded;
    bool checking = false;
    std::optional<SlugAvailability> result;
    bool changed() const { return current != asLoaded.value_or(QString()); }
    bool resultIsAboutCurrent() const { return result && result->slug == current; }
    SlugStatus status() const;
    bool canSave() const;
    // Why the save may not run; empty when it may.
    QString saveError() const;
};

// Payment webhooks: the first non-blank slug of the selected store and the section's "slug".
std::optional<QString> paymentStoreSlug(const std::optional<QString> &storeSlug,
                                        const Json &sectionData);
// "https://<slug>.<domain>/webhooks/<gateway>"; none unless the trimmed slug is [a-z0-9-]+.
std::optional<QString> paymentWebhookUrl(const std::optional<QString> &slug, const QString &gateway,
                                         const QString &domain);

// Redirects.
struct RedirectRow {
    QString oldPath;
    QString newPath;
    QString code;
    QString hits;
    bool active = false;
};
struct RedirectsView {
    QString countText; // "1-25 of 40", "3 total"
    QList<RedirectRow> rows;
};
RedirectsView redirectsView(const Json &sectionData);
struct RedirectDraft {
    QString oldPath;
    QString newPath;
    QString type = QStringLiteral("permanent");
    bool active = true;
    bool canSubmit() const;
    Json toJson() const;
};

// Typed reads of a settings section map, so the panels never look into the JSON themselves: a
// missing key, a null and a document that is no map all read as absent, and each reader says
// what absent turns into.

// A member of a section document, or null when it is missing or the document is no map.
Json adminSettingsValue(const Json &map, const char *key);
// The value when it is a map, else an empty map: the document a panel edits and sends back.
Json settingsMapOf(const Json &value);
// The member when it is a map, else an empty map.
Json settingsMapAt(const Json &map, const char *key);
// The value when it is a list, else an empty list.
Json settingsListOf(const Json &value);
// The maps of the list at `key`, others left out; none when it is no list.
QList<Json> settingsMapsAt(const Json &map, const char *key);

// The map with each entry of `changes` laid over it; a map of nothing but the changes when it
// is no map.
Json settingsWithChanges(const Json &map, const Json &changes);

// The member as text (settingsScalarText's), empty when absent or null.
QString settingsText(const Json &map, const char *key);
// The member as text, `fallback` when absent or null (an empty text is kept).
QString settingsTextOr(const Json &map, const char *key, const QString &fallback);
// The member as text, none when absent or null.
std::optional<QString> settingsOptionalText(const Json &map, const char *key);
// A text as is and a number as written; empty for anything else.
QString settingsTextOrNumber(const Json &map, const char *key);
// The member when it is a text; none for anything else, a number too.
std::optional<QString> settingsString(const Json &map, const char *key);
// Present and not null.
bool settingsHas(const Json &map, const char *key);

// The boolean true, and nothing else, is on.
bool settingsIsOn(const Json &value);
bool settingsFlag(const Json &map, const char *key);
// The member when it is a boolean; none otherwise.
std::optional<bool> settingsBool(const Json &map, const char *key);

// A list's edits from the chips: the list without item `index` (an index past it changes
// nothing), or with the text added; anything but a list starts as an empty one.
Json settingsListWithout(const Json &list, qsizetype index);
Json settingsListWith(const Json &list, const QString &text);

// The entries of a map that is not empty, each key's label (settingsKeyLabel's) with its
// read-only text (settingsDisplayValue's); none for an empty map or anything else.
struct SettingsGroupEntry {
    QString label;
    QString shown;
    bool operator==(const SettingsGroupEntry &) const = default;
};
std::optional<QList<SettingsGroupEntry>> settingsGroupEntries(const Json &value);

} // namespace kelvra
