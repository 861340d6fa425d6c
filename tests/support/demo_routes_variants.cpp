// Demo routes that change a saved product's variants and options, over the catalogue's own
// product writes: a variant's update (JSON, or a multipart form sent as POST with "_method"
// PUT), its position among the product's variants, its deletion, and the product's whole
// option set. Each answers as the server does: the changed variant, or the product for options.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QString>

#include <algorithm>
#include <cmath>
#include <string>

namespace kelvra::test {

namespace {

bool variantRoutesSignedIn(const RecordedRequest &request)
{
    return request.header("authorization").startsWith("Bearer ");
}

FakeResponse variantRoutesFailure(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

// A form's texts and a JSON body's values, read as the server reads either.
std::optional<double> variantRoutesNumber(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double number = QString::fromStdString(value.get<std::string>()).toDouble(&ok);
        if (ok && std::isfinite(number))
            return number;
    }
    return std::nullopt;
}

bool variantRoutesFlag(const Json &value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_string())
        return value.get<std::string>() == "1" || value.get<std::string>() == "true";
    return value.is_number() && value.get<double>() != 0;
}

// The members an update may change; what the body leaves out stays.
FakeResponse variantRoutesApply(Json &variant, const Json &body)
{
    for (const char *key :
         {"title", "sku", "barcode", "plu_code", "inventory_policy", "option1", "option2",
          "option3", "parent_variant_id", "weight_unit", "base_unit_code", "selling_unit_code",
          "price_unit_code", "tare_unit_code", "cost_mode"}) {
        if (!body.contains(key))
            continue;
        const Json &value = body[key];
        variant[key] = value.is_string() && !value.get<std::string>().empty() ? value : Json();
    }
    for (const char *key : {"price", "cost_price", "packaging_cost", "weight_unit_price",
                            "unit_price", "tare_weight", "tare_value"}) {
        if (!body.contains(key))
            continue;
        const std::optional<double> number = variantRoutesNumber(body[key]);
        if (!number && !body[key].is_null())
            return FakeResponse::json(
                422, Json{{"message", "The " + std::string(key) + " field must be a number."}});
        if (number && *number < 0)
            return FakeResponse::json(
                422, Json{{"message", "The " + std::string(key) + " field must be at least 0."}});
        variant[key] = number ? Json(*number) : Json();
    }
    for (const char *key : {"taxable", "sell_by_weight", "sell_by_unit"}) {
        if (body.contains(key))
            variant[key] = variantRoutesFlag(body[key]);
    }
    if (body.contains("pack_quantity")) {
        const std::optional<double> quantity = variantRoutesNumber(body["pack_quantity"]);
        if (quantity && (*quantity < 1 || *quantity > 10000))
            return variantRoutesFailure(422, "The pack quantity must be between 1 and 10000.");
        if (quantity)
            variant["pack_quantity"] = static_cast<int>(*quantity);
    }
    variant["is_pack_variant"] = json::member(variant, "parent_variant_id").is_string();
    return FakeResponse::empty(200);
}

std::optional<std::size_t> variantRoutesIndexOf(const Json &variants, const QString &id)
{
    for (std::size_t index = 0; index < variants.size(); ++index) {
        if (json::toQString(json::member(variants[index], "id")) == id)
            return index;
    }
    return std::nullopt;
}

// Positions are the variants' places from 0, as the list shows them.
void variantRoutesRenumber(Json &variants)
{
    for (std::size_t index = 0; index < variants.size(); ++index)
        variants[index]["position"] = static_cast<int>(index);
}

FakeResponse variantRoutesUpdate(const DemoCatalogueWrites &writes, const RecordedRequest &request,
                                 const RouteParams &params, const Json &body)
{
    if (!variantRoutesSignedIn(request))
        return variantRoutesFailure(401, "Unauthenticated.");
    Json product = writes.current(params.value(QStringLiteral("id")).toStdString());
    if (product.is_null())
        return variantRoutesFailure(404, "Product not found.");
    if (!body.is_object())
        return variantRoutesFailure(400, "The body must be an object.");
    Json &variants = product["variants"];
    const std::optional<std::size_t> at =
        variantRoutesIndexOf(variants, params.value(QStringLiteral("variant")));
    if (!at)
        return variantRoutesFailure(404, "Variant not found.");
    Json variant = variants[*at];
    if (const FakeResponse applied = variantRoutesApply(variant, body); applied.status != 200)
        return applied;
    variants.erase(variants.begin() + static_cast<std::ptrdiff_t>(*at));
    std::size_t place = *at;
    if (body.contains("position")) {
        const std::optional<double> position = variantRoutesNumber(body["position"]);
        if (!position || *position < 0)
            return variantRoutesFailure(422, "The position must be 0 or more.");
        place = std::min(static_cast<std::size_t>(*position), variants.size());
    }
    variants.insert(variants.begin() + static_cast<std::ptrdiff_t>(place), variant);
    variantRoutesRenumber(variants);
    Json stored = writes.store(std::move(product));
    return FakeResponse::json(200, Json{{"data", stored["variants"][place]}});
}

// The option set as sent, each with an id kept from the option of the same name.
FakeResponse variantRoutesSetOptions(const DemoCatalogueWrites &writes,
                                     const RecordedRequest &request, const RouteParams &params)
{
    if (!variantRoutesSignedIn(request))
        return variantRoutesFailure(401, "Unauthenticated.");
    Json product = writes.current(params.value(QStringLiteral("id")).toStdString());
    if (product.is_null())
        return variantRoutesFailure(404, "Product not found.");
    Json body;
    try {
        body = request.json();
    } catch (...) {
    }
    const Json &sent = json::member(body, "options");
    if (!sent.is_array())
        return variantRoutesFailure(422, "The options field must be a list.");
    if (sent.size() > 3)
        return variantRoutesFailure(422, "A product has at most 3 options.");
    const Json before = json::member(product, "options");
    Json options = Json::array();
    for (const Json &option : sent) {
        const QString name = json::toQString(json::member(option, "name")).trimmed();
        if (name.isEmpty())
            return variantRoutesFailure(422, "Every option needs a name.");
        Json id = product["id"].get<std::string>() + "-opt-" + name.toLower().toStdString();
        if (before.is_array()) {
            for (const Json &old : before) {
                if (json::toQString(json::member(old, "name")).compare(name, Qt::CaseInsensitive) ==
                    0)
                    id = json::member(old, "id");
            }
        }
        const Json &values = json::member(option, "values");
        options.push_back(Json{{"id", id},
                               {"name", name.toStdString()},
                               {"position", static_cast<int>(options.size()) + 1},
                               {"values", values.is_array() ? values : Json::array()}});
    }
    product["options"] = std::move(options);
    return FakeResponse::json(200, Json{{"data", writes.store(std::move(product))}});
}

} // namespace

