#pragma once
// Small texts kept compressed in memory: each is compressed on its own (any one can be read
// back alone) against a dictionary of what such texts usually hold, prepared once, so even a
// text of a few hundred bytes shrinks by its repeated member names. Pure; any thread (each
// thread keeps its own contexts).

#include <QtCore/QByteArray>

#include <memory>
#include <optional>
#include <vector>

namespace kelvra {

class DictionaryPacker {
public:
    // `level` is zstd's; above 3, texts are packed against the dictionary's bytes with tables
    // sized to each text. Below 1 (zstd's fast levels) packing skips the literals' entropy
    // coding: a short text packs in about half the time and reads back three times faster,
    // a few per cent larger (against a dictionary of member names; one learnt from texts of
    // the kind leaves few literals, so level 3 is then as fast).
    explicit DictionaryPacker(const QByteArray &dictionary, int level = 1);
    ~DictionaryPacker();
    DictionaryPacker(const DictionaryPacker &) = delete;
    DictionaryPacker &operator=(const DictionaryPacker &) = delete;

    // A dictionary of what those texts share, at most `capacity` bytes: texts of one kind (one
    // shop's products) share far more than their member names. None when they are too few or
    // too small to learn from.
    static std::optional<QByteArray> trainedOn(const std::vector<QByteArray> &samples,
                                               qsizetype capacity);

    QByteArray pack(const QByteArray &text) const;
    // Throws FormatException on bytes that pack did not make with this dictionary.
    QByteArray unpack(const QByteArray &packed) const;

private:
    struct Dictionaries;
    std::unique_ptr<Dictionaries> m_dictionaries;
};

} // namespace kelvra
