#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace wavenest {

// Site types: 0..6 are used; 7 stands for all types in searches and filters;
// tables kept per site type have room for 11 (0..10).
using SiteType = std::int8_t;
namespace SiteTypes {
inline constexpr SiteType WWW = 0;
inline constexpr SiteType EMail = 1;
inline constexpr SiteType FTP = 2;
inline constexpr SiteType FSP = 3;
inline constexpr SiteType Gopher = 4;
inline constexpr SiteType Archie = 5;
inline constexpr SiteType Telnet = 6;
inline constexpr SiteType All = 7;
inline constexpr int Used = 7; // types 0..6
inline constexpr int TableSize = 11; // types 0..10
} // namespace SiteTypes

// The site types whose sites carry a login name and password (their records
// derive from UserSiteInfo).
constexpr bool carriesLogin(SiteType type)
{
    return type == SiteTypes::FTP || type == SiteTypes::Archie || type == SiteTypes::Telnet;
}

// Number of a site's field in labels, visibility, colours and fonts.
using SiteField = int;
namespace SiteFields {
inline constexpr SiteField SiteName = 0;
inline constexpr SiteField HostName = 1;
inline constexpr SiteField IPAddress = 2;
inline constexpr SiteField Description = 3;
inline constexpr SiteField Notes = 4;
inline constexpr SiteField Rating = 5;
inline constexpr SiteField Port = 6;
inline constexpr SiteField LoginName = 7;
inline constexpr SiteField Password = 8;
inline constexpr SiteField Alias = 9;
inline constexpr SiteField User1 = 10;
inline constexpr SiteField User2 = 11;
inline constexpr SiteField URLType = 12;
inline constexpr int Count = 13;
} // namespace SiteFields

inline constexpr int CategoryCount = 32;
inline constexpr int UserFieldCount = 2;
inline constexpr std::string_view EmptyFieldMarker = "--";

// Text limits of a site's fields, in characters.
namespace FieldLengthLimits {
inline constexpr int SiteName = 80;
inline constexpr int HostName = 255;
inline constexpr int IPAddress = 255;
inline constexpr int Notes = 512;
inline constexpr int LoginName = 16;
inline constexpr int LoginPassword = 32;
inline constexpr int UserField = 255;
inline constexpr int UserFieldName = 32;
inline constexpr int DescriptionLine = 255;
inline constexpr int Description = 512; // the entry's limit of the whole description
inline constexpr int PortDigits = 8; // the entry's limit of the port
inline constexpr int TextLine = 255; // a text value, a line of the database file
} // namespace FieldLengthLimits

// URL prefixes by site type; 7 for any other kind of address.
inline constexpr std::array<std::string_view, 8> UrlPrefixes = {
    "http://", "mailto:", "ftp://", "fsp://", "gopher://", "archie://", "telnet://", "other://",
};

} // namespace wavenest
