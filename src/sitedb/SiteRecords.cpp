#include "sitedb/SiteRecords.h"

#include "settings/Checked.h"
#include "settings/Errors.h"
#include "settings/Utf8Text.h"
#include "sitedb/PasswordFile.h"

#include <type_traits>

namespace wavenest {

namespace {

std::string cut(std::string_view text, int limit) { return utf8Left(text, static_cast<std::size_t>(limit)); }

// Takes over a text read from the file, cut to the limit.
void assignText(std::string& field, std::string&& text, int limit)
{
    // A text that fits is moved and keeps its buffer; only a longer one is copied. size() counts
    // bytes, and a text never has more characters than bytes, so one that passes here is short
    // enough by either measure.
    if (text.size() <= static_cast<std::size_t>(limit))
        field = std::move(text);
    else
        field = utf8Left(text, static_cast<std::size_t>(limit));
}

// Takes an int so that the range is tested on the full value, before it is narrowed to 8 bits.
std::uint8_t checkedURLType(int value)
{
    return static_cast<std::uint8_t>(checkedRange(value, 0, static_cast<int>(WWWInfo::MaxURLType), "URL type"));
}

} // namespace

// ---- UserFieldInfo

UserFieldInfo::UserFieldInfo() : name_(EmptyFieldMarker), value_(EmptyFieldMarker) { }

// Goes through the setters so that both texts are cut to their limits.
UserFieldInfo::UserFieldInfo(std::string_view name, std::string_view value)
{
    SetName(name);
    SetValue(value);
}

void UserFieldInfo::SetName(std::string_view name) { name_ = cut(name, FieldLengthLimits::UserFieldName); }
void UserFieldInfo::SetValue(std::string_view value) { value_ = cut(value, FieldLengthLimits::UserField); }
void UserFieldInfo::TakeValue(std::string&& value)
{
    assignText(value_, std::move(value), FieldLengthLimits::UserField);
}

// ---- BaseInternetInfo

BaseInternetInfo::BaseInternetInfo() = default;

BaseInternetInfo::BaseInternetInfo(std::string_view siteName, std::string_view hostName, std::string_view ipAddress,
                                   std::string_view notes, const std::vector<std::string>& description,
                                   std::span<const UserFieldInfo> userFields, std::int16_t rating, std::int32_t port,
                                   std::uint8_t category)
    : rating_(rating), port_(port), category_(category), summaryIndex_(-1)
{
    if (userFields.size() < static_cast<std::size_t>(UserFieldCount))
        throw RangeError("A site needs " + std::to_string(UserFieldCount) + " user fields, " +
                         std::to_string(userFields.size()) + " given.");
    SetSiteName(siteName);
    SetHostName(hostName);
    SetIPAddress(ipAddress);
    SetNotes(notes);
    SetDescription(description);
    for (int i = 0; i < UserFieldCount; ++i)
        userFields_[static_cast<std::size_t>(i)] = userFields[static_cast<std::size_t>(i)];
}

void BaseInternetInfo::SetSiteName(std::string_view text) { siteName_ = cut(text, FieldLengthLimits::SiteName); }
void BaseInternetInfo::SetHostName(std::string_view text) { hostName_ = cut(text, FieldLengthLimits::HostName); }
void BaseInternetInfo::SetIPAddress(std::string_view text) { ipAddress_ = cut(text, FieldLengthLimits::IPAddress); }
void BaseInternetInfo::SetNotes(std::string_view text) { notes_ = cut(text, FieldLengthLimits::Notes); }

void BaseInternetInfo::SetDescription(const std::vector<std::string>& lines)
{
    std::vector<std::string> copy;
    copy.reserve(lines.size());
    for (const std::string& line : lines)
        copy.push_back(cut(line, FieldLengthLimits::DescriptionLine));
    description_ = std::move(copy);
}

const UserFieldInfo& BaseInternetInfo::UserField(int index) const
{
    return userFields_[static_cast<std::size_t>(checkedRange(index, 0, UserFieldCount - 1, "User field"))];
}

UserFieldInfo& BaseInternetInfo::UserField(int index)
{
    return userFields_[static_cast<std::size_t>(checkedRange(index, 0, UserFieldCount - 1, "User field"))];
}

void BaseInternetInfo::Assign(const BaseInternetInfo& source)
{
    if (&source == this)
        return;
    siteName_ = source.siteName_;
    hostName_ = source.hostName_;
    ipAddress_ = source.ipAddress_;
    description_ = source.description_;
    notes_ = source.notes_;
    rating_ = source.rating_;
    port_ = source.port_;
    category_ = source.category_;
    for (std::size_t i = 0; i < userFields_.size(); ++i)
        userFields_[i].SetValue(source.userFields_[i].Value());
}

void BaseInternetInfo::Write(PasswordFile& file) const
{
    file.WriteTextLine(siteName_);
    file.WriteTextLine(hostName_);
    file.WriteTextLine(ipAddress_);
    if (description_.empty()) {
        file.WriteInt16Line(1);
        file.WriteTextLine(EmptyFieldMarker);
    } else {
        file.WriteInt16Line(checkedNarrow<std::int16_t>(description_.size(), "Number of description lines"));
        for (const std::string& line : description_)
            file.WriteTextLine(line);
    }
    file.WriteTextLine(notes_);
    file.WriteInt16Line(rating_);
    file.WriteInt32Line(port_);
    file.WriteByteLine(category_);
    file.WriteInt32Line(summaryIndex_);
    for (const UserFieldInfo& field : userFields_)
        file.WriteTextLine(field.Value());
}

void BaseInternetInfo::Read(PasswordFile& file)
{
    assignText(siteName_, file.ReadTextLine(), FieldLengthLimits::SiteName);
    assignText(hostName_, file.ReadTextLine(), FieldLengthLimits::HostName);
    assignText(ipAddress_, file.ReadTextLine(), FieldLengthLimits::IPAddress);
    const std::int16_t lines = file.ReadInt16Line();
    std::vector<std::string> description;
    if (lines > 0) {
        // A count that the rest of the file cannot hold gets no room.
        if (!file.CanHoldLines(static_cast<std::uint64_t>(lines)))
            throw InOutError("the site has " + std::to_string(lines) +
                             " description lines, more than the rest of the file holds (it is cut off or damaged).");
        description.reserve(static_cast<std::size_t>(lines));
        for (int i = 0; i < lines; ++i)
            description.push_back(file.ReadTextLine()); // already at most 255 characters
    }
    description_ = std::move(description);
    assignText(notes_, file.ReadTextLine(), FieldLengthLimits::Notes);
    rating_ = file.ReadInt16Line();
    port_ = file.ReadInt32Line();
    category_ = file.ReadByteLine();
    summaryIndex_ = file.ReadInt32Line();
    for (UserFieldInfo& field : userFields_)
        field.TakeValue(file.ReadTextLine());
}

// ---- UserSiteInfo

UserSiteInfo::UserSiteInfo(std::string_view siteName, std::string_view hostName, std::string_view ipAddress,
                           std::string_view notes, const std::vector<std::string>& description,
                           std::span<const UserFieldInfo> userFields, std::int16_t rating, std::int32_t port,
                           std::uint8_t category, std::string_view loginName, std::string_view loginPassword)
    : BaseInternetInfo(siteName, hostName, ipAddress, notes, description, userFields, rating, port, category)
{
    SetLoginName(loginName);
    SetLoginPassword(loginPassword);
}

void UserSiteInfo::SetLoginName(std::string_view text) { loginName_ = cut(text, FieldLengthLimits::LoginName); }
void UserSiteInfo::SetLoginPassword(std::string_view text)
{
    loginPassword_ = cut(text, FieldLengthLimits::LoginPassword);
}

void UserSiteInfo::Assign(const BaseInternetInfo& source)
{
    BaseInternetInfo::Assign(source);
    if (const auto* user = dynamic_cast<const UserSiteInfo*>(&source)) {
        loginName_ = user->loginName_;
        loginPassword_ = user->loginPassword_;
    }
}

void UserSiteInfo::Write(PasswordFile& file) const
{
    BaseInternetInfo::Write(file);
    file.WriteTextLine(loginName_);
    file.WriteTextLine(loginPassword_);
}

void UserSiteInfo::Read(PasswordFile& file)
{
    BaseInternetInfo::Read(file);
    assignText(loginName_, file.ReadTextLine(), FieldLengthLimits::LoginName);
    assignText(loginPassword_, file.ReadTextLine(), FieldLengthLimits::LoginPassword);
}

// ---- WWWInfo

WWWInfo::WWWInfo(std::string_view siteName, std::string_view hostName, std::string_view ipAddress,
                 std::string_view notes, const std::vector<std::string>& description,
                 std::span<const UserFieldInfo> userFields, std::int16_t rating, std::int32_t port,
                 std::uint8_t category, std::uint8_t urlType)
    : BaseInternetInfo(siteName, hostName, ipAddress, notes, description, userFields, rating, port, category),
      urlType_(checkedURLType(urlType))
{
}

void WWWInfo::SetURLType(std::uint8_t urlType) { urlType_ = checkedURLType(urlType); }

void WWWInfo::Assign(const BaseInternetInfo& source)
{
    if (const auto* www = dynamic_cast<const WWWInfo*>(&source)) {
        const std::uint8_t urlType = checkedURLType(www->urlType_);
        BaseInternetInfo::Assign(source);
        urlType_ = urlType;
    } else {
        BaseInternetInfo::Assign(source);
    }
}

void WWWInfo::Write(PasswordFile& file) const
{
    BaseInternetInfo::Write(file);
    file.WriteInt16Line(urlType_);
}

void WWWInfo::Read(PasswordFile& file)
{
    BaseInternetInfo::Read(file);
    // Only the low 8 bits of the stored number count.
    urlType_ = checkedURLType(static_cast<std::uint8_t>(file.ReadInt16Line() & 0xFF));
}

// ---- EMailInfo

EMailInfo::EMailInfo(std::string_view siteName, std::string_view hostName, std::string_view ipAddress,
                     const std::vector<std::string>& description, std::span<const UserFieldInfo> userFields,
                     std::uint8_t category)
    : BaseInternetInfo(siteName, hostName, ipAddress, EmptyFieldMarker, description, userFields, 0, 0, category)
{
}

// ---- helpers

namespace {

using SitePointer = std::shared_ptr<BaseInternetInfo>;

// SiteRecordClass: `make` called with the record class of a site type 0..6
// (as std::type_identity); another type raises RangeError.
template <typename Make>
SitePointer withRecordClass(SiteType siteType, Make make)
{
    // The tag passed to make is an empty object whose type alone matters: it lets a generic lambda
    // deduce the record class. The lambda must compile for all the classes listed, whichever one
    // is asked for at run time. A new site type needs a case here.
    switch (siteType) {
    case SiteTypes::WWW:
        return make(std::type_identity<WWWInfo>());
    case SiteTypes::EMail:
        return make(std::type_identity<EMailInfo>());
    case SiteTypes::FTP:
        return make(std::type_identity<FTPInfo>());
    case SiteTypes::FSP:
        return make(std::type_identity<FSPInfo>());
    case SiteTypes::Gopher:
        return make(std::type_identity<GopherInfo>());
    case SiteTypes::Archie:
        return make(std::type_identity<ArchieInfo>());
    case SiteTypes::Telnet:
        return make(std::type_identity<TelnetInfo>());
    // SiteTypes::All ends up here too, since it names no single record class.
    default:
        throw RangeError("Site type out of range: " + std::to_string(siteType));
    }
}

} // namespace

SitePointer createEmptySite(SiteType siteType)
{
    return withRecordClass(siteType, []<typename Record>(std::type_identity<Record>) -> SitePointer {
        return std::make_shared<Record>();
    });
}

SitePointer createSite(SiteType siteType, const SiteValues& v)
{
    return withRecordClass(siteType, [&v]<typename Record>(std::type_identity<Record>) -> SitePointer {
        if constexpr (std::is_same_v<Record, WWWInfo>)
            return std::make_shared<WWWInfo>(v.SiteName, v.HostName, v.IPAddress, v.Notes, v.Description, v.UserFields,
                                             v.Rating, v.Port, v.Category, v.URLType);
        else if constexpr (std::is_same_v<Record, EMailInfo>)
            return std::make_shared<EMailInfo>(v.SiteName, v.HostName, v.IPAddress, v.Description, v.UserFields,
                                               v.Category);
        else if constexpr (std::is_base_of_v<UserSiteInfo, Record>)
            return std::make_shared<Record>(v.SiteName, v.HostName, v.IPAddress, v.Notes, v.Description, v.UserFields,
                                            v.Rating, v.Port, v.Category, v.LoginName, v.LoginPassword);
        else
            return std::make_shared<Record>(v.SiteName, v.HostName, v.IPAddress, v.Notes, v.Description, v.UserFields,
                                            v.Rating, v.Port, v.Category);
    });
}

namespace {

// A host name counts as absent both when it is empty and when it holds the marker.
bool isAddress(std::string_view hostName) { return !hostName.empty() && hostName != EmptyFieldMarker; }

} // namespace

std::string_view siteAddress(std::string_view hostName, std::string_view ipAddress)
{
    return isAddress(hostName) ? hostName : ipAddress;
}

const std::string& siteAddress(const BaseInternetInfo& site)
{
    return isAddress(site.HostName()) ? site.HostName() : site.IPAddress();
}

std::string siteListLine(std::string_view siteName, std::string_view hostName, std::string_view ipAddress)
{
    std::string line(siteName);
    line += '\t';
    line += siteAddress(hostName, ipAddress);
    return line;
}

std::string siteListLine(const BaseInternetInfo& site)
{
    return siteListLine(site.SiteName(), site.HostName(), site.IPAddress());
}

std::string insertKey(std::string_view siteName, std::string_view hostName, std::string_view ipAddress)
{
    std::string key(siteName);
    key += ' ';
    key += hostName.empty() ? ipAddress : hostName;
    return cut(key, FieldLengthLimits::TextLine);
}

} // namespace wavenest
