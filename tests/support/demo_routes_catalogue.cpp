// The demo store's catalogue: products with barcodes, SKUs, a PLU item sold by weight,
// variants with options and a pack, the code lookup and the selling-side collections. Every
// demo retail store sells the same catalogue; stock at a location is the store stock, halved
// in the back store. A larger catalogue (a shop of 100,000 products) follows the hand-made
// products with generated ones, each made from its number when a page asks for it.

#include "support/demo_routes.h"

#include "foundation/utils/json.h"
#include "support/fake_backend.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <array>
#include <cstdio>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace kelvra::test {

namespace {

struct CatalogueDemoVariant {
    const char *id;
    const char *title;
    const char *sku;
    const char *barcode;
    const char *plu; // null: none
    double price;
    int stock;
    const char *option1 = nullptr;
    const char *parent = nullptr; // a pack's base variant
    int packQuantity = 1;
    bool byWeight = false;
};

struct CatalogueDemoProduct {
    const char *id;
    const char *title;
    const char *vendor;
    const char *type;
    const char *tags;
    const char *optionName; // null: no options
    std::vector<CatalogueDemoVariant> variants;
    std::vector<const char *> collections;
};

const char *const kCatalogueDemoSince = "2026-01-05T09:00:00Z";

// The first five agree with the stock levels the inventory routes serve.
const std::vector<CatalogueDemoProduct> &catalogueDemoProducts()
{
    static const std::vector<CatalogueDemoProduct> list{
        {"p-1",
         "Coconut water",
         "Island Springs",
         "Drinks",
         "drinks, cold",
         nullptr,
         {{"v-1", "330 ml", "CW-330", "8901234500011", nullptr, 18.5, 4}},
         {"c-1"}},
        {"p-2",
         "Tuna flakes",
         "Demo Supplies",
         "Pantry",
         "tinned, fish",
         nullptr,
         {{"v-2", "185 g", "TF-185", "8901234500028", nullptr, 32.0, 48}},
         {"c-3"}},
        {"p-3",
         "Basmati rice",
         "Demo Supplies",
         "Pantry",
         "rice, staples",
         nullptr,
         {{"v-3", "5 kg", "BR-5000", "8901234500035", nullptr, 145.0, 17}},
         {"c-3"}},
        {"p-4",
         "Sun hat",
         "Reef Wear",
         "Apparel",
         "beach",
         nullptr,
         {{"v-4", "One size", "SH-01", "8901234500042", nullptr, 120.0, 0}},
         {"c-2"}},
        {"p-5",
         "Reef-safe sunscreen",
         "Reef Wear",
         "Health",
         "beach, sun care",
         nullptr,
         {{"v-5", "SPF 50", "SS-50", "8901234500059", nullptr, 210.0, 23}},
         {"c-2"}},
        {"p-6",
         "Fresh yellowfin tuna",
         "Male Fish Market",
         "Fresh",
         "fish, fresh",
         nullptr,
         {{"v-6", "Per kg", "YFT-KG", "2000000000060", "4011", 120.0, 0, nullptr, nullptr, 1,
           true}},
         {"c-3"}},
        {"p-7",
         "Cola",
         "Demo Bottlers",
         "Drinks",
         "drinks, soda",
         "Flavour",
         {{"v-7", "Cola Zero 330 ml", "COLA-Z-330", "8901234500073", nullptr, 12.0, 60, "Zero"},
          {"v-8", "Cola Classic 330 ml", "COLA-C-330", "8901234500080", nullptr, 12.0, 35,
           "Classic"},
          {"v-9", "Cola Zero 6 x 330 ml", "COLA-Z-6PK", "8901234500097", nullptr, 66.0, 10, "Zero",
           "v-7", 6}},
         {"c-1"}},
        {"p-8",
         "Beach T-shirt",
         "Reef Wear",
         "Apparel",
         "beach, cotton",
         "Size",
         {{"v-10", "S", "TEE-S", "8901234500103", nullptr, 150.0, 6, "S"},
          {"v-11", "M", "TEE-M", "8901234500110", nullptr, 150.0, 9, "M"},
          {"v-12", "L", "TEE-L", "8901234500127", nullptr, 160.0, 2, "L"}},
         {"c-2"}},
    };
    return list;
}

struct CatalogueDemoCollection {
    const char *id;
    const char *title;
    const char *slug;
};

const std::vector<CatalogueDemoCollection> &catalogueDemoCollections()
{
    static const std::vector<CatalogueDemoCollection> list{
        {"c-1", "Drinks", "drinks"},
        {"c-2", "Beach", "beach"},
        {"c-3", "Pantry and fresh", "pantry-and-fresh"},
    };
    return list;
}

// ---- generated products: number n (from 1) is position (hand-made count + n - 1)

constexpr std::array<const char *, 16> kCatalogueGeneratedNouns{
    "Cola", "Coconut", "Tuna",   "Rice",    "Biscuits", "Noodles", "Juice", "Chips",
    "Tea",  "Soap",    "Coffee", "Yoghurt", "Bread",    "Cheese",  "Water", "Chocolate"};
constexpr std::array<const char *, 10> kCatalogueGeneratedKinds{
    "zero", "classic", "light", "spicy", "sweet", "organic", "golden", "island", "extra", "mini"};
constexpr std::array<const char *, 4> kCatalogueGeneratedVendors{"Demo Supplies", "Island Springs",
                                                                 "Demo Bottlers", "Reef Wear"};
constexpr std::array<const char *, 4> kCatalogueGeneratedTypes{"Drinks", "Pantry", "Snacks",
                                                               "Household"};
const char *const kCatalogueGeneratedIdPrefix = "g-";
const char *const kCatalogueGeneratedSkuPrefix = "GEN-";
const char *const kCatalogueGeneratedBarcodePrefix = "8909";

int catalogueHandMadeCount()
{
    return static_cast<int>(catalogueDemoProducts().size());
}

// An EAN-13 with its check digit, so a scanner's code reads as a real one.
std::string catalogueGeneratedBarcode(int number)
{
    char digits[14];
    std::snprintf(digits, sizeof digits, "%s%08d", kCatalogueGeneratedBarcodePrefix, number);
    int sum = 0;
    for (int index = 0; index < 12; ++index)
        sum += (digits[index] - '0') * (index % 2 == 0 ? 1 : 3);
    digits[12] = static_cast<char>('0' + (10 - sum % 10) % 10);
    digits[13] = '\0';
    return digits;
}

// The generated product's texts, kept alive for the CatalogueDemoProduct that points into them.
struct CatalogueGeneratedTexts {
    std::string id;
    std::string variantId;
    std::string title;
    std::string sku;
    std::string barcode;
    std::string collection;
};

CatalogueGeneratedTexts catalogueGeneratedTexts(int number)
{
    const auto at = static_cast<std::size_t>(number);
    CatalogueGeneratedTexts texts;
    texts.id = kCatalogueGeneratedIdPrefix + std::to_string(number);
    texts.variantId = "gv-" + std::to_string(number);
    texts.title = std::string(kCatalogueGeneratedNouns[at % kCatalogueGeneratedNouns.size()]) +
                  ' ' +
                  kCatalogueGeneratedKinds[(at / kCatalogueGeneratedNouns.size()) %
                                           kCatalogueGeneratedKinds.size()] +
                  ' ' + std::to_string(number);
    char sku[16];
    std::snprintf(sku, sizeof sku, "%s%06d", kCatalogueGeneratedSkuPrefix, number);
    texts.sku = sku;
    texts.barcode = catalogueGeneratedBarcode(number);
    texts.collection = "c-" + std::to_string(1 + number % 3);
    return texts;
}

// Prices from 1.00 to 499.99 in whole cents; every 25th product is out of stock.
CatalogueDemoProduct catalogueGeneratedProduct(int number, const CatalogueGeneratedTexts &texts)
{
    const auto at = static_cast<std::size_t>(number);
    const double price = static_cast<double>(100 + (number * 7919) % 49900) / 100.0;
    const int stock = number % 25 == 0 ? 0 : 1 + (number * 13) % 60;
    return CatalogueDemoProduct{texts.id.c_str(),
                                texts.title.c_str(),
                                kCatalogueGeneratedVendors[at % kCatalogueGeneratedVendors.size()],
                                kCatalogueGeneratedTypes[at % kCatalogueGeneratedTypes.size()],
                                "generated",
                                nullptr,
                                {{texts.variantId.c_str(), "Each", texts.sku.c_str(),
                                  texts.barcode.c_str(), nullptr, price, stock}},
                                {texts.collection.c_str()}};
}

// The number of a generated product's id, SKU or barcode; 0 when the text is none of these.
int catalogueGeneratedNumber(const QString &text, int generated)
{
    QString digits;
    if (text.startsWith(QLatin1String(kCatalogueGeneratedIdPrefix)))
        digits = text.mid(2);
    else if (text.startsWith(QLatin1String(kCatalogueGeneratedSkuPrefix)))
        digits = text.mid(4);
    else if (text.size() == 13 && text.startsWith(QLatin1String(kCatalogueGeneratedBarcodePrefix)))
        digits = text.mid(4, 8);
    bool ok = false;
    const int number = digits.toInt(&ok);
    if (!ok || number < 1 || number > generated)
        return 0;
    const CatalogueGeneratedTexts texts = catalogueGeneratedTexts(number);
    const std::string exact = text.toStdString();
    return exact == texts.id || exact == texts.sku || exact == texts.barcode ? number : 0;
}

// The catalogue served: the hand-made products, then `generated` ones. A position's product is
// made when asked for, so a page of a large catalogue costs only its own products.
class CatalogueDemoServed {
public:
    explicit CatalogueDemoServed(int products)
        : m_generated(std::max(0, products - catalogueHandMadeCount()))
    {}

