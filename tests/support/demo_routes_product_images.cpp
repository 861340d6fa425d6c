// Demo routes of a saved product's pictures and their composition by the backend: upload (a
// multipart form of "images[]" files), reorder ({"order": [ids]}), delete, the store's image
// generation settings and choices, and a composition that is queued and whose picture joins
// the product a while later, on the demo clock. Kelvra Demo Mart may compose; Kelvra Demo
// Outlet has image generation turned off.

#include "foundation/utils/clock.h"
#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QString>

#include <memory>
#include <string>
#include <vector>

namespace kelvra::test {

namespace {

bool imageRoutesSignedIn(const RecordedRequest &request)
{
    return request.header("authorization").startsWith("Bearer ");
}

FakeResponse imageRoutesFailure(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

bool imageRoutesOutlet(const RecordedRequest &request)
{
    return request.header("x-store-id") == demo::kOutletId;
}

struct ImageRoutesPart {
    QString name;
    QString fileName; // empty for a text field
    QByteArray content;
};

QList<ImageRoutesPart> imageRoutesParts(const RecordedRequest &request)
{
    QList<ImageRoutesPart> parts;
    const QByteArray type = request.header("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        return parts;
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray marker = "--" + boundary;
    qsizetype from = request.body.indexOf(marker);
    while (from >= 0) {
        const qsizetype start = from + marker.size();
        const qsizetype next = request.body.indexOf(marker, start);
        if (next < 0)
            break;
        const QByteArray part = request.body.mid(start, next - start);
        from = next;
        const qsizetype split = part.indexOf("\r\n\r\n");
        if (split < 0)
            continue;
        const QByteArray head = part.left(split);
        const auto quoted = [&head](const QByteArray &key) {
            const qsizetype keyAt = head.indexOf(key + "=\"");
            if (keyAt < 0)
                return QString();
            const qsizetype valueAt = keyAt + key.size() + 2;
            return QString::fromUtf8(head.mid(valueAt, head.indexOf('"', valueAt) - valueAt));
        };
        QByteArray content = part.mid(split + 4);
        if (content.endsWith("\r\n"))
            content.chop(2);
        parts << ImageRoutesPart{quoted(" name"), quoted("filename"), content};
    }
    return parts;
}

struct ImageRoutesState {
    int nextImage = 1;
    std::vector<std::unique_ptr<ClockTimer>> compositions;
};

// The product's pictures renumbered 1, 2, ... in their order.
void imageRoutesRenumber(Json &images)
{
    int position = 1;
    for (Json &image : images)
        image["position"] = position++;
}

Json imageRoutesAdded(ImageRoutesState &state, Json product, const QString &origin,
                      const std::string &alt)
{
    Json images = json::member(product, "images").is_array() ? product["images"] : Json::array();
    const std::string id = "img-" + std::to_string(state.nextImage++);
    images.push_back(Json{{"id", id},
                          {"src", origin.toStdString() + "/demo/images/" + id + ".png"},
                          {"alt", alt.empty() ? Json() : Json(alt)},
                          {"position", 0},
                          {"variant_ids", Json::array()}});
    imageRoutesRenumber(images);
    product["images"] = std::move(images);
    return product;
}

} // namespace

void registerDemoProductImageRoutes(FakeBackend &retail, DemoCatalogueWrites writes)
{
    auto state = std::make_shared<ImageRoutesState>();
    const QString origin = retail.baseUrl().toString();

    retail.on(
        "POST", QStringLiteral("/api/v1/products/:id/images"),
        [writes, state, origin](const RecordedRequest &request, const RouteParams &params) {
            if (!imageRoutesSignedIn(request))
                return imageRoutesFailure(401, "Unauthenticated.");
            Json product = writes.current(params.value(QStringLiteral("id")).toStdString());
            if (product.is_null())
                return imageRoutesFailure(404, "Product not found.");
            QList<ImageRoutesPart> files;
            for (const ImageRoutesPart &part : imageRoutesParts(request)) {
                if (part.name == QLatin1String("images[]") && !part.fileName.isEmpty())
                    files << part;
            }
            if (files.isEmpty() || files.size() > 10)
                return FakeResponse::json(
                    422, Json{{"message", "Between 1 and 10 images are accepted."},
                              {"errors", {{"images", {"Between 1 and 10 images are accepted."}}}}});
            for (const ImageRoutesPart &file : files) {
                if (file.content.size() > 5 * 1024 * 1024)
                    return FakeResponse::json(
                        422, Json{{"message", "Each image may be at most 5 MB."},
                                  {"errors", {{"images", {"Each image may be at most 5 MB."}}}}});
            }
            for (qsizetype index = 0; index < files.size(); ++index)
                product = imageRoutesAdded(*state, std::move(product), origin, {});
            return FakeResponse::json(201, Json{{"data", writes.store(std::move(product))}});
        });

    retail.on("PATCH", QStringLiteral("/api/v1/products/:id/images/reorder"),
              [writes](const RecordedRequest &request, const RouteParams &params) {
                  if (!imageRoutesSignedIn(request))
                      return imageRoutesFailure(401, "Unauthenticated.");
                  Json product = writes.current(params.value(QStringLiteral("id")).toStdString());
                  if (product.is_null())
                      return imageRoutesFailure(404, "Product not found.");
                  const Json body = request.json();
                  const Json &order = json::member(body, "order");
                  const Json &images = json::member(product, "images");
                  if (!order.is_array() || !images.is_array() || order.size() != images.size())
                      return FakeResponse::json(
                          422,
                          Json{{"message", "The order must name every image once."},
                               {"errors", {{"order", {"The order must name every image once."}}}}});
                  Json reordered = Json::array();
                  for (const Json &id : order) {
                      bool found = false;
                      for (const Json &image : images) {
                          if (json::member(image, "id") == id) {
                              reordered.push_back(image);
                              found = true;
                              break;
                          }
                      }
                      if (!found)
                          return imageRoutesFailure(422, "The order names an unknown image.");
                  }
                  imageRoutesRenumber(reordered);
                  product["images"] = std::move(reordered);
                  return FakeResponse::json(200, Json{{"data", writes.store(std::move(product))}});
              });

    retail.on("DELETE", QStringLiteral("/api/v1/products/:id/images/:image"),
              [writes](const RecordedRequest &request, const RouteParams &params) {
                  if (!imageRoutesSignedIn(request))
                      return imageRoutesFailure(401, "Unauthenticated.");
                  Json product = writes.current(params.value(QStringLiteral("id")).toStdString());
                  if (product.is_null())
                      return imageRoutesFailure(404, "Product not found.");
                  const Json wanted = params.value(QStringLiteral("image")).toStdString();
                  Json kept = Json::array();
                  for (const Json &image : json::member(product, "images")) {
                      if (json::member(image, "id") != wanted)
                          kept.push_back(image);
                  }
                  if (kept.size() == json::member(product, "images").size())
                      return imageRoutesFailure(404, "Image not found.");
                  imageRoutesRenumber(kept);
                  product["images"] = std::move(kept);
                  return FakeResponse::json(200, Json{{"data", writes.store(std::move(product))}});
              });

    retail.on("GET", QStringLiteral("/api/v1/ai-images/settings"),
              [](const RecordedRequest &request, const RouteParams &) {
                  if (!imageRoutesSignedIn(request))
                      return imageRoutesFailure(401, "Unauthenticated.");
                  const bool on = !imageRoutesOutlet(request);
                  return FakeResponse::json(200, Json{{"data",
                                                       {{"enabled", on},
                                                        {"can_generate", on},
                                                        {"background", "white"},
                                                        {"aspect_ratio", "1:1"},
                                                        {"style", "studio"}}}});
              });

    retail.on(
        "GET", QStringLiteral("/api/v1/ai-images/styles"),
        [](const RecordedRequest &request, const RouteParams &) {
            if (!imageRoutesSignedIn(request))
                return imageRoutesFailure(401, "Unauthenticated.");
            const auto option = [](const char *id, const char *name) {
                return Json{{"id", id}, {"name", name}};
            };
            return FakeResponse::json(
                200,
                Json{{"data",
                      {{"styles", {option("studio", "Studio"), option("lifestyle", "Lifestyle")}},
                       {"enhancement_styles", {option("clean", "Clean")}},
                       {"backgrounds",
                        {option("white", "White"), option("marble", "Marble"),
                         option("wood", "Wood")}},
                       {"aspect_ratios",
                        {option("1:1", "Square"), option("4:5", "Portrait"),
                         option("16:9", "Wide")}}}}});
        });

    retail.on(
        "POST", QStringLiteral("/api/v1/ai-images/products/:id/compose-from-reference"),
        [writes, state, origin](const RecordedRequest &request, const RouteParams &params) {
            if (!imageRoutesSignedIn(request))
                return imageRoutesFailure(401, "Unauthenticated.");
            if (imageRoutesOutlet(request))
                return imageRoutesFailure(403, "AI image generation is turned off for this store.");
            const std::string productId = params.value(QStringLiteral("id")).toStdString();
            if (writes.current(productId).is_null())
                return imageRoutesFailure(404, "Product not found.");
            bool reference = false;
            bool photo = false;
            if (request.header("content-type").startsWith("multipart/")) {
                for (const ImageRoutesPart &part : imageRoutesParts(request)) {
                    if (part.content.isEmpty())
                        continue;
                    reference = reference || part.name.startsWith(QLatin1String("reference_"));
                    photo = photo || part.name.startsWith(QLatin1String("product_"));
                }
            } else {
                const Json body = request.json();
                for (const char *key : {"reference_image_id", "reference_url"})
                    reference = reference || json::member(body, key).is_string();
                for (const char *key : {"product_image_id", "product_url"})
                    photo = photo || json::member(body, key).is_string();
            }
            if (!reference || !photo) {
                Json errors = Json::object();
                if (!reference)
                    errors["reference"] = {"An inspiration photo is required."};
                if (!photo)
                    errors["product"] = {"A product photo is required."};
                return FakeResponse::json(
                    422, Json{{"message", "The given data was invalid."}, {"errors", errors}});
            }
            // The picture joins the product 20 seconds later, as the backend's worker takes.
            std::unique_ptr<ClockTimer> timer = demoClock().createTimer();
            const std::weak_ptr<ImageRoutesState> weak = state;
            timer->start(std::chrono::seconds(20), false, [writes, weak, origin, productId] {
                const auto alive = weak.lock();
                Json product = alive ? writes.current(productId) : Json();
                if (!product.is_null())
                    writes.store(
                        imageRoutesAdded(*alive, std::move(product), origin, "Composed photo"));
            });
            state->compositions.push_back(std::move(timer));
            return FakeResponse::json(202, Json{{"data", {{"async", true}, {"status", "queued"}}}});
        });
}

} // namespace kelvra::test
