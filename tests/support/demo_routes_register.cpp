// The register's demo pictures: every catalogue product's photo is served by the demo backend
// itself, a small PNG made here (a tile in the product's own colour with a lighter disc), so a
// demo build shows a grid with images without reaching any other address.

#include "support/demo_routes.h"

#include "support/fake_backend.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtGui/QColor>
#include <QtGui/QImage>

namespace kelvra::test {

namespace {

constexpr int kRegisterDemoImageSize = 160;

// The same name always gives the same picture.
QByteArray registerDemoPicture(const QString &name)
{
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5);
    const QColor base =
        QColor::fromHsv(static_cast<unsigned char>(digest[0]) * 359 / 255, 150, 200);
    const QColor disc = base.lighter(150);
    QImage image(kRegisterDemoImageSize, kRegisterDemoImageSize, QImage::Format_RGB32);
    const int centre = kRegisterDemoImageSize / 2;
    const int radius = kRegisterDemoImageSize / 3;
    for (int y = 0; y < kRegisterDemoImageSize; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kRegisterDemoImageSize; ++x) {
            const int dx = x - centre;
            const int dy = y - centre;
            line[x] = (dx * dx + dy * dy <= radius * radius ? disc : base).rgb();
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void registerDemoRegisterRoutes(FakeBackend &retail)
{
    // Pictures are public, like a shop's image host: no sign-in asked.
    retail.on("GET", QStringLiteral("/demo/images/:file"),
              [](const RecordedRequest &, const RouteParams &params) {
                  const QString file = params.value(QStringLiteral("file"));
                  if (!file.endsWith(QStringLiteral(".png")))
                      return FakeResponse::json(404, Json{{"message", "No such picture."}});
                  return FakeResponse::raw(200, registerDemoPicture(file), "image/png")
                      .withHeader("Cache-Control", "max-age=86400");
              });
}

} // namespace kelvra::test
