#include "SiteDbTestSupport.h"

#include "settings/Errors.h"
#include "settings/Utf8Text.h"

#include <gtest/gtest.h>

using namespace wavenest;
using namespace wavenest::test;

namespace {
const std::vector<std::string> NoLines;
}

TEST(SiteRecords, ValueConstructorsStoreEveryValue)
{
    GopherInfo gopher("G", "h", "1.2.3.4", "n", {"d"}, userFields("a", "b"), 4, 70, 9);
    EXPECT_EQ(gopher.Rating(), 4);
    EXPECT_EQ(gopher.Port(), 70);
    EXPECT_EQ(gopher.Category(), 9);
    EXPECT_EQ(gopher.SummaryIndex(), -1);
    EXPECT_EQ(gopher.GetUserFieldValue(1), "b");
    TelnetInfo telnet("T", "h", "--", "--", {"--"}, userFields(), 4, 23, 0, "login", "pw");
    EXPECT_EQ(telnet.Rating(), 4);
    EXPECT_EQ(telnet.LoginPassword(), "pw");

    EMailInfo mail("Jane", "jane@x", "jd", NoLines, userFields(), 2);
    EXPECT_EQ(mail.Notes(), "--");
    EXPECT_EQ(mail.Rating(), 0);
    EXPECT_EQ(mail.Port(), 0);
    EXPECT_TRUE(mail.Description().empty());
}

TEST(SiteRecords, TextsAreCutToTheirLimitOnWholeCharacters)
{
    const std::string longName(120, 'n');
    // The site name is cut from 120 to 80 characters and the login name from 20 to 16, without an
    // error.
    FTPInfo ftp(longName, "h", "--", "--", {"--"}, userFields(), 0, 21, 0, std::string(20, 'l'), "p");
    EXPECT_EQ(ftp.SiteName(), std::string(80, 'n'));
    EXPECT_EQ(ftp.LoginName(), std::string(16, 'l'));

    std::string umlauts;
    for (int i = 0; i < 90; ++i)
        umlauts += "\xC3\xBC"; // 90 characters, 180 bytes
    ftp.SetSiteName(umlauts);
    // The limit counts characters: 80 of them remain, which is 160 bytes. A cut at 80 bytes would
    // leave only 40.
    EXPECT_EQ(utf8Length(ftp.SiteName()), 80u);
    EXPECT_TRUE(isValidUtf8(ftp.SiteName()));
}

TEST(SiteRecords, UserFieldsAreCheckedAndOwned)
{
    // A record needs its two user fields at construction; a vector with one is refused, not filled
    // up.
    const std::vector<UserFieldInfo> one{UserFieldInfo()};
    EXPECT_THROW(FSPInfo("F", "h", "--", "--", {"--"}, one, 0, 0, 0), RangeError);

    std::vector<UserFieldInfo> fields = userFields("v1", "v2");
    FSPInfo fsp("F", "h", "--", "--", {"--"}, fields, 0, 0, 0);
    // The record holds its own copy, so a change to the caller's vector afterwards does not reach
    // it.
    fields[0].SetValue("changed");
    EXPECT_EQ(fsp.GetUserFieldValue(0), "v1");
    EXPECT_THROW(fsp.GetUserFieldValue(2), RangeError);
    EXPECT_THROW(fsp.GetUserFieldValue(-1), RangeError);
}

TEST(SiteRecords, UrlTypeIsRangeChecked)
{
    // 10 is the highest URL type. The constructor and the setter both refuse 11, and a refused set
    // keeps the old value.
    EXPECT_THROW(WWWInfo("W", "h", "--", "--", {"--"}, userFields(), 0, 80, 0, 11), RangeError);
    WWWInfo www("W", "h", "--", "--", {"--"}, userFields(), 0, 80, 0, 10);
    EXPECT_THROW(www.SetURLType(11), RangeError);
    EXPECT_EQ(www.URLType(), 10);
}

