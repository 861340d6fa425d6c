#pragma once
// The theme editor's demo routes and the pieces of the administration routes they share.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace kelvra::test {

// The theme editor's documents and writes: each theme's sections (home with a hero, featured
// products, a newsletter and an Instagram feed; the product page; an empty cart; one footer),
// the section types, the editor schema, reorder, default layouts, media and font uploads and
// the menu's link destinations. Registered by registerDemoStorefrontRoutes before its own.
void registerDemoThemeEditorRoutes(FakeBackend &retail, DemoWriteRefusal refusal);
// The navigation menu's items as the menu document starts with them.
Json demoThemeMenuItemsAtStart();

// The picker's destinations of "type" "collections" (three pages), "pages" or "products",
// searched by title; none for any other type.
std::optional<FakeResponse> demoMenuDestinationsByType(const RecordedRequest &request);
// Page `page` of `matching`, ten to a page, with its "meta".
FakeResponse demoMenuDestinationPage(const Json &matching, int page);

// One part of a multipart body.
struct DemoFormPart {
    QString name;
    QString fileName; // empty for a text field
    QByteArray bytes;
};
QList<DemoFormPart> demoFormParts(const RecordedRequest &request);

// The theme with its global settings: header, announcement bar (in the older flat keys), cart
// drawer, social links and one uploaded font served at `origin`.
Json demoThemeWithSettings(Json theme, const QString &origin);
// The uploaded font's file: a font of this machine, or empty when it has none.
QByteArray demoThemeFontFile();
// The demo font's file and the uploaded ones (`uploaded` answers a file name's bytes, or none).
void registerDemoThemeFontFiles(FakeBackend &retail,
                                std::function<QByteArray(const QString &name)> uploaded = {});

} // namespace kelvra::test