void registerDemoVariantRoutes(FakeBackend &retail, DemoCatalogueWrites writes)
{
    retail.on("PUT", QStringLiteral("/api/v1/products/:id/variants/:variant"),
              [writes](const RecordedRequest &request, const RouteParams &params) {
                  Json body;
                  try {
                      body = request.json();
                  } catch (...) {
                  }
                  return variantRoutesUpdate(writes, request, params, body);
              });
    // A form with a file cannot travel as PUT: it is POSTed and names its method.
    retail.on("POST", QStringLiteral("/api/v1/products/:id/variants/:variant"),
              [writes](const RecordedRequest &request, const RouteParams &params) {
                  if (!request.header("content-type").startsWith("multipart/"))
                      return variantRoutesFailure(405, "The POST method is not supported.");
                  Json body = writes.formFields(request);
                  if (json::toQString(json::member(body, "_method")).toUpper() !=
                      QLatin1String("PUT"))
                      return variantRoutesFailure(405, "The POST method is not supported.");
                  body.erase("_method");
                  return variantRoutesUpdate(writes, request, params, body);
              });
    retail.on("DELETE", QStringLiteral("/api/v1/products/:id/variants/:variant"),
              [writes](const RecordedRequest &request, const RouteParams &params) {
                  if (!variantRoutesSignedIn(request))
                      return variantRoutesFailure(401, "Unauthenticated.");
                  Json product = writes.current(params.value(QStringLiteral("id")).toStdString());
                  if (product.is_null())
                      return variantRoutesFailure(404, "Product not found.");
                  Json &variants = product["variants"];
                  const std::optional<std::size_t> at =
                      variantRoutesIndexOf(variants, params.value(QStringLiteral("variant")));
                  if (!at)
                      return variantRoutesFailure(404, "Variant not found.");
                  if (variants.size() <= 1)
                      return variantRoutesFailure(422, "A product keeps at least one variant.");
                  variants.erase(variants.begin() + static_cast<std::ptrdiff_t>(*at));
                  variantRoutesRenumber(variants);
                  writes.store(std::move(product));
                  return FakeResponse::empty(204);
              });
    retail.on("PUT", QStringLiteral("/api/v1/products/:id/options"),
              [writes](const RecordedRequest &request, const RouteParams &params) {
                  return variantRoutesSetOptions(writes, request, params);
              });
}

} // namespace kelvra::test
