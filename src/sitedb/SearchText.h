#pragma once

#include <string>
#include <string_view>

namespace wavenest {

class BaseInternetInfo;

// How site search compares texts: the search text becomes a pattern with
// the letters A to Z lowered (nothing else changes), cut to 255 characters
// and ending at a zero byte; a field holds the pattern when its text, A to Z
// lowered, contains it. An empty pattern occurs nowhere.
std::string searchPattern(std::string_view text);
bool containsPattern(std::string_view field, std::string_view pattern);

// The name-and-address search: the pattern occurs in the site's name, host
// name or IP address.
bool nameOrAddressHolds(const BaseInternetInfo& site, std::string_view pattern);

} // namespace wavenest
