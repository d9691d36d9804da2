// Index enumerations: an index's number, and every value of one in order.
#pragma once

#include <cstddef>
#include <type_traits>

namespace wavenest {

// The number of an index, its place in the tables and in the settings file.
template <typename Index>
requires std::is_enum_v<Index>
constexpr int indexNumber(Index index) { return static_cast<int>(index); }

// The values of an index enumeration from its first (0) to Last, for a
// range-for over every tool or every header text.
template <auto Last>
requires std::is_enum_v<decltype(Last)>
struct IndexRange {
    using Index = decltype(Last);
    static constexpr int Count = indexNumber(Last) + 1;

    class iterator {
    public:
        using value_type = Index;
        using difference_type = std::ptrdiff_t;

        constexpr iterator() = default;
        constexpr explicit iterator(int number) : number_(number) { }
        constexpr Index operator*() const { return static_cast<Index>(number_); }
        constexpr iterator& operator++()
        {
            ++number_;
            return *this;
        }
        constexpr iterator operator++(int)
        {
            const iterator before = *this;
            ++number_;
            return before;
        }
        constexpr bool operator==(const iterator&) const = default;

    private:
        int number_ = 0;
    };

    static constexpr int size() { return Count; }
    constexpr iterator begin() const { return iterator(0); }
    constexpr iterator end() const { return iterator(Count); }
};

} // namespace wavenest