TEST(SiteRecords, AssignCopiesCommonFieldsOnlyAcrossClasses)
{
    WWWInfo www("W", "www.h", "1.1.1.1", "links", {"a", "b"}, userFields("x", "y"), 5, 80, 7, 3);
    www.SetSummaryIndex(12);
    // These fields have names but no values, so the checks below can tell a copied value from a
    // copied name.
    const std::vector<UserFieldInfo> named{UserFieldInfo("n1", "--"), UserFieldInfo("n2", "--")};
    FTPInfo ftp("F", "ftp.h", "--", "--", {"--"}, named, 1, 21, 0, "login", "pw");
    ftp.SetSummaryIndex(4);
    ftp.Assign(www);
    EXPECT_EQ(ftp.SiteName(), "W");
    EXPECT_EQ(ftp.HostName(), "www.h");
    EXPECT_EQ(ftp.Description(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ftp.Category(), 7);
    EXPECT_EQ(ftp.GetUserFieldValue(0), "x");
    EXPECT_EQ(ftp.UserField(0).Name(), "n1"); // names stay
    EXPECT_EQ(ftp.SummaryIndex(), 4); // and the summary place
    EXPECT_EQ(ftp.LoginName(), "login"); // not a user site: login stays

    WWWInfo other;
    // Between two web records the URL type is copied as well.
    other.Assign(www);
    EXPECT_EQ(other.URLType(), 3);
    TelnetInfo telnet;
    // FTP and Telnet are different classes, but both carry a login, so Assign copies it between
    // them.
    telnet.Assign(ftp);
    EXPECT_EQ(telnet.LoginPassword(), "pw");
}

TEST(SiteRecords, EmptyRecordsAndTheClassOfEachType)
{
    const std::shared_ptr<BaseInternetInfo> empty = createEmptySite(SiteTypes::Archie);
    EXPECT_NE(dynamic_cast<ArchieInfo*>(empty.get()), nullptr);
    EXPECT_EQ(empty->SiteName(), "");
    EXPECT_EQ(empty->GetUserFieldValue(0), "--");
    EXPECT_EQ(empty->UserField(1).Name(), "--");
    for (int t = 0; t < SiteTypes::Used; ++t)
        EXPECT_EQ(createEmptySite(static_cast<SiteType>(t))->GetSiteType(), t);
    EXPECT_THROW(createEmptySite(7), RangeError);
}

TEST(SiteRecords, AddressListLineAndInsertKey)
{
    auto site = makeFtp("Name", "--", 0, "10.1.1.1");
    EXPECT_EQ(siteAddress(*site), "10.1.1.1");
    EXPECT_EQ(siteListLine(*site), "Name\t10.1.1.1");
    site->SetHostName("ftp.x");
    EXPECT_EQ(siteListLine(*site), "Name\tftp.x");
    EXPECT_EQ(insertKey("Name", "", "10.1.1.1"), "Name 10.1.1.1");
    EXPECT_EQ(insertKey("Name", "ftp.x", "10.1.1.1"), "Name ftp.x");
}

// The entry's boxes give the same line as the record they make; the key
// takes "--" as a host name, the line does not.
TEST(SiteRecords, LineAndKeyFromTheEntrysTexts)
{
    EXPECT_EQ(siteListLine("Name", "--", "10.1.1.1"), "Name\t10.1.1.1");
    EXPECT_EQ(siteListLine("Name", "", "10.1.1.1"), "Name\t10.1.1.1");
    EXPECT_EQ(siteListLine("Name", "ftp.x", "10.1.1.1"), "Name\tftp.x");
    EXPECT_EQ(insertKey("Name", "--", "10.1.1.1"), "Name --");

    // Name and host fill the key past a database line: it keeps 255 whole
    // characters.
    std::string host;
    for (int i = 0; i < 255; ++i)
        host += "\xC3\xBC";
    const std::string key = insertKey(std::string(80, 'n'), host, "--");
    EXPECT_EQ(utf8Length(key), 255u);
    EXPECT_TRUE(isValidUtf8(key));
}

TEST(SiteRecords, CreateSiteMakesTheClassOfTheTypeWithItsFields)
{
    SiteValues values{.SiteName = "Name",
                      .HostName = "host",
                      .Notes = "notes",
                      .Rating = 3,
                      .Port = 70,
                      .Category = 9,
                      .LoginName = "login",
                      .LoginPassword = "pw",
                      .URLType = 2};
    values.UserFields[1].SetValue("second");
    for (int t = 0; t < SiteTypes::Used; ++t) {
        const auto type = static_cast<SiteType>(t);
        const std::shared_ptr<BaseInternetInfo> site = createSite(type, values);
        SCOPED_TRACE(t);
        EXPECT_EQ(site->GetSiteType(), type);
        EXPECT_EQ(site->SiteName(), "Name");
        EXPECT_EQ(site->IPAddress(), "--");
        EXPECT_EQ(site->Description(), std::vector<std::string>{"--"});
        EXPECT_EQ(site->Category(), 9);
        EXPECT_EQ(site->GetUserFieldValue(1), "second");
        EXPECT_EQ(site->SummaryIndex(), -1);
        const auto* user = dynamic_cast<const UserSiteInfo*>(site.get());
        EXPECT_EQ(user != nullptr, carriesLogin(type));
        if (user) {
            EXPECT_EQ(user->LoginPassword(), "pw");
        }
    }
    // An e-mail address keeps no notes, rating or port; only a web site has
    // a URL type.
    const auto mail = createSite(SiteTypes::EMail, values);
    EXPECT_EQ(mail->Notes(), "--");
    EXPECT_EQ(mail->Rating(), 0);
    EXPECT_EQ(mail->Port(), 0);
    EXPECT_EQ(createSite(SiteTypes::Gopher, values)->Port(), 70);
    EXPECT_EQ(std::dynamic_pointer_cast<WWWInfo>(createSite(SiteTypes::WWW, values))->URLType(), 2);

    EXPECT_THROW(createSite(SiteTypes::All, values), RangeError);
    EXPECT_THROW(createSite(-1, values), RangeError);
    values.URLType = WWWInfo::MaxURLType + 1;
    EXPECT_THROW(createSite(SiteTypes::WWW, values), RangeError);
}