    int size() const { return catalogueHandMadeCount() + m_generated; }

    // Calls `use` with the position's product; its texts live as long as the call.
    template<typename Use> auto with(int position, Use use) const
    {
        if (position < catalogueHandMadeCount())
            return use(catalogueDemoProducts()[static_cast<std::size_t>(position)]);
        const int number = position - catalogueHandMadeCount() + 1;
        const CatalogueGeneratedTexts texts = catalogueGeneratedTexts(number);
        return use(catalogueGeneratedProduct(number, texts));
    }

    // The position of the product with this id, or of the one whose variant has this code.
    std::optional<int> positionOfGenerated(const QString &text) const
    {
        const int number = catalogueGeneratedNumber(text, m_generated);
        if (number == 0)
            return std::nullopt;
        return catalogueHandMadeCount() + number - 1;
    }

    int generated() const { return m_generated; }

private:
    int m_generated;
};

Json catalogueDemoText(const char *value)
{
    return value ? Json(value) : Json(nullptr);
}

// Stock at a location: the store stock on the floor, half of it in the back store.
std::optional<int> catalogueDemoLocationStock(const CatalogueDemoVariant &variant,
                                              const QString &locationId)
{
    if (locationId.isEmpty())
        return std::nullopt;
    return locationId.endsWith(QStringLiteral("-back")) ? variant.stock / 2 : variant.stock;
}

Json catalogueDemoVariantJson(const CatalogueDemoProduct &product,
                              const CatalogueDemoVariant &variant, int position,
                              const QString &locationId)
{
    const std::optional<int> atLocation = catalogueDemoLocationStock(variant, locationId);
    return Json{{"id", variant.id},
                {"product_id", product.id},
                {"title", variant.title},
                {"sku", variant.sku},
                {"barcode", variant.barcode},
                {"plu_code", catalogueDemoText(variant.plu)},
                {"price", variant.price},
                {"compare_at_price", nullptr},
                {"cost_price", variant.price * 0.6},
                {"cost_mode", variant.parent ? "derived" : "manual"},
                {"packaging_cost", variant.parent ? Json(1.5) : Json(nullptr)},
                {"inventory_quantity", variant.byWeight ? 0 : variant.stock},
                {"location_inventory_quantity", atLocation ? Json(*atLocation) : Json(nullptr)},
                {"inventory_selling_quantity", variant.byWeight ? Json(8.5) : Json(nullptr)},
                {"inventory_selling_unit_code", variant.byWeight ? Json("kg") : Json(nullptr)},
                {"inventory_policy", "deny"},
                {"parent_variant_id", catalogueDemoText(variant.parent)},
                {"pack_quantity", variant.packQuantity},
                {"is_pack_variant", variant.parent != nullptr},
                {"option1", catalogueDemoText(variant.option1)},
                {"option2", nullptr},
                {"option3", nullptr},
                {"image_url", nullptr},
                {"image", nullptr},
                {"requires_shipping", true},
                {"taxable", true},
                {"in_stock", variant.byWeight || variant.stock > 0},
                {"on_sale", false},
                {"weight", variant.byWeight ? Json(nullptr) : Json(0.4)},
                {"weight_unit", "kg"},
                {"sell_by_weight", variant.byWeight},
                {"sell_by_unit", false},
                {"weight_unit_price", variant.byWeight ? Json(variant.price) : Json(nullptr)},
                {"unit_price", nullptr},
                {"tare_weight", nullptr},
                {"tare_value", nullptr},
                {"tare_unit_code", nullptr},
                {"selling_unit", nullptr},
                {"base_unit_code", variant.byWeight ? Json("kg") : Json(nullptr)},
                {"selling_unit_code", variant.byWeight ? Json("kg") : Json(nullptr)},
                {"price_unit_code", variant.byWeight ? Json("kg") : Json(nullptr)},
                {"position", position},
                {"created_at", kCatalogueDemoSince},
                {"updated_at", kCatalogueDemoSince}};
}

// The backend that serves the pictures (registerDemoRegisterRoutes); loopback only, so a demo
// build never fetches from elsewhere.
std::string &catalogueDemoImageOrigin()
{
    static std::string origin = "http://127.0.0.1";
    return origin;
}

Json catalogueDemoImagesJson(const CatalogueDemoProduct &product)
{
    return Json::array({Json{
        {"id", std::string(product.id) + "-img"},
        {"src", catalogueDemoImageOrigin() + "/demo/images/" + std::string(product.id) + ".png"},
        {"alt", product.title},
        {"position", 1},
        {"variant_ids", Json::array()}}});
}

std::pair<double, double> catalogueDemoPriceRange(const CatalogueDemoProduct &product)
{
    double low = product.variants.front().price;
    double high = low;
    for (const CatalogueDemoVariant &variant : product.variants) {
        low = std::min(low, variant.price);
        high = std::max(high, variant.price);
    }
    return {low, high};
}

Json catalogueDemoProductJson(const CatalogueDemoProduct &product, const QString &locationId)
{
    Json variants = Json::array();
    int total = 0;
    for (std::size_t index = 0; index < product.variants.size(); ++index) {
        variants.push_back(catalogueDemoVariantJson(product, product.variants[index],
                                                    static_cast<int>(index) + 1, locationId));
        total += product.variants[index].stock;
    }
    Json options = Json::array();
    if (product.optionName) {
        Json values = Json::array();
        for (const CatalogueDemoVariant &variant : product.variants) {
            if (variant.option1 &&
                std::find(values.begin(), values.end(), variant.option1) == values.end())
                values.push_back(variant.option1);
        }
        options.push_back(Json{{"id", std::string(product.id) + "-opt-1"},
                               {"name", product.optionName},
                               {"position", 1},
                               {"values", std::move(values)}});
    }
    Json collections = Json::array();
    for (const char *collection : product.collections)
        collections.push_back(collection);
    const auto [low, high] = catalogueDemoPriceRange(product);
    return Json{{"id", product.id},
                {"title", product.title},
                {"slug", QString::fromUtf8(product.title)
                             .toLower()
                             .replace(QLatin1Char(' '), QLatin1Char('-'))
                             .toStdString()},
                {"description", std::string(product.title) + " from " + product.vendor + "."},
                {"description_html", nullptr},
                {"vendor", product.vendor},
                {"product_type", product.type},
                {"status", "active"},
                {"tags", product.tags},
                {"images", catalogueDemoImagesJson(product)},
                {"variants", std::move(variants)},
                {"options", std::move(options)},
                {"price_min", low},
                {"price_max", high},
                {"total_inventory", total},
                {"is_published", true},
                {"published_at", kCatalogueDemoSince},
                {"created_at", kCatalogueDemoSince},
                {"updated_at", kCatalogueDemoSince},
                {"collection_ids", std::move(collections)}};
}

// A search text's words, lower-cased; the server matches each on its own.
QStringList catalogueDemoWords(const QString &search)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return search.toLower().split(blanks, Qt::SkipEmptyParts);
}

