#pragma once

#include "sitedb/SiteTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wavenest {

class PasswordFile;

// One user-defined field of a site; only Value is shown, searched and stored.
class UserFieldInfo {
public:
    UserFieldInfo(); // Name and Value both "--"
    UserFieldInfo(std::string_view name, std::string_view value);
    virtual ~UserFieldInfo() = default;
    UserFieldInfo(const UserFieldInfo&) = default; // CreateCopy
    UserFieldInfo& operator=(const UserFieldInfo&) = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string_view name); // cut to 32 characters
    const std::string& Value() const { return value_; }
    void SetValue(std::string_view value); // cut to 255 characters
    void TakeValue(std::string&& value); // the same, taking the text over

private:
    std::string name_;
    std::string value_;
};

// A stored Internet address; one descendant per site type. Texts are UTF-8
// and every setter (and the constructors, Assign and Read) keeps the first
// characters up to the field's limit.
class BaseInternetInfo {
public:
    // CreateEmpty: texts and Description empty, numbers 0, user fields "--".
    BaseInternetInfo();
    // The value constructor. userFields must hold at least two fields
    // (else RangeError); each record keeps its own copies.
    BaseInternetInfo(std::string_view siteName, std::string_view hostName, std::string_view ipAddress,
                     std::string_view notes, const std::vector<std::string>& description,
                     std::span<const UserFieldInfo> userFields, std::int16_t rating, std::int32_t port,
                     std::uint8_t category);
    virtual ~BaseInternetInfo() = default;

    // The site type of the record's class; -1 for the two abstract levels.
    virtual SiteType GetSiteType() const { return -1; }

    // Copies the common fields and the user field values (not SummaryIndex,
    // not the user field names); descendants copy their own fields when the
    // source is of their kind.
    virtual void Assign(const BaseInternetInfo& source);
    // The record's block of the database file; descendants write and read
    // their parent's part first.
    virtual void Write(PasswordFile& file) const;
    virtual void Read(PasswordFile& file);

    const std::string& SiteName() const { return siteName_; }
    void SetSiteName(std::string_view text);
    const std::string& HostName() const { return hostName_; }
    void SetHostName(std::string_view text);
    const std::string& IPAddress() const { return ipAddress_; }
    void SetIPAddress(std::string_view text);
    const std::vector<std::string>& Description() const { return description_; }
    void SetDescription(const std::vector<std::string>& lines); // each line cut to 255
    const std::string& Notes() const { return notes_; }
    void SetNotes(std::string_view text);
    std::int16_t Rating() const { return rating_; }
    void SetRating(std::int16_t rating) { rating_ = rating; }
    std::int32_t Port() const { return port_; }
    void SetPort(std::int32_t port) { port_ = port; }
    std::uint8_t Category() const { return category_; }
    void SetCategory(std::uint8_t category) { category_ = category; }
    std::int32_t SummaryIndex() const { return summaryIndex_; }
    void SetSummaryIndex(std::int32_t index) { summaryIndex_ = index; }

    // User fields 0 and 1 (SiteField 10 and 11); another index raises RangeError.
    const UserFieldInfo& UserField(int index) const;
    UserFieldInfo& UserField(int index);
    const std::string& GetUserFieldValue(int index) const { return UserField(index).Value(); }

protected:
    BaseInternetInfo(const BaseInternetInfo&) = default;
    BaseInternetInfo& operator=(const BaseInternetInfo&) = default;

private:
    std::string siteName_;
    std::string hostName_;
    std::string ipAddress_;
    std::vector<std::string> description_;
    std::string notes_;
    std::int16_t rating_ = 0;
    std::int32_t port_ = 0;
    std::uint8_t category_ = 0;
    std::int32_t summaryIndex_ = 0;
    std::array<UserFieldInfo, UserFieldCount> userFields_;
};

// A site with a login: base of FTP, Archie and Telnet sites.
class UserSiteInfo : public BaseInternetInfo {
public:
    UserSiteInfo() = default;
    UserSiteInfo(std::string_view siteName, std::string_view hostName, std::string_view ipAddress,
                 std::string_view notes, const std::vector<std::string>& description,
                 std::span<const UserFieldInfo> userFields, std::int16_t rating, std::int32_t port,
                 std::uint8_t category, std::string_view loginName, std::string_view loginPassword);

    void Assign(const BaseInternetInfo& source) override;
    void Write(PasswordFile& file) const override;
    void Read(PasswordFile& file) override;

