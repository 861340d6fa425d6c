// Runs one entry point over files, as libFuzzer would run a corpus but without mutating it
// (gcc has no libFuzzer): `kelvra_fuzz READER PATH...`, each path a file or a folder whose
// files are all fed, in name order. `kelvra_fuzz --list` names the readers. A finding ends the
// run (a sanitizer report or an abort); the file being read is named before it is fed.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

// Each reader's LLVMFuzzerTestOneInput, renamed by the build (fuzz/CMakeLists.txt).
#define KELVRA_FUZZ_READER(name)                                                                   \
    extern "C" int kelvra_fuzz_##name(const std::uint8_t *data, std::size_t size);
#include "fuzz_readers.inc"
#undef KELVRA_FUZZ_READER

namespace {

struct FuzzReader {
    const char *name;
    int (*run)(const std::uint8_t *data, std::size_t size);
};

const FuzzReader kFuzzReaders[] = {
#define KELVRA_FUZZ_READER(name) {#name, kelvra_fuzz_##name},
#include "fuzz_readers.inc"
#undef KELVRA_FUZZ_READER
};

QStringList fuzzInputFiles(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return {path};
    QStringList files;
    const QDir dir(path);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const FuzzReader &reader : kFuzzReaders)
            std::printf("%s\n", reader.name);
        return 0;
    }
    const FuzzReader *reader = nullptr;
    for (const FuzzReader &candidate : kFuzzReaders) {
        if (argc >= 2 && std::strcmp(argv[1], candidate.name) == 0)
            reader = &candidate;
    }
    if (!reader || argc < 3) {
        std::fprintf(stderr, "usage: %s READER PATH... (or --list for the readers)\n", argv[0]);
        return 2;
    }
    int fed = 0;
    for (int i = 2; i < argc; ++i) {
        const QStringList files = fuzzInputFiles(QString::fromLocal8Bit(argv[i]));
        if (files.isEmpty()) {
            std::fprintf(stderr, "%s: nothing to read in %s\n", reader->name, argv[i]);
            return 2;
        }
        for (const QString &path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "%s: cannot read %s\n", reader->name, qPrintable(path));
                return 2;
            }
            const QByteArray bytes = file.readAll();
            // A buffer of exactly the input's size, as libFuzzer passes: a read past the end
            // must not land on QByteArray's terminating zero.
            const auto size = static_cast<std::size_t>(bytes.size());
            const auto input = std::make_unique<std::uint8_t[]>(size);
            std::memcpy(input.get(), bytes.constData(), size);
            std::fprintf(stderr, "%s: %s\n", reader->name, qPrintable(path));
            reader->run(input.get(), size);
            ++fed;
        }
    }
    std::printf("%s: %d inputs read\n", reader->name, fed);
    return 0;
}