// Every word occurs, letter case ignored, in one of the product's texts: title, vendor, type,
// tags, and each variant's title, SKU and barcode. No words match everything.
bool catalogueDemoMatchesWords(const CatalogueDemoProduct &product, const QStringList &words)
{
    if (words.isEmpty())
        return true;
    QStringList texts{QString::fromUtf8(product.title), QString::fromUtf8(product.vendor),
                      QString::fromUtf8(product.type), QString::fromUtf8(product.tags)};
    for (const CatalogueDemoVariant &variant : product.variants)
        texts << QString::fromUtf8(variant.title) << QString::fromUtf8(variant.sku)
              << QString::fromUtf8(variant.barcode);
    for (QString &text : texts)
        text = text.toLower();
    return std::all_of(words.cbegin(), words.cend(), [&texts](const QString &word) {
        return std::any_of(texts.cbegin(), texts.cend(),
                           [&word](const QString &text) { return text.contains(word); });
    });
}

// Every word begins a word of the title (at its start or after a character that is neither
// letter nor digit): the server lists these first.
bool catalogueDemoWordsBeginTitleWords(const CatalogueDemoProduct &product,
                                       const QStringList &words)
{
    const QString title = QString::fromUtf8(product.title).toLower();
    return std::all_of(words.cbegin(), words.cend(), [&title](const QString &word) {
        for (qsizetype at = title.indexOf(word); at >= 0; at = title.indexOf(word, at + 1)) {
            if (at == 0 || !title.at(at - 1).isLetterOrNumber())
                return true;
        }
        return false;
    });
}

