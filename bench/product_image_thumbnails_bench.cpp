// The local images section of a new product given 10 camera photos: JPEG files of about 5 MB,
// 4000 x 3000 pixels each, decoded at the 96 px tile size off the GUI thread. Each iteration
// builds the section and waits until every tile shows its picture. gui_stall_ms is the GUI
// thread's longest stretch of work between two sleeps in the event loop (aim: under 16 ms).

#include "bench_gui_thread.h"
#include "features/products/ui/local_images_section.h"

#include <QtCore/QBuffer>
#include <QtCore/QRandomGenerator>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace kelvra::bench {
namespace {

constexpr qsizetype kPhotoLimit = 5 * 1024 * 1024;

// A photo-like picture with fine detail, so the encoder cannot make it small; the best
// quality that stays within 5 MB.
QByteArray cameraPhoto()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random.bounded(48));
            line[x] = qRgb((x / 16 + noise) & 255, (y / 12 + noise) & 255, (x + y) / 28 & 255);
        }
    }
    for (int quality = 95; quality >= 30; quality -= 5) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        writer.write(image);
        if (bytes.size() <= kPhotoLimit)
            return bytes;
    }
    return {};
}

void BM_ProductImageThumbnails(benchmark::State &state)
{
    static const QByteArray photo = cameraPhoto();
    if (photo.isEmpty()) {
        state.SkipWithError("no JPEG writer");
        return;
    }
    QList<ProductUploadFile> files;
    for (int index = 1; index <= kLocalImagesLimit; ++index)
        files.append(ProductUploadFile{photo, QStringLiteral("photo-%1.jpg").arg(index)});
    GuiThreadMeter meter;
    double longest = 0;
    for (auto _ : state) {
        QList<ProductUploadFile> images = files;
        meter.start();
        auto section = std::make_unique<LocalImagesSection>(
            images, [] {}, [](const QString &) {});
        section->resize(720, 320);
        section->show();
        waitUntil(
            [&] {
                const QList<ImageThumb *> thumbs = section->thumbs();
                return std::all_of(thumbs.begin(), thumbs.end(), [](ImageThumb *thumb) {
                    return thumb->hasPicture() || thumb->isBroken();
                });
            },
            60000);
        meter.stop();
        longest = std::max(longest, meter.longestBlockMs());
        const QList<ImageThumb *> thumbs = section->thumbs();
        if (std::any_of(thumbs.begin(), thumbs.end(),
                        [](ImageThumb *thumb) { return !thumb->hasPicture(); }))
            state.SkipWithError("a thumbnail did not decode");
        state.PauseTiming();
        section.reset();
        state.ResumeTiming();
    }
    meter.report(state);
    state.counters["photo_bytes"] = double(photo.size());
    state.counters["gui_stall_ms"] = longest;
}

} // namespace

BENCHMARK(BM_ProductImageThumbnails)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace kelvra::bench
