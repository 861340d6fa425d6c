// The menu link picker's destinations by type, as the picker asks for them ("collections",
// "pages", "products"): the demo store's collections run to three pages of ten, and a search
// keeps the titles that hold it, letter case ignored.

#include "support/demo_theme_editor_routes.h"

#include <QtCore/QStringList>

namespace kelvra::test {

namespace {

QString demoMenuDestinationSlug(const QString &title)
{
    QString slug;
    for (const QChar c : title.toLower()) {
        if (c.isLetterOrNumber())
            slug += c;
        else if (!slug.isEmpty() && !slug.endsWith(u'-'))
            slug += u'-';
    }
    while (slug.endsWith(u'-'))
        slug.chop(1);
    return slug;
}

Json demoMenuDestinationsOf(const QString &type)
{
    Json out = Json::array();
    const auto add = [&out](const char *kind, const QString &id, const QString &title,
                            const QString &url) {
        out.push_back(Json{{"type", kind},
                           {"id", id.toStdString()},
                           {"title", title.toStdString()},
                           {"url", url.toStdString()}});
    };
    if (type == u"collections") {
        // The first three are the collections the demo menu links to.
        const QStringList titles = {
            QStringLiteral("Fresh produce"),    QStringLiteral("Household"),
            QStringLiteral("Beverages"),        QStringLiteral("Bakery"),
            QStringLiteral("Dairy and eggs"),   QStringLiteral("Frozen foods"),
            QStringLiteral("Pantry staples"),   QStringLiteral("Snacks"),
            QStringLiteral("Breakfast"),        QStringLiteral("Coffee and tea"),
            QStringLiteral("Rice and grains"),  QStringLiteral("Spices"),
            QStringLiteral("Sauces"),           QStringLiteral("Canned goods"),
            QStringLiteral("Baby care"),        QStringLiteral("Personal care"),
            QStringLiteral("Cleaning"),         QStringLiteral("Paper goods"),
            QStringLiteral("Pet supplies"),     QStringLiteral("Health"),
            QStringLiteral("Seasonal"),         QStringLiteral("Gifts"),
            QStringLiteral("Local favourites"), QStringLiteral("Clearance")};
        int id = 1;
        for (const QString &title : titles)
            add("collection", QString::number(id++), title,
                QStringLiteral("/collections/") + demoMenuDestinationSlug(title));
    } else if (type == u"pages") {
        add("page", QStringLiteral("about"), QStringLiteral("About us"),
            QStringLiteral("/pages/about"));
        add("page", QStringLiteral("delivery"), QStringLiteral("Delivery and returns"),
            QStringLiteral("/pages/delivery"));
        add("page", QStringLiteral("faq"), QStringLiteral("Questions and answers"),
            QStringLiteral("/pages/faq"));
        add("page", QStringLiteral("stores"), QStringLiteral("Our stores"),
            QStringLiteral("/pages/stores"));
    } else if (type == u"products") {
        const QStringList titles = {QStringLiteral("Coconut water"), QStringLiteral("Tuna flakes"),
                                    QStringLiteral("Basmati rice"),  QStringLiteral("Green tea"),
                                    QStringLiteral("Dish soap"),     QStringLiteral("Paper towels"),
                                    QStringLiteral("Mango juice"),   QStringLiteral("Chilli sauce"),
                                    QStringLiteral("Oat biscuits"),  QStringLiteral("Sea salt")};
        int id = 1;
        for (const QString &title : titles) {
            const QString key = QString::number(id++);
            add("product", key, title, QStringLiteral("/products/") + key);
        }
    }
    return out;
}

} // namespace

FakeResponse demoMenuDestinationPage(const Json &matching, int page)
{
    constexpr int perPage = 10;
    const int total = static_cast<int>(matching.size());
    const int last = qMax(1, (total + perPage - 1) / perPage);
    Json data = Json::array();
    for (int i = (page - 1) * perPage; i < qMin(total, page * perPage); ++i)
        data.push_back(matching[static_cast<std::size_t>(i)]);
    return FakeResponse::json(
        200, Json{{"data", data}, {"meta", {{"current_page", page}, {"last_page", last}}}});
}

std::optional<FakeResponse> demoMenuDestinationsByType(const RecordedRequest &request)
{
    const QString type = request.queryValue(QStringLiteral("type"));
    if (type != u"collections" && type != u"pages" && type != u"products")
        return std::nullopt;
    const QString search = request.queryValue(QStringLiteral("search"));
    const int page = qMax(1, request.queryValue(QStringLiteral("page")).toInt());
    Json matching = Json::array();
    for (const Json &entry : demoMenuDestinationsOf(type)) {
        if (json::textOf(entry.at("title")).contains(search, Qt::CaseInsensitive))
            matching.push_back(entry);
    }
    return demoMenuDestinationPage(matching, page);
}

} // namespace kelvra::test
