#pragma once

#include "settings/Errors.h"

#include <concepts>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>

namespace wavenest {

// Narrowing and indexing checked at run time: a value out of range raises
// the range (or list) error instead of being stored.

template <std::integral To, std::integral From>
To checkedNarrow(From value, const char* what = "Value")
{
    if (!std::in_range<To>(value))
        throw RangeError(std::string(what) + " out of range: " + std::to_string(value));
    return static_cast<To>(value);
}

template <std::integral T>
T checkedRange(T value, T low, T high, const char* what = "Value")
{
    if (value < low || value > high)
        throw RangeError(std::string(what) + " out of range: " + std::to_string(value) + " (allowed " +
                         std::to_string(low) + " to " + std::to_string(high) + ")");
    return value;
}

// Index into a list of count entries; outside it raises the list error.
template <std::integral T>
std::size_t checkedIndex(T index, std::size_t count)
{
    if (index < 0 || !std::in_range<std::size_t>(index) || static_cast<std::size_t>(index) >= count)
        throw ListError("List index out of bounds (" + std::to_string(index) + ")");
    return static_cast<std::size_t>(index);
}

} // namespace wavenest
