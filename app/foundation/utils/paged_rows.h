#pragma once
// The rows of a paged list as a holder keeps them: pages that never change once appended,
// shared by every copy. A copy of the list shares its pages, and appending a page to it copies
// the page table only, never the rows held — a holder's next state appends its page to a copy
// of the last one while the screen's model still holds that one, at the cost of that page.
// A model given a list that extends the pages it holds (the same pages in front) inserts the
// new pages' rows alone.

#include <QtCore/QList>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace kelvra {

template<class T> class PagedRows {
    struct Page {
        std::shared_ptr<const QList<T>> rows;
        qsizetype end = 0; // rows up to the end of this page
    };

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T *;
        using reference = const T &;

        const_iterator() = default;
        const T &operator*() const { return m_pages->at(m_page).rows->at(m_offset); }
        const T *operator->() const { return &**this; }
        const_iterator &operator++()
        {
            if (++m_offset >= (*m_pages)[m_page].rows->size()) {
                ++m_page;
                m_offset = 0;
            }
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator &other) const
        {
            return m_page == other.m_page && m_offset == other.m_offset;
        }

    private:
        friend class PagedRows;
        const_iterator(const std::vector<Page> *pages, std::size_t page)
            : m_pages(pages)
            , m_page(page)
        {}
        const std::vector<Page> *m_pages = nullptr;
        std::size_t m_page = 0;
        qsizetype m_offset = 0;
    };
    using value_type = T;

    PagedRows() = default;
    // One page of the rows given (none for an empty list).
    PagedRows(QList<T> rows) { append(std::move(rows)); }

    qsizetype size() const { return m_pages.empty() ? 0 : m_pages.back().end; }
    bool isEmpty() const { return m_pages.empty(); }
    const T &at(qsizetype row) const
    {
        const auto page = std::upper_bound(m_pages.cbegin(), m_pages.cend(), row,
                                           [](qsizetype at, const Page &p) { return at < p.end; });
        return page->rows->at(row - (page->end - page->rows->size()));
    }
    const T &operator[](qsizetype row) const { return at(row); }
    const T &first() const { return m_pages.front().rows->first(); }
    const T &last() const { return m_pages.back().rows->last(); }

    const_iterator begin() const { return const_iterator(&m_pages, 0); }
    const_iterator end() const { return const_iterator(&m_pages, m_pages.size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The rows as a new page after the ones held; an empty list adds none.
    void append(QList<T> page)
    {
        if (page.isEmpty())
            return;
        const qsizetype end = size() + page.size();
        m_pages.push_back(Page{std::make_shared<const QList<T>>(std::move(page)), end});
    }
    void append(const T &row) { append(QList<T>{row}); }
    void clear() { m_pages.clear(); }

    // Every row in one list (a copy of each).
    QList<T> toList() const
    {
        QList<T> out;
        out.reserve(size());
        for (const Page &page : m_pages)
            out.append(*page.rows);
        return out;
    }

    // True when `held`'s pages are this list's first pages (the rows held are not compared).
    bool extends(const PagedRows &held) const
    {
        if (held.m_pages.size() > m_pages.size())
            return false;
        for (std::size_t i = 0; i < held.m_pages.size(); ++i) {
            if (m_pages[i].rows != held.m_pages[i].rows)
                return false;
        }
        return true;
    }

    bool operator==(const PagedRows &other) const
    {
        if (size() != other.size())
            return false;
        if (extends(other))
            return true;
        return std::equal(begin(), end(), other.begin());
    }
    bool operator==(const QList<T> &other) const
    {
        return size() == other.size() && std::equal(begin(), end(), other.cbegin());
    }

private:
    std::vector<Page> m_pages;
};

} // namespace kelvra
