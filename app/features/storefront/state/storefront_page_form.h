#pragma once
// One storefront content page as its editor holds it: a copy of the server's page, the body as
// a safe rich-text document, and the page body a save sends. Nothing here talks to the server.
//
// A stored body the rich-text view cannot keep whole (an embed, a table, a style, an image)
// opens with a notice and goes back exactly as it came unless the content is edited; a body
// that is not edited is always sent as stored, so opening and saving a page never rewrites it.

#include "data/api/uncertain_outcome.h"
#include "foundation/html/safe_html_document.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace kelvra {

struct StorefrontPageChoice {
    QString value;
    QString label;
};

// Draft, Published, Scheduled.
const QList<StorefrontPageChoice> &storefrontPageStatuses();
// Default, Full width, Sidebar left, Sidebar right, Landing page, Contact page, About page.
const QList<StorefrontPageChoice> &storefrontPageTemplates();
// Main navigation, Footer navigation, Both.
const QList<StorefrontPageChoice> &storefrontPageMenuLocations();

// Lower case, every run of characters other than a-z and 0-9 one "-", none at either end.
QString storefrontPageSlug(const QString &title);

// "2026-12-15T09:00:00.000+05:00": the moment in its own offset from UTC, with milliseconds and,
// when not zero, the microseconds after them.
QString storefrontPageMoment(const QDateTime &moment, int extraMicros = 0);

class StorefrontPageForm {
public:
    explicit StorefrontPageForm(std::optional<Json> page);

    bool isNew() const { return !m_page.has_value(); }
    // The page's "id" as text; empty for a new page.
    QString pageId() const;

    QString title;
    QString slug;
    QString author;
    QString seoTitle;
    QString seoDescription;
    QString menuPosition;
    QString status;
    QString templateName;
    bool showInMenu = false;
    QString menuLocation;

    // Sets the title; the slug follows it on a new page, and on an existing one while empty.
    // True when the slug changed.
    bool changeTitle(const QString &text);
    // "Save page" needs a title that is not only blanks.
    bool canSave() const { return !title.trimmed().isEmpty(); }

    SafeHtmlDocument &document() { return *m_document; }
    // The stored body holds what the editor cannot show; it is kept unless the content is
    // edited.
    bool keepsUnreadableBody() const { return m_unreadable; }
    // The body to send: as stored while the document is not edited, else the document written
    // by the safe serializer.
    QString bodyHtml() const;

    // The twelve members of a save, in order. `now` and `extraMicros` stamp a page published
    // now that has no "published_at" of its own.
    Json payload(const QDateTime &now, int extraMicros = 0) const;

    // The Idempotency-Key a create of `body` goes under: one for every attempt of the same
    // body, a fresh one once the server refused a body for certain and another is sent.
    // The moment a page published now is stamped with does not count.
    QString createKey(const Json &body);
    void createRefused(const Json &body);

private:
    std::optional<Json> m_page;
    std::unique_ptr<SafeHtmlDocument> m_document;
    // Null when the page had no body.
    QString m_storedBody;
    bool m_unreadable = false;
    RetryKey<Json> m_createKey;
};

} // namespace kelvra
