// Demo routes of the theme editor's live preview: the signed preview link of a theme's page
// (on this backend's own origin, as the real server signs one for its storefront) and the
// storefront's "/theme-preview" page itself, small but with what the preview must hold still:
// product links, a button, a form, a link to another host and a mega menu whose toggle opens
// its panel. The page refuses a link whose signature does not match.

#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QUrlQuery>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

QString demoThemePreviewSignature(const QString &theme, const QString &page)
{
    const QByteArray signed_ =
        (QStringLiteral("kelvra-demo-preview|") + theme + u'|' + page).toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(signed_, QCryptographicHash::Sha256).toHex().left(32));
}

QByteArray demoThemePreviewPage(const QString &theme, const QString &page)
{
    const QString body = uR"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Theme preview</title>
<style>
body { font-family: sans-serif; margin: 0; color: #1f2937; }
header { display: flex; gap: 16px; align-items: center; padding: 12px 16px; background: #1e40af; }
header a, header button { color: #fff; }
.mega { position: relative; }
#mega-panel { display: none; position: absolute; top: 32px; left: 0; background: #fff;
  color: #1f2937; padding: 12px; border: 1px solid #cbd5e1; min-width: 180px; }
#mega-panel.open { display: block; }
main { padding: 16px; }
.products { display: flex; gap: 12px; }
.product { border: 1px solid #e5e7eb; padding: 12px; border-radius: 8px; }
</style></head>
<body>
<header>
  <a id="home-link" href="/theme-preview?theme=%1&amp;page=home">Kelvra Demo Mart</a>
  <nav x-data="megaMenu()" class="mega">
    <button id="mega-toggle" type="button" aria-controls="mega-panel" aria-expanded="false">Shop</button>
    <div id="mega-panel">
      <a id="mega-link" href="/products/notebook">Notebooks</a>
    </div>
  </nav>
  <a id="outside-link" href="https://elsewhere.example.test/">Partner</a>
</header>
<main>
  <h1 id="page-title">Theme %1 · %2</h1>
  <div class="products">
    <div class="product"><a id="product-link" href="/products/notebook">Notebook</a></div>
    <div class="product"><a href="/products/pen">Pen</a></div>
  </div>
  <button id="cart-button" type="button">Add to cart</button>
  <form id="newsletter" action="/newsletter" method="post">
    <input id="newsletter-email" name="email" placeholder="E-mail">
    <button id="newsletter-submit" type="submit">Subscribe</button>
  </form>
</main>
<script>
  document.getElementById('mega-toggle').addEventListener('click', function () {
    var panel = document.getElementById('mega-panel');
    var open = !panel.classList.contains('open');
    panel.classList.toggle('open', open);
    this.setAttribute('aria-expanded', open ? 'true' : 'false');
  });
  document.getElementById('cart-button').addEventListener('click', function () {
    document.body.setAttribute('data-cart', 'added');
  });
</script>
</body></html>
)html"_s.arg(theme.toHtmlEscaped(), page.toHtmlEscaped());
    return body.toUtf8();
}

} // namespace

void registerDemoThemePreviewRoutes(FakeBackend &retail)
{
    // Any signed-in member of the store may see the preview: a read, no approval.
    retail.on("GET", QStringLiteral("/api/v1/themes/:id/preview-url"),
              [](const RecordedRequest &request, const RouteParams &params) {
                  if (!demoRetailCallerView(request))
                      return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
                  const QString theme = params.value(QStringLiteral("id"));
                  QString page = request.queryValue(QStringLiteral("page"));
                  if (page.isEmpty())
                      page = QStringLiteral("home");
                  QUrlQuery query;
                  query.addQueryItem(QStringLiteral("theme"),
                                     QString::fromUtf8(QUrl::toPercentEncoding(theme)));
                  query.addQueryItem(QStringLiteral("page"),
                                     QString::fromUtf8(QUrl::toPercentEncoding(page)));
                  query.addQueryItem(QStringLiteral("signature"),
                                     demoThemePreviewSignature(theme, page));
                  QUrl link(QStringLiteral("http://") +
                            QString::fromLatin1(request.headers.value("host")));
                  link.setPath(QStringLiteral("/theme-preview"));
                  link.setQuery(query);
                  return FakeResponse::json(
                      200, Json{{"data", {{"url", link.toString().toStdString()}}}});
              });

    // The storefront's own preview page, as a browser gets it.
    retail.on("GET", QStringLiteral("/theme-preview"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const QString theme = request.queryValue(QStringLiteral("theme"));
                  QString page = request.queryValue(QStringLiteral("page"));
                  const QString signature = request.queryValue(QStringLiteral("signature"));
                  // The theme library's "Preview" opens it unsigned, for the home page.
                  if (!signature.isEmpty() && signature != demoThemePreviewSignature(theme, page))
                      return FakeResponse::raw(403, "Invalid signature.", "text/plain");
                  if (page.isEmpty())
                      page = QStringLiteral("home");
                  return FakeResponse::raw(200, demoThemePreviewPage(theme, page),
                                           "text/html; charset=utf-8");
              });
}

} // namespace kelvra::test
