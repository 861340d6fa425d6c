#pragma once
// The demo store's notification settings: the document each store starts with (channels, the
// Message Owl gateway with its key, per-type states, preference rows and templates, the order
// confirmation in HTML with its order table), the key masked in every answer, and the template
// routes: reset to the default, a preview that fills the placeholders, and the test send.

#include "foundation/utils/json.h"
#include "support/fake_backend.h"

#include <functional>
#include <optional>

namespace kelvra::test {

Json demoNotificationSettingsAtStart(const QString &storeId);
// The answer's form: the gateway key shown as its first three and last four characters.
Json demoMaskNotificationSecrets(Json document);
// What a save stores: a masked or blank key sent back keeps the stored one.
Json demoKeepNotificationSecrets(const Json &stored, Json sent);

struct DemoNotificationSettingsAccess {
    // A refusal unless the bearer holds the ability or an approval of it.
    std::function<std::optional<FakeResponse>(const RecordedRequest &, const char *ability)>
        refusal;
    // The store's current document and its replacement, each under the routes' lock.
    std::function<Json(const RecordedRequest &, const QString &store)> read;
    std::function<void(const QString &store, Json document)> write;
    std::function<QString(const RecordedRequest &)> storeOf;
};
void registerDemoNotificationTemplateRoutes(FakeBackend &retail,
                                            DemoNotificationSettingsAccess access);

} // namespace kelvra::test
