#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/SmallVector.h"

// Insertion-ordered map: iteration follows the order in which keys were first
// added; removing a key keeps the order of the others. Lookups are hashed, and
// removal is amortised constant time (removed slots are compacted lazily), so
// filtering thousands of candidate rations stays linear. A small dictionary
// (a feed's names, a ration's feeds) is searched in order instead: it builds
// no hash table, which would cost more than the search and about a kilobyte
// for each of the many thousand such dictionaries a balancing makes.
template <typename K, typename V>
class Dictionary
{
public:
    using value_type = std::pair<K, V>;

    qsizetype Count() const { return m_live; }
    bool isEmpty() const { return m_live == 0; }

    bool Exists(const K &key) const { return find(key) >= 0; }

    // Room for this many entries without growing (a record that always holds
    // the same few keys allocates once instead of at each Add; a large one
    // never rehashes its keys while it fills).
    void Reserve(qsizetype count)
    {
        m_slots.reserve(size_t(count));
        if (size_t(count) > kLinearMax) {
            if (!indexed())
                buildIndex();
            m_index.reserve(count);
        }
    }

    // Adds a new key; adding a key that exists already is a failure.
    void Add(const K &key, V value)
    {
        if (!TryAdd(key, std::move(value)))
            throw std::logic_error("Dictionary: key already exists");
    }

    // Adds the key when it is new and returns true; returns false and changes
    // nothing when the key exists already. One look-up either way.
    bool TryAdd(const K &key, V value)
    {
        if (indexed()) {
            const qsizetype before = m_index.size();
            qsizetype &pos = m_index[key];
            if (m_index.size() == before)
                return false;
            pos = qsizetype(m_slots.size());
        } else if (find(key) >= 0) {
            return false;
        }
        m_slots.push_back(Slot{std::pair<K, V>(key, std::move(value)), true});
        ++m_live;
        if (!indexed() && m_slots.size() > kLinearMax)
            buildIndex();
        return true;
    }

    // Sets the value of a key, adding it at the end when new.
    void Set(const K &key, V value)
    {
        const qsizetype pos = find(key);
        if (pos < 0)
            Add(key, std::move(value));
        else
            m_slots[size_t(pos)].kv.second = std::move(value);
    }

    // The value of an existing key; a missing key is a failure.
    V &Item(const K &key)
    {
        const qsizetype pos = find(key);
        if (pos < 0)
            throw std::out_of_range("Dictionary: key not found");
        return m_slots[size_t(pos)].kv.second;
    }
    const V &Item(const K &key) const { return const_cast<Dictionary *>(this)->Item(key); }

    // The value of a key, or nothing.
    std::optional<V> value(const K &key) const
    {
        const qsizetype pos = find(key);
        if (pos < 0)
            return std::nullopt;
        return m_slots[size_t(pos)].kv.second;
    }

    // Removes a key; a missing key is a failure, as with the scripting dictionary.
    void Remove(const K &key)
    {
        const qsizetype pos = find(key);
        if (pos < 0)
            throw std::out_of_range("Dictionary: key not found");
        Slot &s = m_slots[size_t(pos)];
        s.live = false;
        s.kv = std::pair<K, V>();
        if (indexed())
            m_index.remove(key);
        --m_live;
        if (m_slots.size() > 32 && size_t(m_live) * 2 < m_slots.size())
            compact();
    }

    void RemoveAll()
    {
        m_slots.clear();
        m_index.clear();
        m_indexed = false;
        m_live = 0;
    }

    // Keys and values in insertion order.
    std::vector<K> Keys() const
    {
        std::vector<K> out;
        out.reserve(size_t(m_live));
        for (const Slot &s : m_slots)
            if (s.live)
                out.push_back(s.kv.first);
        return out;
    }
    std::vector<V> Items() const
    {
        std::vector<V> out;
        out.reserve(size_t(m_live));
        for (const Slot &s : m_slots)
            if (s.live)
                out.push_back(s.kv.second);
        return out;
    }

    // The entry at a position (0-based) in insertion order.
    const value_type &at(qsizetype pos) const
    {
        compactConst();
        return m_slots.at(size_t(pos)).kv;
    }

    // Range-for over live entries, in insertion order.
    template <typename SlotIt, typename Ref>
    class Iter
    {
    public:
        Iter(SlotIt it, SlotIt end) : m_it(it), m_end(end) { skip(); }
        Ref operator*() const { return m_it->kv; }
        auto operator->() const { return &m_it->kv; }
        Iter &operator++()
        {
            ++m_it;
            skip();
            return *this;
        }
        bool operator!=(const Iter &o) const { return m_it != o.m_it; }
        bool operator==(const Iter &o) const { return m_it == o.m_it; }

    private:
        void skip()
        {
            while (m_it != m_end && !m_it->live)
                ++m_it;
        }
        SlotIt m_it, m_end;
    };

private:
    struct Slot
    {
        std::pair<K, V> kv;
        bool live = false;
    };

public:
    using iterator = Iter<Slot *, value_type &>;
    using const_iterator = Iter<const Slot *, const value_type &>;
    iterator begin() { return iterator(m_slots.begin(), m_slots.end()); }
    iterator end() { return iterator(m_slots.end(), m_slots.end()); }
    const_iterator begin() const { return const_iterator(m_slots.cbegin(), m_slots.cend()); }
    const_iterator end() const { return const_iterator(m_slots.cend(), m_slots.cend()); }

private:
    void compact()
    {
        Slots kept;
        kept.reserve(size_t(m_live));
        for (Slot &s : m_slots)
            if (s.live)
                kept.push_back(std::move(s));
        m_slots = std::move(kept);
        m_index.clear();
        m_indexed = false;
        if (m_slots.size() > kLinearMax)
            buildIndex();
    }
    // Up to this many slots a dictionary keeps no hash index.
    static constexpr size_t kLinearMax = 8;
    bool indexed() const { return m_indexed; }
    void buildIndex()
    {
        m_indexed = true;
        m_index.clear();
        m_index.reserve(qsizetype(m_slots.size()) * 2);
        for (size_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].live)
                m_index.insert(m_slots[i].kv.first, qsizetype(i));
    }
    // The slot of a live key, or -1.
    qsizetype find(const K &key) const
    {
        if (indexed()) {
            auto it = m_index.constFind(key);
            return it == m_index.cend() ? -1 : *it;
        }
        for (size_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].live && m_slots[i].kv.first == key)
                return qsizetype(i);
        return -1;
    }
    void compactConst() const
    {
        if (qsizetype(m_slots.size()) != m_live)
            const_cast<Dictionary *>(this)->compact();
    }

    // A few entries need no allocation of their own (a ration's feeds, a
    // feed's names).
    using Slots = SmallVector<Slot, 3>;
    Slots m_slots;
    QHash<K, qsizetype> m_index;
    bool m_indexed = false;   // lookups go through m_index
    qsizetype m_live = 0;
};
