/*
 * Keeps the newest item at the back of a deque, where push, pop and peak all work.
 */
#pragma once

#include <deque>
#include <optional>

// Last-in-first-out container over a double-ended queue.
template <typename T>
class Stack
{
public:
    void push(T item) { m_items.push_back(std::move(item)); }

    // Precondition: not empty.
    T pop()
    {
        T item = std::move(m_items.back());
        m_items.pop_back();
        return item;
    }

    // Hands out a copy and leaves the item in place; an empty stack gives none.
    std::optional<T> peak() const
    {
        if (m_items.empty())
            return std::nullopt;
        return m_items.back();
    }

    bool isNotEmpty() const { return !m_items.empty(); }

private:
    std::deque<T> m_items;
};
