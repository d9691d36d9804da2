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

constexpr ToolIndex toolFor(SiteType type)
{
    if (type < 0 || type >= SiteTypes::Used)
        throw RangeError("Site type out of range: " + std::to_string(type));
    return static_cast<ToolIndex>(type);
}

constexpr HeaderIndex headerFor(SiteType type)
{
    if (type < 0 || type >= SiteTypes::Used)
        throw RangeError("Site type out of range: " + std::to_string(type));
    return static_cast<HeaderIndex>(type);
}

// The site type whose client a tool is: for ToolIndex::WWW..Telnet only.
constexpr SiteType siteTypeOf(ToolIndex tool)
{
    if (tool < ToolIndex::WWW || tool > ToolIndex::Telnet)
        throw RangeError("No site type has the tool " + std::to_string(indexNumber(tool)));
    return static_cast<SiteType>(tool);
}

// A site type, its tool and its header text keep one number: renumbering one
// side alone fails here.
static_assert(toolFor(SiteTypes::WWW) == ToolIndex::WWW && headerFor(SiteTypes::WWW) == HeaderIndex::WWW);
static_assert(toolFor(SiteTypes::EMail) == ToolIndex::EMail && headerFor(SiteTypes::EMail) == HeaderIndex::EMail);
static_assert(toolFor(SiteTypes::FTP) == ToolIndex::FTP && headerFor(SiteTypes::FTP) == HeaderIndex::FTP);
static_assert(toolFor(SiteTypes::FSP) == ToolIndex::FSP && headerFor(SiteTypes::FSP) == HeaderIndex::FSP);
static_assert(toolFor(SiteTypes::Gopher) == ToolIndex::Gopher && headerFor(SiteTypes::Gopher) == HeaderIndex::Gopher);
static_assert(toolFor(SiteTypes::Archie) == ToolIndex::Archie && headerFor(SiteTypes::Archie) == HeaderIndex::Archie);
static_assert(toolFor(SiteTypes::Telnet) == ToolIndex::Telnet && headerFor(SiteTypes::Telnet) == HeaderIndex::Telnet);
static_assert(siteTypeOf(ToolIndex::Telnet) == SiteTypes::Telnet);
// Every site type has its tool and header, and the entries after them are
// the settings' own.
static_assert(SiteTypes::Used == indexNumber(ToolIndex::Manager) && SiteTypes::Used == indexNumber(HeaderIndex::Title));

} // namespace wavenest
