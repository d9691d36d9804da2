#include "SiteDbTestSupport.h"

#include <gtest/gtest.h>

namespace wavenest::test {

namespace {

// Every value stands in brackets or behind a label, so an empty text, or one with spaces at its
// ends, remains visible in a failure message. A property left out of this string is not compared
// by expectSameDatabase.
std::string describe(const BaseInternetInfo& site)
{
    std::string out = "type=" + std::to_string(site.GetSiteType()) + " name=[" + site.SiteName() + "] host=[" +
        site.HostName() + "] ip=[" + site.IPAddress() + "] notes=[" + site.Notes() + "] desc=";
    for (const std::string& line : site.Description())
        out += "[" + line + "]";
    out += " rating=" + std::to_string(site.Rating()) + " port=" + std::to_string(site.Port()) +
        " cat=" + std::to_string(site.Category()) + " summary=" + std::to_string(site.SummaryIndex()) + " user=[" +
        site.GetUserFieldValue(0) + "][" + site.GetUserFieldValue(1) + "]";
    // The login and the URL type exist only in some record classes. The casts test the real class
    // of the object, so records of different classes also give different strings.
    if (const auto* user = dynamic_cast<const UserSiteInfo*>(&site))
        out += " login=[" + user->LoginName() + "][" + user->LoginPassword() + "]";
    if (const auto* www = dynamic_cast<const WWWInfo*>(&site))
        out += " url=" + std::to_string(www->URLType());
    return out;
}

} // namespace

void fillSampleDatabase(Database& db)
{
    const std::vector<std::string> description{"First line", "Second line with \xC3\xBC"};
    db.AddWWWSite(std::make_shared<WWWInfo>("Example", "www.example.com", "93.184.216.34", "Links here", description,
                                            userFields("u1", "u2"), 4, 8080, 3, 2));
    db.AddEMailSite(std::make_shared<EMailInfo>("Jane Doe", "jane@example.com", "jd", std::vector<std::string>{"--"},
                                                userFields(), 7));
    db.AddFTPSite(makeFtp("Archive", "ftp.example.com", 31, "10.0.0.1"));
    // An imported title may hold line ends and the end-of-file code.
    db.AddWWWSite(std::make_shared<WWWInfo>("Title\r\nover \x1A two lines", "http://x.example/a\nb", "--", "--",
                                            std::vector<std::string>{"\x1B[1m", "\r"}, userFields("\n"), 5, 80, 0, 0));
    db.AddFSPSite(std::make_shared<FSPInfo>("Fsp", "fsp.example.com", "--", "--", std::vector<std::string>{"--"},
                                            userFields(), 1, 21, 0));
    db.AddGopherSite(std::make_shared<GopherInfo>("Gopher", "gopher.example.com", "--", "--",
                                                  std::vector<std::string>{"menu"}, userFields(), 4, 70, 1));
    db.AddArchieSite(std::make_shared<ArchieInfo>("Archie", "archie.example.com", "--", "--",
                                                  std::vector<std::string>{"--"}, userFields(), 2, 1525, 2, "guest",
                                                  "secret"));
    db.AddTelnetSite(std::make_shared<TelnetInfo>("Bbs", "bbs.example.com", "--", "--", std::vector<std::string>{"--"},
                                                  userFields("x", "y"), 0, 23, 5, "bbs", "pw"));
    db.SetFieldLabel(SiteTypes::Gopher, SiteFields::Notes, "Menus:");
    db.SetFieldVisible(SiteTypes::WWW, SiteFields::Port, false);
    db.SetFieldColor(SiteFields::Rating, 0x000000FF);
    db.GetFieldFont(SiteFields::HostName).SetName("Courier New");
    db.GetFieldFont(SiteFields::HostName).SetStyle({true, false, true, false});
    db.SetListBoxColor(-5);
    db.SetCategoryName(30, "Work");
    db.SetSiteType(SiteTypes::Gopher, "Go", "GO.BMP");
}

void expectSameDatabase(const Database& expected, const Database& actual)
{
    EXPECT_TRUE(static_cast<const DatabaseFieldInfo&>(expected) == static_cast<const DatabaseFieldInfo&>(actual))
        << "the field layouts differ";
    for (SiteType t = 0; t < SiteTypes::Used; ++t) {
        EXPECT_EQ(expected.GetSiteTypeName(t), actual.GetSiteTypeName(t));
        EXPECT_EQ(expected.GetSiteTypeBitmap(t), actual.GetSiteTypeBitmap(t));
        const TSiteList& a = *expected.GetSiteList(static_cast<SiteType>(t));
        const TSiteList& b = *actual.GetSiteList(static_cast<SiteType>(t));
        ASSERT_EQ(a.Count(), b.Count()) << "site type " << t;
        for (int i = 0; i < a.Count(); ++i)
            EXPECT_EQ(describe(*a[i]), describe(*b[i]));
    }
}

} // namespace wavenest::test
