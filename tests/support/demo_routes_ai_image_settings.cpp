// Demo routes of the image generation section's save: each store's settings as written over the
// ones the product image routes start from, kept for the backend's life. A save needs
// "settings:write" (the caller's own, or a step-up approval of it); only the four defaults are
// taken, and the answer is the whole settings document.

#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <memory>

namespace kelvra::test {

namespace {

struct DemoAiImageSettingsBook {
    QMutex mutex;
    QHash<QString, Json> written; // store -> the members saved so far
};

QString demoAiImageStoreOf(const RecordedRequest &request)
{
    return QString::fromUtf8(request.header("x-store-id"));
}

// The settings answer with what was saved laid over it.
FakeResponse demoAiImageMerged(FakeResponse answer, const Json &written)
{
    if (answer.status != 200 || written.empty() || !answer.body.is_object())
        return answer;
    Json &data = answer.body["data"];
    for (const auto &[key, value] : written.items())
        data[key] = value;
    return answer;
}

} // namespace

void registerDemoAiImageSettingsRoutes(FakeBackend &retail, DemoWriteRefusal refusal)
{
    auto book = std::make_shared<DemoAiImageSettingsBook>();
    retail.onFilter(
        "GET", QStringLiteral("/api/v1/ai-images/settings"),
        [book](const RecordedRequest &request, const RouteParams &, const FakeBackend::Next &next) {
            Json written;
            {
                QMutexLocker lock(&book->mutex);
                written = book->written.value(demoAiImageStoreOf(request));
            }
            return demoAiImageMerged(next(), written);
        });
    FakeBackend *backend = &retail;
    retail.on("PUT", QStringLiteral("/api/v1/ai-images/settings"),
              [book, refusal, backend](const RecordedRequest &request, const RouteParams &) {
                  if (std::optional<FakeResponse> refused = refusal(request, "settings:write"))
                      return *refused;
                  const std::optional<Json> body = demoObjectBody(request);
                  if (!body)
                      return FakeResponse::json(422, Json{{"message", "Send the settings."}});
                  const Json &enabled = json::member(*body, "enabled");
                  if (!enabled.is_null() && !enabled.is_boolean())
                      return FakeResponse::json(
                          422, Json{{"message", "The enabled field must be true or false."},
                                    {"errors",
                                     {{"enabled",
                                       {"The enabled field must be true or "
                                        "false."}}}}});
                  {
                      QMutexLocker lock(&book->mutex);
                      Json &written = book->written[demoAiImageStoreOf(request)];
                      if (!written.is_object())
                          written = Json::object();
                      for (const char *key : {"enabled", "style", "background", "aspect_ratio"}) {
                          if (body->contains(key))
                              written[key] = body->at(key);
                      }
                  }
                  RecordedRequest read = request;
                  read.method = "GET";
                  read.body.clear();
                  return backend->dispatch(read);
              });
}

} // namespace kelvra::test
