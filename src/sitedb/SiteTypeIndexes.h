// The settings' entries of each site type: its client tool and its header text.
#pragma once

#include "settings/Errors.h"
#include "settings/IniData.h"
#include "sitedb/SiteTypes.h"

#include <string>

namespace wavenest {

// The settings know nothing of site types and the site types nothing of the
// settings file; the tie of the two numberings lives here, where both are
// known. Tools 0..6 and header texts 0..6 are those of the site types 0..6.

constexpr ToolIndex ToolFor(SiteType type)
{
    if (type < 0 || type >= SiteTypes::Used)
        throw RangeError("Site type out of range: " + std::to_string(type));
    return static_cast<ToolIndex>(type);
}

constexpr HeaderIndex HeaderFor(SiteType type)
{
    if (type < 0 || type >= SiteTypes::Used)
        throw RangeError("Site type out of range: " + std::to_string(type));
    return static_cast<HeaderIndex>(type);
}

// The site type whose client a tool is: for ToolIndex::WWW..Telnet only.
constexpr SiteType SiteTypeOf(ToolIndex tool)
{
    if (tool < ToolIndex::WWW || tool > ToolIndex::Telnet)
        throw RangeError("No site type has the tool " + std::to_string(indexNumber(tool)));
    return static_cast<SiteType>(tool);
}

// A site type, its tool and its header text keep one number: renumbering one
// side alone fails here.
static_assert(ToolFor(SiteTypes::WWW) == ToolIndex::WWW && HeaderFor(SiteTypes::WWW) == HeaderIndex::WWW);
static_assert(ToolFor(SiteTypes::EMail) == ToolIndex::EMail && HeaderFor(SiteTypes::EMail) == HeaderIndex::EMail);
static_assert(ToolFor(SiteTypes::FTP) == ToolIndex::FTP && HeaderFor(SiteTypes::FTP) == HeaderIndex::FTP);
static_assert(ToolFor(SiteTypes::FSP) == ToolIndex::FSP && HeaderFor(SiteTypes::FSP) == HeaderIndex::FSP);
static_assert(ToolFor(SiteTypes::Gopher) == ToolIndex::Gopher && HeaderFor(SiteTypes::Gopher) == HeaderIndex::Gopher);
static_assert(ToolFor(SiteTypes::Archie) == ToolIndex::Archie && HeaderFor(SiteTypes::Archie) == HeaderIndex::Archie);
static_assert(ToolFor(SiteTypes::Telnet) == ToolIndex::Telnet && HeaderFor(SiteTypes::Telnet) == HeaderIndex::Telnet);
static_assert(SiteTypeOf(ToolIndex::Telnet) == SiteTypes::Telnet);
// Every site type has its tool and header, and the entries after them are
// the settings' own.
static_assert(SiteTypes::Used == indexNumber(ToolIndex::Manager) && SiteTypes::Used == indexNumber(HeaderIndex::Title));

} // namespace wavenest
