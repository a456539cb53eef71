/*
 * Keeps elements in m_inline until they outgrow N, then in a heap block that doubles each time.
 * m_data points at whichever holds them, and m_cap equals N only for the inline buffer. grow moves
 * the elements into a fresh block and release frees the old one. take steals a heap block or moves
 * inline elements one by one, leaving the source empty and inline. clear keeps the room, while
 * move assignment and destruction free it.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

// A vector that keeps its first N elements inside itself and goes to the
// heap only beyond them: the many small dictionaries of the program (a
// ration's feeds, a feed's names) then cost no allocation of their own.
template <typename T, std::size_t N>
class SmallVector
{
public:
    SmallVector() = default;
    SmallVector(const SmallVector &o)
    {
        // Reserving first makes a heap copy one allocation, sized to the source's size rather than
        // its capacity.
        reserve(o.m_size);
        for (const T &v : o)
            push_back(v);
    }
    SmallVector(SmallVector &&o) noexcept(std::is_nothrow_move_constructible_v<T>) { take(o); }
    SmallVector &operator=(const SmallVector &o)
    {
        if (this != &o) {
            clear();
            reserve(o.m_size);
            for (const T &v : o)
                push_back(v);
        }
        return *this;
    }
    SmallVector &operator=(SmallVector &&o) noexcept(std::is_nothrow_move_constructible_v<T>)
    {
        if (this != &o) {
            // Clearing and releasing first leave this vector empty and inline, as take needs for
            // either kind of source.
            clear();
            release();
            take(o);
        }
        return *this;
    }
    ~SmallVector()
    {
        clear();
        release();
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T *begin() { return m_data; }
    T *end() { return m_data + m_size; }
    const T *begin() const { return m_data; }
    const T *end() const { return m_data + m_size; }
    const T *cbegin() const { return m_data; }
    const T *cend() const { return m_data + m_size; }
    T &operator[](std::size_t i) { return m_data[i]; }
    const T &operator[](std::size_t i) const { return m_data[i]; }
    T &at(std::size_t i)
    {
        if (i >= m_size)
            throw std::out_of_range("SmallVector: index out of range");
        return m_data[i];
    }
    // The cast only reaches the checked non-const version; nothing is written.
    const T &at(std::size_t i) const { return const_cast<SmallVector *>(this)->at(i); }

    void reserve(std::size_t n)
    {
        if (n > m_cap)
            grow(n);
    }
    void push_back(const T &v)
    {
        if (m_size == m_cap) {
            // grow destroys the old elements, so v is copied out first in case it refers to one.
            T copy(v);   // v may live in this vector
            // Doubles the capacity, from 4 when N is 0: a SmallVector<T, 3> filling past 3 goes to
            // 6, then 12.
            grow(std::max<std::size_t>(m_cap * 2, 4));
            ::new (static_cast<void *>(m_data + m_size)) T(std::move(copy));
        } else {
            ::new (static_cast<void *>(m_data + m_size)) T(v);
        }
        ++m_size;
    }
    void push_back(T &&v)
    {
        if (m_size == m_cap)
            grow(std::max<std::size_t>(m_cap * 2, 4));
        ::new (static_cast<void *>(m_data + m_size)) T(std::move(v));
        ++m_size;
    }
    // Destroys the elements; the room stays.
    void clear()
    {
        std::destroy_n(m_data, m_size);
        m_size = 0;
    }

private:
    T *inlineData() { return reinterpret_cast<T *>(m_inline); }
    bool onHeap() const { return m_data != reinterpret_cast<const T *>(m_inline); }

    void grow(std::size_t cap)
    {
        // The aligned form keeps over-aligned types correct, and release frees with the matching
        // aligned delete.
        T *fresh = static_cast<T *>(::operator new(cap * sizeof(T), std::align_val_t(alignof(T))));
        // Each element is moved, then its source destroyed, leaving the old storage raw for
        // release.
        for (std::size_t i = 0; i < m_size; ++i) {
            ::new (static_cast<void *>(fresh + i)) T(std::move(m_data[i]));
            m_data[i].~T();
        }
        release();
        m_data = fresh;
        m_cap = cap;
    }
    // Gives back heap room (elements already destroyed or moved out).
    void release()
    {
        if (onHeap())
            ::operator delete(m_data, std::align_val_t(alignof(T)));
        // Back to the inline buffer, ready to fill again or to receive a take.
        m_data = inlineData();
        m_cap = N;
    }
    void take(SmallVector &o)
    {
        // A heap block is handed over whole; inline elements, at most N, are moved into this
        // vector's inline buffer.
        if (o.onHeap()) {
            m_data = o.m_data;
            m_cap = o.m_cap;
            m_size = o.m_size;
        } else {
            for (std::size_t i = 0; i < o.m_size; ++i) {
                ::new (static_cast<void *>(m_data + i)) T(std::move(o.m_data[i]));
                o.m_data[i].~T();
            }
            m_size = o.m_size;
        }
        o.m_data = o.inlineData();
        o.m_cap = N;
        o.m_size = 0;
    }

    // At least one element of room, so a SmallVector<T, 0> still has a valid array; elements
    // appear in it only by placement new.
    alignas(T) unsigned char m_inline[(N > 0 ? N : 1) * sizeof(T)];
    T *m_data = inlineData();
    std::size_t m_size = 0;
    std::size_t m_cap = N;
};
