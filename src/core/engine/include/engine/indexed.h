#pragma once
#include <array>
#include <cassert>
#include <cstddef>

namespace velbrano {

// An array indexed from 1 to N, like the window's control arrays (lblStato(1..27)),
// so code reads as the design names its elements: model.lblStato(19).
template <class T, int N>
class Indexed {
public:
    T& operator()(int k)
    {
        assert(k >= 1 && k <= N);
        return m_items[static_cast<std::size_t>(k - 1)];
    }
    const T& operator()(int k) const
    {
        assert(k >= 1 && k <= N);
        return m_items[static_cast<std::size_t>(k - 1)];
    }
    static constexpr int size() { return N; }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    bool operator==(const Indexed&) const = default;

private:
    std::array<T, N> m_items{};
};

} // namespace velbrano
