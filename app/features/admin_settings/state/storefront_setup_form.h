#pragma once
// The launch wizard without its widgets: the editable copy of the storefront setup document
// (fifteen texts, two fonts, the visibility), the step with its holder, and the body a save
// sends. The document stays the loose map the backend sends: a member of the wrong type reads
// as absent.
//
// A document that comes back while the user types (the answer of a save, a domain write)
// refills only the fields not edited since that write began, so text typed meanwhile on
// another page is not lost.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>

namespace kelvra {

class ProviderContainer;

struct StorefrontColourField {
    const char *key;
    const char *label;
    const char *fallback;
};
// Primary, Secondary, Accent, Background, Text: the order of the fields, body and page.
const QList<StorefrontColourField> &storefrontColourFields();
// "Inter", "Manrope", "Montserrat", "Lora", "Poppins".
const QStringList &storefrontFonts();
// The fifteen field keys in the order they are filled.
const QStringList &storefrontSetupFieldKeys();
inline constexpr int kStorefrontLastStep = 3;

// The store key of a setup document: "store" -> "id", else "slug", else "name", else
// "current-store".
QString storefrontStoreKey(const Json &setup);
// "current_step" as a whole number (0 when absent or not one), clamped to 0..3.
int storefrontStepFromValue(const Json &setup);
// The map member `key` of `map`, an empty map when it is none.
Json storefrontMap(const Json &map, const char *key);
// The text form of `key`; empty when absent or null.
QString storefrontText(const Json &map, const char *key);

class StorefrontSetupForm {
public:
    StorefrontSetupForm(ProviderContainer &container, const Json &setup);

    const Json &setup() const { return m_setup; }
    int step() const { return m_step; }
    const QString &progressKey() const { return m_progressKey; }
    QString field(const QString &key) const { return m_fields.value(key); }
    const QString &headingFont() const { return m_headingFont; }
    const QString &bodyFont() const { return m_bodyFont; }
    const QString &publicationStatus() const { return m_publicationStatus; }

    void setField(const QString &key, const QString &text);
    void setHeadingFont(const QString &font);
    void setBodyFont(const QString &font);
    void setPublicationStatus(const QString &status);

    // Where edits stand now; a write takes it when it begins.
    std::uint64_t editMark() const { return m_edits; }
    // A new document: the step from the holder (else the document), then every field,
    // font and the visibility not edited after `sinceMark` from it.
    void takeDocument(const Json &setup, std::uint64_t sinceMark);

    // The step clamped, written to the holder under the progress key.
    void setStep(int step);
    // Moves on one step; the step left, so a failed save can return to it.
    int advance();
    // Moving on from this step saves (Store and Design).
    static bool savesWhenLeaving(int step) { return step == 0 || step == 2; }

    // The body of a save, members in the backend's order.
    Json payload(bool completed) const;

    // The fields a save would send that break their rule, by key, with the sentence shown
    // beside each: the store name is required, a colour is #RRGGBB, a social link keeps the
    // storefront's link rule. A save sends nothing while one is left.
    QMap<QString, QString> fieldErrors() const;
    // The page that holds a field of `errors` first (Store before Design).
    static int stepOf(const QMap<QString, QString> &errors);

    // `font` when it is one of the five, else "Inter".
    static QString font(const QString &value);

private:
    void takeValues(const Json &setup, std::uint64_t sinceMark);
    void edited(const QString &key);

    ProviderContainer &m_container;
    Json m_setup;
    QString m_progressKey;
    int m_step = 0;
    QMap<QString, QString> m_fields;
    QString m_headingFont;
    QString m_bodyFont;
    QString m_publicationStatus;
    // Edits so far, and the mark of each field's last edit ("heading_font", "body_font" and
    // "publication_status" among them).
    std::uint64_t m_edits = 0;
    QMap<QString, std::uint64_t> m_editedAt;
};

} // namespace kelvra