    const std::string& LoginName() const { return loginName_; }
    void SetLoginName(std::string_view text); // cut to 16 characters
    const std::string& LoginPassword() const { return loginPassword_; }
    void SetLoginPassword(std::string_view text); // cut to 32 characters

private:
    std::string loginName_;
    std::string loginPassword_;
};

class WWWInfo : public BaseInternetInfo {
public:
    static constexpr std::uint8_t MaxURLType = 10;

    WWWInfo() = default;
    // urlType outside 0..10 raises RangeError.
    WWWInfo(std::string_view siteName, std::string_view hostName, std::string_view ipAddress, std::string_view notes,
            const std::vector<std::string>& description, std::span<const UserFieldInfo> userFields, std::int16_t rating,
            std::int32_t port, std::uint8_t category, std::uint8_t urlType);

    SiteType GetSiteType() const override { return SiteTypes::WWW; }
    void Assign(const BaseInternetInfo& source) override;
    void Write(PasswordFile& file) const override;
    void Read(PasswordFile& file) override;

    // Index of the URL prefix put before the address (UrlPrefixes).
    std::uint8_t URLType() const { return urlType_; }
    void SetURLType(std::uint8_t urlType); // outside 0..10: RangeError, unchanged

private:
    std::uint8_t urlType_ = 0;
};

class EMailInfo : public BaseInternetInfo {
public:
    EMailInfo() = default;
    // Notes "--", rating 0 and port 0.
    EMailInfo(std::string_view siteName, std::string_view hostName, std::string_view ipAddress,
              const std::vector<std::string>& description, std::span<const UserFieldInfo> userFields,
              std::uint8_t category);
    SiteType GetSiteType() const override { return SiteTypes::EMail; }
};

class FSPInfo : public BaseInternetInfo {
public:
    using BaseInternetInfo::BaseInternetInfo;
    FSPInfo() = default;
    SiteType GetSiteType() const override { return SiteTypes::FSP; }
};

class GopherInfo : public BaseInternetInfo {
public:
    using BaseInternetInfo::BaseInternetInfo;
    GopherInfo() = default;
    SiteType GetSiteType() const override { return SiteTypes::Gopher; }
};

class FTPInfo : public UserSiteInfo {
public:
    using UserSiteInfo::UserSiteInfo;
    FTPInfo() = default;
    SiteType GetSiteType() const override { return SiteTypes::FTP; }
};

class ArchieInfo : public UserSiteInfo {
public:
    using UserSiteInfo::UserSiteInfo;
    ArchieInfo() = default;
    SiteType GetSiteType() const override { return SiteTypes::Archie; }
};

class TelnetInfo : public UserSiteInfo {
public:
    using UserSiteInfo::UserSiteInfo;
    TelnetInfo() = default;
    SiteType GetSiteType() const override { return SiteTypes::Telnet; }
};

// SiteRecordClass: an empty record (CreateEmpty) of the class of a site
// type 0..6; another type raises RangeError.
std::shared_ptr<BaseInternetInfo> createEmptySite(SiteType siteType);

// The values of a new site, as the site entry gives them; a field its type
// does not have is left out (an e-mail address keeps no notes, rating or
// port, only a site with a login keeps its login, only a web site its URL
// type). Unset texts are "--".
struct SiteValues {
    std::string SiteName{EmptyFieldMarker};
    std::string HostName{EmptyFieldMarker};
    std::string IPAddress{EmptyFieldMarker};
    std::string Notes{EmptyFieldMarker};
    std::vector<std::string> Description{std::string(EmptyFieldMarker)};
    std::array<UserFieldInfo, UserFieldCount> UserFields{};
    std::int16_t Rating = 0;
    std::int32_t Port = 0;
    std::uint8_t Category = 0;
    std::string LoginName{EmptyFieldMarker};
    std::string LoginPassword{EmptyFieldMarker};
    std::uint8_t URLType = 0;
};

// A record of the class of a site type 0..6 made from the values with that
// class's value constructor; another type raises RangeError.
std::shared_ptr<BaseInternetInfo> createSite(SiteType siteType, const SiteValues& values);

// The address of a site: its host name, unless that is empty or "--"; then
// its IP address.
const std::string& siteAddress(const BaseInternetInfo& site);
std::string_view siteAddress(std::string_view hostName, std::string_view ipAddress);
// The line of the main window's site list: site name, TAB, address.
std::string siteListLine(const BaseInternetInfo& site);
std::string siteListLine(std::string_view siteName, std::string_view hostName, std::string_view ipAddress);
// The insert key: site name, one blank, the host name or, when that is
// empty, the IP address; cut to 255 characters.
std::string insertKey(std::string_view siteName, std::string_view hostName, std::string_view ipAddress);

} // namespace wavenest
