#pragma once

#include "sitedb/Database.h"
#include "sitedb/SiteRecords.h"

#include <cstdint>
#include <memory>
#include <string>

namespace wavenest::test {

// A site of a type's class added to the database as a loaded file brings it
// (its summary position is the next one; set another after the call).
inline std::shared_ptr<BaseInternetInfo> addSite(Database& db, SiteType type, const std::string& name,
                                                 const std::string& host, std::uint8_t category = 0,
                                                 const std::string& ip = "--")
{
    std::shared_ptr<BaseInternetInfo> site = CreateEmptySite(type);
    site->SetSiteName(name);
    site->SetHostName(host);
    site->SetIPAddress(ip);
    site->SetNotes("--");
    site->SetDescription({"--"});
    site->SetCategory(category);
    db.AddSite(site);
    return site;
}

} // namespace wavenest::test
