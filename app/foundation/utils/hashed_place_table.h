#pragma once
// Text -> place in a list the caller holds: open addressing in one array of 64-bit cells, each
// the text's hash above its place plus one (0: empty). The text itself is read at its place,
// so the table holds no copy of it: a fifth of a hash table of strings. Sized to what it holds,
// not to a power of two: at a million places that is 10 MB, not 17.

#include <QtCore/QHashFunctions>
#include <QtCore/QStringView>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kelvra {

class HashedPlaceTable {
public:
    static std::uint32_t hashOf(QStringView text)
    {
        const auto hash = std::uint64_t(qHash(text, 0));
        return std::uint32_t(hash ^ (hash >> 32));
    }

    std::size_t size() const { return m_size; }
    void clear()
    {
        m_cells = {};
        m_size = 0;
    }
    // Room for `count` places without growing: at most four cells in five full, so a probe
    // for an absent text stays short.
    void reserve(std::size_t count)
    {
        if (count * 5 <= m_cells.size() * 4)
            return;
        rehash(std::max<std::size_t>(count + count / 4 + 1, 64));
    }

    // The place whose text has that hash and for which `holds(place)` is true; -1 when none.
    template<class Holds> std::int64_t find(std::uint32_t hash, Holds holds) const
    {
        const std::ptrdiff_t cell = cellOf(hash, holds);
        return cell < 0 ? -1 : std::int64_t(std::uint32_t(m_cells[std::size_t(cell)])) - 1;
    }
    // A text not held yet.
    void insert(std::uint32_t hash, std::uint32_t place)
    {
        // One at a time grows twice over: a table reserved to its size and then added to
        // would otherwise rehash at every insert.
        if ((m_size + 1) * 5 > m_cells.size() * 4)
            rehash(std::max<std::size_t>(64, m_cells.size() * 2));
        std::size_t at = homeOf(hash);
        while (m_cells[at] != 0)
            at = next(at);
        m_cells[at] = (std::uint64_t(hash) << 32) | (std::uint64_t(place) + 1);
        ++m_size;
    }
    // Forgets the text `find` would find; false when none.
    template<class Holds> bool erase(std::uint32_t hash, Holds holds)
    {
        const std::ptrdiff_t cell = cellOf(hash, holds);
        if (cell < 0)
            return false;
        // The cells after it that would no longer be found move back into the gap.
        auto gap = std::size_t(cell);
        for (std::size_t at = next(gap); m_cells[at] != 0; at = next(at)) {
            const std::size_t home = homeOf(std::uint32_t(m_cells[at] >> 32));
            // Found from its home by walking to `at`: is the gap on that walk?
            if (stepsBetween(home, at) >= stepsBetween(gap, at)) {
                m_cells[gap] = m_cells[at];
                gap = at;
            }
        }
        m_cells[gap] = 0;
        --m_size;
        return true;
    }
    // Every place after `place` one less: the item there has gone from the list.
    void closeGapAt(std::uint32_t place)
    {
        for (std::uint64_t &cell : m_cells) {
            if (cell != 0 && std::uint32_t(cell) - 1 > place)
                --cell;
        }
    }

private:
    std::size_t homeOf(std::uint32_t hash) const
    {
        return std::size_t((std::uint64_t(hash) * m_cells.size()) >> 32);
    }
    std::size_t next(std::size_t at) const { return at + 1 == m_cells.size() ? 0 : at + 1; }
    // Cells walked from `from` to reach `to`, wrapping at the end.
    std::size_t stepsBetween(std::size_t from, std::size_t to) const
    {
        return to >= from ? to - from : to + m_cells.size() - from;
    }
    template<class Holds> std::ptrdiff_t cellOf(std::uint32_t hash, Holds &holds) const
    {
        if (m_cells.empty())
            return -1;
        for (std::size_t at = homeOf(hash);; at = next(at)) {
            const std::uint64_t cell = m_cells[at];
            if (cell == 0)
                return -1;
            if (std::uint32_t(cell >> 32) == hash && holds(std::uint32_t(cell) - 1))
                return std::ptrdiff_t(at);
        }
    }
    void rehash(std::size_t cells)
    {
        std::vector<std::uint64_t> old = std::exchange(m_cells, std::vector<std::uint64_t>(cells));
        for (const std::uint64_t cell : old) {
            if (cell == 0)
                continue;
            std::size_t at = homeOf(std::uint32_t(cell >> 32));
            while (m_cells[at] != 0)
                at = next(at);
            m_cells[at] = cell;
        }
    }

    std::vector<std::uint64_t> m_cells;
    std::size_t m_size = 0;
};

} // namespace kelvra