bool catalogueDemoInStock(const CatalogueDemoProduct &product)
{
    return std::any_of(product.variants.begin(), product.variants.end(),
                       [](const CatalogueDemoVariant &v) { return v.byWeight || v.stock > 0; });
}

FakeResponse catalogueDemoOk(Json body)
{
    return FakeResponse::json(200, std::move(body));
}

FakeResponse catalogueDemoFailure(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

// Signed-in callers only; the token itself is checked by the sign-in routes.
bool catalogueDemoSignedIn(const RecordedRequest &request)
{
    return request.header("authorization").startsWith("Bearer ");
}

// One page of a list, with the pagination block the product pages carry.
Json catalogueDemoPage(const std::vector<Json> &all, int page, int perPage)
{
    perPage = std::max(1, perPage);
    page = std::max(1, page);
    const int total = static_cast<int>(all.size());
    const int lastPage = std::max(1, (total + perPage - 1) / perPage);
    Json data = Json::array();
    for (int index = (page - 1) * perPage; index < std::min(total, page * perPage); ++index)
        data.push_back(all[static_cast<std::size_t>(index)]);
    return Json{{"data", std::move(data)},
                {"meta",
                 {{"current_page", page},
                  {"last_page", lastPage},
                  {"per_page", perPage},
                  {"total", total}}}};
}

// ---- a page as text: building a page of a large catalogue as JSON trees cost the backend more
// than the client's whole handling of it

// A JSON string as Json::dump writes it; the demo's texts need no escape beyond these.
void catalogueDemoAppendText(std::string &out, const char *value)
{
    if (!value) {
        out += "null";
        return;
    }
    for (const char *c = value; *c; ++c) {
        if (static_cast<unsigned char>(*c) < 0x20) {
            out += Json(value).dump();
            return;
        }
    }
    out += '"';
    for (const char *c = value; *c; ++c) {
        if (*c == '"' || *c == '\\')
            out += '\\';
        out += *c;
    }
    out += '"';
}

void catalogueDemoAppendText(std::string &out, const std::string &value)
{
    catalogueDemoAppendText(out, value.c_str());
}

// Reals as Json::dump writes them ("5.0", "18.5").
void catalogueDemoAppendReal(std::string &out, double value)
{
    out += Json(value).dump();
}

// True for the products catalogueDemoAppendSimpleProduct writes: one plain variant, sold by
// the unit, no options (every generated product).
bool catalogueDemoIsSimple(const CatalogueDemoProduct &product)
{
    if (product.optionName || product.variants.size() != 1)
        return false;
    const CatalogueDemoVariant &variant = product.variants.front();
    return !variant.byWeight && !variant.parent && !variant.plu && !variant.option1 &&
           variant.packQuantity == 1;
}

// The text of catalogueDemoProductJson(product, locationId).dump() for a simple product.
void catalogueDemoAppendSimpleProduct(std::string &out, const CatalogueDemoProduct &product,
                                      const QString &locationId)
{
    const CatalogueDemoVariant &variant = product.variants.front();
    const std::optional<int> atLocation = catalogueDemoLocationStock(variant, locationId);
    const std::string id = product.id;
    const std::string title = product.title;
    const std::string stock = std::to_string(variant.stock);
    const std::string slug = QString::fromUtf8(product.title)
                                 .toLower()
                                 .replace(QLatin1Char(' '), QLatin1Char('-'))
                                 .toStdString();

    out += "{\"id\":";
    catalogueDemoAppendText(out, id);
    out += ",\"title\":";
    catalogueDemoAppendText(out, title);
    out += ",\"slug\":";
    catalogueDemoAppendText(out, slug);
    out += ",\"description\":";
    catalogueDemoAppendText(out, title + " from " + product.vendor + ".");
    out += ",\"description_html\":null,\"vendor\":";
    catalogueDemoAppendText(out, product.vendor);
    out += ",\"product_type\":";
    catalogueDemoAppendText(out, product.type);
    out += ",\"status\":\"active\",\"tags\":";
    catalogueDemoAppendText(out, product.tags);
    out += ",\"images\":[{\"id\":";
    catalogueDemoAppendText(out, id + "-img");
    out += ",\"src\":";
    catalogueDemoAppendText(out, catalogueDemoImageOrigin() + "/demo/images/" + id + ".png");
    out += ",\"alt\":";
    catalogueDemoAppendText(out, title);
    out += ",\"position\":1,\"variant_ids\":[]}],\"variants\":[{\"id\":";
    catalogueDemoAppendText(out, variant.id);
    out += ",\"product_id\":";
    catalogueDemoAppendText(out, id);
    out += ",\"title\":";
    catalogueDemoAppendText(out, variant.title);
    out += ",\"sku\":";
    catalogueDemoAppendText(out, variant.sku);
    out += ",\"barcode\":";
    catalogueDemoAppendText(out, variant.barcode);
    out += ",\"plu_code\":null,\"price\":";
    catalogueDemoAppendReal(out, variant.price);
    out += ",\"compare_at_price\":null,\"cost_price\":";
    catalogueDemoAppendReal(out, variant.price * 0.6);
    out += ",\"cost_mode\":\"manual\",\"packaging_cost\":null,\"inventory_quantity\":";
    out += stock;
    out += ",\"location_inventory_quantity\":";
    out += atLocation ? std::to_string(*atLocation) : std::string("null");
    out += ",\"inventory_selling_quantity\":null,\"inventory_selling_unit_code\":null,"
           "\"inventory_policy\":\"deny\",\"parent_variant_id\":null,\"pack_quantity\":1,"
           "\"is_pack_variant\":false,\"option1\":null,\"option2\":null,\"option3\":null,"
           "\"image_url\":null,\"image\":null,\"requires_shipping\":true,\"taxable\":true,"
           "\"in_stock\":";
    out += variant.stock > 0 ? "true" : "false";
    out += ",\"on_sale\":false,\"weight\":";
    catalogueDemoAppendReal(out, 0.4);
    out += ",\"weight_unit\":\"kg\",\"sell_by_weight\":false,\"sell_by_unit\":false,"
           "\"weight_unit_price\":null,\"unit_price\":null,\"tare_weight\":null,"
           "\"tare_value\":null,\"tare_unit_code\":null,\"selling_unit\":null,"
           "\"base_unit_code\":null,\"selling_unit_code\":null,\"price_unit_code\":null,"
           "\"position\":1,\"created_at\":";
    catalogueDemoAppendText(out, kCatalogueDemoSince);
    out += ",\"updated_at\":";
    catalogueDemoAppendText(out, kCatalogueDemoSince);
    out += "}],\"options\":[],\"price_min\":";
    catalogueDemoAppendReal(out, variant.price);
    out += ",\"price_max\":";
    catalogueDemoAppendReal(out, variant.price);
    out += ",\"total_inventory\":";
    out += stock;
    out += ",\"is_published\":true,\"published_at\":";
    catalogueDemoAppendText(out, kCatalogueDemoSince);
    out += ",\"created_at\":";
    catalogueDemoAppendText(out, kCatalogueDemoSince);
    out += ",\"updated_at\":";
    catalogueDemoAppendText(out, kCatalogueDemoSince);
    out += ",\"collection_ids\":[";
    for (std::size_t index = 0; index < product.collections.size(); ++index) {
        if (index > 0)
            out += ',';
        catalogueDemoAppendText(out, product.collections[index]);
    }
    out += "]}";
}

void catalogueDemoAppendProduct(std::string &out, const CatalogueDemoProduct &product,
                                const QString &locationId)
{
    if (catalogueDemoIsSimple(product))
        catalogueDemoAppendSimpleProduct(out, product, locationId);
    else
        out += json::dump(catalogueDemoProductJson(product, locationId)).toStdString();
}

// One page of positions of the served catalogue, with the pagination block the product pages
// carry; only the page's own products are made, each written as text.
FakeResponse catalogueDemoPositionsPageText(const CatalogueDemoServed &served,
                                            const std::vector<int> &positions, int page,
                                            int perPage, const QString &locationId)
{
    perPage = std::max(1, perPage);
    page = std::max(1, page);
    const int total = static_cast<int>(positions.size());
    const int lastPage = std::max(1, (total + perPage - 1) / perPage);
    std::string out = "{\"data\":[";
    const qint64 first = qint64(page - 1) * perPage;
    for (qint64 index = first; index < std::min<qint64>(total, first + perPage); ++index) {
        if (index > first)
            out += ',';
        served.with(positions[static_cast<std::size_t>(index)],
                    [&](const CatalogueDemoProduct &product) {
                        catalogueDemoAppendProduct(out, product, locationId);
                    });
    }
    out += "],\"meta\":";
    out += Json{{"current_page", page},
                {"last_page", lastPage},
                {"per_page", perPage},
                {"total", total}}
               .dump();
    out += '}';
    return FakeResponse::raw(200, QByteArray::fromStdString(out), "application/json");
}

int catalogueDemoIntQuery(const RecordedRequest &request, const char *key, int fallback)
{
    bool ok = false;
    const int value = request.queryValue(QString::fromUtf8(key)).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

Json demoCatalogueProduct(const QString &productId)
{
    for (const CatalogueDemoProduct &product : catalogueDemoProducts()) {
        if (productId == QLatin1String(product.id))
            return catalogueDemoProductJson(product, QString());
    }
    return Json();
}

Json demoCatalogueProductAt(int position)
{
    const CatalogueDemoServed served(position + 1);
    return served.with(position, [](const CatalogueDemoProduct &product) {
        return catalogueDemoProductJson(product, QString());
    });
}

int demoCatalogueHandMadeCount()
{
    return catalogueHandMadeCount();
}

DemoGeneratedProduct demoGeneratedProduct(int number)
{
    const CatalogueGeneratedTexts texts = catalogueGeneratedTexts(number);
    const CatalogueDemoProduct product = catalogueGeneratedProduct(number, texts);
    const CatalogueDemoVariant &variant = product.variants.front();
    return DemoGeneratedProduct{texts.id,
                                texts.variantId,
                                texts.title,
                                product.vendor,
                                product.type,
                                texts.sku,
                                texts.barcode,
                                texts.collection,
                                catalogueDemoImagesJson(product)[0]["src"].get<std::string>(),
                                variant.price,
                                variant.stock};
}

void registerDemoCatalogueRoutes(FakeBackend &retail, int products)
{
    catalogueDemoImageOrigin() = retail.baseUrl().toString().toStdString();
    const CatalogueDemoServed served(products);
    const auto productJson = [served](int position, const QString &location) {
        return served.with(position, [&location](const CatalogueDemoProduct &product) {
            return catalogueDemoProductJson(product, location);
        });
    };
    // Registered from the general to the particular: the latest match answers.
    retail.on("GET", QStringLiteral("/api/v1/products/:id"),
              [served, productJson](const RecordedRequest &request, const RouteParams &params) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  const QString id = params.value(QStringLiteral("id"));
                  for (const CatalogueDemoProduct &product : catalogueDemoProducts()) {
                      if (id == QLatin1String(product.id))
                          return catalogueDemoOk(
                              Json{{"data", catalogueDemoProductJson(product, QString())}});
                  }
                  if (const std::optional<int> position = served.positionOfGenerated(id);
                      position && id.startsWith(QLatin1String(kCatalogueGeneratedIdPrefix)))
                      return catalogueDemoOk(Json{{"data", productJson(*position, QString())}});
                  return catalogueDemoFailure(404, "Product not found.");
              });

    retail.on("GET", QStringLiteral("/api/v1/products"),
              [served](const RecordedRequest &request, const RouteParams &) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  const QString status = request.queryValue(QStringLiteral("status"));
                  const QString search = request.queryValue(QStringLiteral("search"));
                  const QString location = request.queryValue(QStringLiteral("location_id"));
                  const bool inStockOnly = request.queryValue(QStringLiteral("in_stock")) == "true";
                  const QStringList words = catalogueDemoWords(search);
                  const bool everything = words.isEmpty() && !inStockOnly;
                  std::vector<int> matching;
                  // Every demo product is active; another status lists nothing.
                  if (status.isEmpty() || status == QLatin1String("active")) {
                      matching.reserve(static_cast<std::size_t>(served.size()));
                      for (int position = 0; position < served.size(); ++position) {
                          // A page of the whole list makes only its own products.
                          const bool keep =
                              everything ||
                              served.with(position, [&](const CatalogueDemoProduct &product) {
                                  return catalogueDemoMatchesWords(product, words) &&
                                         (!inStockOnly || catalogueDemoInStock(product));
                              });
                          if (keep)
                              matching.push_back(position);
                      }
                  }
                  return catalogueDemoPositionsPageText(
                      served, matching, catalogueDemoIntQuery(request, "page", 1),
                      catalogueDemoIntQuery(request, "per_page", 50), location);
              });

    retail.on("GET", QStringLiteral("/api/v1/products/search"),
              [served, productJson](const RecordedRequest &request, const RouteParams &) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  const QString query = request.queryValue(QStringLiteral("q"));
                  const QString location = request.queryValue(QStringLiteral("location_id"));
                  const int limit = catalogueDemoIntQuery(request, "limit", 20);
                  const QStringList words = catalogueDemoWords(query);
                  // The products whose title words the query's words begin, in catalogue
                  // order, then those that only contain them; at most `limit` in all.
                  Json data = Json::array();
                  std::vector<int> later;
                  for (int position = 0; position < served.size() && !words.isEmpty() &&
                                         static_cast<int>(data.size()) < limit;
                       ++position) {
                      const int rank =
                          served.with(position, [&words](const CatalogueDemoProduct &product) {
                              if (!catalogueDemoMatchesWords(product, words))
                                  return 0;
                              return catalogueDemoWordsBeginTitleWords(product, words) ? 1 : 2;
                          });
                      if (rank == 1)
                          data.push_back(productJson(position, location));
                      else if (rank == 2 && static_cast<int>(later.size()) < limit)
                          later.push_back(position);
                  }
                  for (const int position : later) {
                      if (static_cast<int>(data.size()) >= limit)
                          break;
                      data.push_back(productJson(position, location));
                  }
                  return catalogueDemoOk(Json{{"data", std::move(data)}});
              });

    retail.on("GET", QStringLiteral("/api/v1/products/product-types"),
              [served](const RecordedRequest &request, const RouteParams &) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  Json types = Json::array();
                  std::vector<const char *> all;
                  for (const CatalogueDemoProduct &product : catalogueDemoProducts())
                      all.push_back(product.type);
                  if (served.generated() > 0)
                      all.insert(all.end(), kCatalogueGeneratedTypes.begin(),
                                 kCatalogueGeneratedTypes.end());
                  for (const char *type : all) {
                      if (std::find(types.begin(), types.end(), type) == types.end())
                          types.push_back(type);
                  }
                  return catalogueDemoOk(Json{{"data", {{"product_types", std::move(types)}}}});
              });

    retail.on("GET", QStringLiteral("/api/v1/products/tags"),
              [served](const RecordedRequest &request, const RouteParams &) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  Json tags = Json::array();
                  std::vector<const char *> all;
                  for (const CatalogueDemoProduct &product : catalogueDemoProducts())
                      all.push_back(product.tags);
                  if (served.generated() > 0)
                      all.push_back("generated");
                  for (const char *listed : all) {
                      for (const QString &tag : QString::fromUtf8(listed).split(QLatin1Char(','))) {
                          const std::string text = tag.trimmed().toStdString();
                          if (std::find(tags.begin(), tags.end(), text) == tags.end())
                              tags.push_back(text);
                      }
                  }
                  return catalogueDemoOk(Json{{"data", {{"tags", std::move(tags)}}}});
              });

    // A scanned code: barcode, SKU or PLU code, exactly as printed.
    retail.on("GET", QStringLiteral("/api/v1/products/lookup/:code"),
              [served](const RecordedRequest &request, const RouteParams &params) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  const QString code = params.value(QStringLiteral("code"));
                  const auto answer =
                      [&code](const CatalogueDemoProduct &product) -> std::optional<FakeResponse> {
                      for (std::size_t index = 0; index < product.variants.size(); ++index) {
                          const CatalogueDemoVariant &variant = product.variants[index];
                          const bool hit = code == QLatin1String(variant.barcode) ||
                                           code == QLatin1String(variant.sku) ||
                                           (variant.plu && code == QLatin1String(variant.plu));
                          if (!hit)
                              continue;
                          const Json full = catalogueDemoProductJson(product, QString());
                          Json summary = Json::object();
                          for (const char *key : {"id", "title", "slug", "vendor", "product_type",
                                                  "status", "price_min", "price_max", "images"})
                              summary[key] = json::member(full, key);
                          return catalogueDemoOk(
                              Json{{"data",
                                    {{"variant", json::member(full, "variants")[index]},
                                     {"product", std::move(summary)}}}});
                      }
                      return std::nullopt;
                  };
                  for (const CatalogueDemoProduct &product : catalogueDemoProducts()) {
                      if (std::optional<FakeResponse> found = answer(product))
                          return std::move(*found);
                  }
                  if (const std::optional<int> position = served.positionOfGenerated(code)) {
                      if (std::optional<FakeResponse> found = served.with(*position, answer))
                          return std::move(*found);
                  }
                  return catalogueDemoFailure(404, "No product has this code.");
              });

    retail.on("GET", QStringLiteral("/api/v1/collections"),
              [](const RecordedRequest &request, const RouteParams &) {
                  if (!catalogueDemoSignedIn(request))
                      return catalogueDemoFailure(401, "Unauthenticated.");
                  std::vector<Json> all;
                  for (const CatalogueDemoCollection &collection : catalogueDemoCollections()) {
                      all.push_back(Json{{"id", collection.id},
                                         {"title", collection.title},
                                         {"slug", collection.slug},
                                         {"description", nullptr},
                                         {"description_html", nullptr},
                                         {"image_url", nullptr},
                                         {"sort_order", "manual"},
                                         {"published_at", kCatalogueDemoSince},
                                         {"created_at", kCatalogueDemoSince},
                                         {"updated_at", kCatalogueDemoSince}});
                  }
                  return catalogueDemoOk(
                      catalogueDemoPage(all, catalogueDemoIntQuery(request, "page", 1),
                                        catalogueDemoIntQuery(request, "per_page", 50)));
              });

    retail.on(
        "GET", QStringLiteral("/api/v1/collections/:id/products"),
        [served](const RecordedRequest &request, const RouteParams &params) {
            if (!catalogueDemoSignedIn(request))
                return catalogueDemoFailure(401, "Unauthenticated.");
            const QString id = params.value(QStringLiteral("id"));
            const bool known = std::any_of(
                catalogueDemoCollections().begin(), catalogueDemoCollections().end(),
                [&id](const CatalogueDemoCollection &c) { return id == QLatin1String(c.id); });
            if (!known)
                return catalogueDemoFailure(404, "Collection not found.");
            const QString location = request.queryValue(QStringLiteral("location_id"));
            std::vector<int> members;
            for (int position = 0; position < served.size(); ++position) {
                const bool member =
                    served.with(position, [&id](const CatalogueDemoProduct &product) {
                        return std::any_of(product.collections.begin(), product.collections.end(),
                                           [&id](const char *c) { return id == QLatin1String(c); });
                    });
                if (member)
                    members.push_back(position);
            }
            return catalogueDemoPositionsPageText(
                served, members, catalogueDemoIntQuery(request, "page", 1),
                catalogueDemoIntQuery(request, "per_page", 50), location);
        });
}

} // namespace kelvra::test
