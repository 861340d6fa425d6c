// The demo theme's global settings, as a store that has used the editor for a while would have
// them: a topbar header, the announcement bar in the older flat keys, a cart drawer, two
// social networks and one uploaded font, whose file the backend serves itself.

#include "support/demo_theme_editor_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QFile>

namespace kelvra::test {

namespace {

constexpr const char *kDemoThemeFontPath = "/storage/fonts/harbour-serif.ttf";

} // namespace

Json demoThemeWithSettings(Json theme, const QString &origin)
{
    theme["settings"] =
        Json{{"header_layout", "topbar-search"},
             {"header_style", "sticky"},
             {"header_shadow", true},
             {"header_show_wishlist", false},
             {"header_color_preset", "light"},
             {"dropdown_shadow", "lg"},
             {"mobile_menu_style", "slide"},
             {"show_announcement_bar", true},
             {"announcement_text", "Free delivery in Male' on orders over MVR 300"},
             {"announcement_link", "/collections/fresh-produce"},
             {"cart_drawer",
              {{"side", "right"},
               {"width", "md"},
               {"title", "Your basket"},
               {"free_shipping_threshold", "300"},
               {"free_shipping_message", "You are {amount} away from free delivery."}}}};
    theme["social_links"] = Json{{"instagram", "https://instagram.com/kelvrademomart"},
                                 {"facebook", "https://facebook.com/kelvrademomart"}};
    theme["custom_fonts"] = Json::array({Json{{"family", "Harbour Serif"},
                                              {"url", origin.toStdString() + kDemoThemeFontPath},
                                              {"weight", "400"},
                                              {"style", "normal"}}});
    return theme;
}

QByteArray demoThemeFontFile()
{
    // A real font of this machine stands in for the uploaded one; none found serves nothing.
    static const QByteArray bytes = [] {
        for (const char *path :
             {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
              "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
              "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf",
              "/usr/share/fonts/dejavu/DejaVuSerif.ttf"}) {
            QFile file(QString::fromLatin1(path));
            if (file.open(QIODevice::ReadOnly))
                return file.readAll();
        }
        return QByteArray();
    }();
    return bytes;
}

void registerDemoThemeFontFiles(FakeBackend &retail,
                                std::function<QByteArray(const QString &name)> uploaded)
{
    retail.on("GET", QStringLiteral("/storage/fonts/:name"),
              [uploaded](const RecordedRequest &, const RouteParams &params) {
                  const QString name = params.value(QStringLiteral("name"));
                  const QByteArray bytes = QStringLiteral("/storage/fonts/") + name ==
                                                   QString::fromLatin1(kDemoThemeFontPath)
                                               ? demoThemeFontFile()
                                               : (uploaded ? uploaded(name) : QByteArray());
                  if (bytes.isEmpty())
                      return FakeResponse::json(404, Json{{"message", "Not found."}});
                  return FakeResponse::raw(200, bytes, "font/ttf");
              });
}

} // namespace kelvra::test
