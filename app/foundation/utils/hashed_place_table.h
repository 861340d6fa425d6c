#pragma once
// Text -> place in a list the caller holds: open addressing in one array of 64-bit cells, each
// the text's hash above its place plus one (0: empty). The text itself is read at its place,
// so the table holds no copy of it: a fifth of a hash table of strings.

#include <QtCore/QHashFunctions>
#include <QtCore/QStringView>

#include <algorithm>
#include <bit>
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
    // Room for `count` places without growing.
    void reserve(std::size_t count)
    {
        if (count * 4 <= m_cells.size() * 3)
            return;
        rehash(std::bit_ceil(std::max<std::size_t>(count * 4 / 3 + 1, 64)));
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
        reserve(m_size + 1);
        const std::size_t mask = m_cells.size() - 1;
        std::size_t at = hash & mask;
        while (m_cells[at] != 0)
            at = (at + 1) & mask;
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
        const std::size_t mask = m_cells.size() - 1;
        auto gap = std::size_t(cell);
        for (std::size_t at = (gap + 1) & mask; m_cells[at] != 0; at = (at + 1) & mask) {
            const std::size_t home = std::uint32_t(m_cells[at] >> 32) & mask;
            // Found from its home by walking to `at`: is the gap on that walk?
            if (((at - home) & mask) >= ((at - gap) & mask)) {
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
    template<class Holds> std::ptrdiff_t cellOf(std::uint32_t hash, Holds &holds) const
    {
        if (m_cells.empty())
            return -1;
        const std::size_t mask = m_cells.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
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
        const std::size_t mask = cells - 1;
        for (const std::uint64_t cell : old) {
            if (cell == 0)
                continue;
            std::size_t at = std::uint32_t(cell >> 32) & mask;
            while (m_cells[at] != 0)
                at = (at + 1) & mask;
            m_cells[at] = cell;
        }
    }

    std::vector<std::uint64_t> m_cells;
    std::size_t m_size = 0;
};

} // namespace kelvra
