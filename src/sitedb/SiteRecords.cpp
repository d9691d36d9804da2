/*
 * Holds the values of a site, cuts its texts to the field limits and moves them to and from a
 * PasswordFile, one value per line. The derived records build on the base: their Assign, Write and
 * Read let the base do its part and add their own fields. The lines carry no labels, so Read must
 * take them in exactly the order in which Write puts them, and a change to one needs the same
 * change in the other. CreateEmptySite and CreateSite pick the record class from the site type,
 * and the helpers at the end form the texts that stand for a site in lists and keys.
 */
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

UserFieldInfo::UserFieldInfo() : Name_(EmptyFieldMarker), Value_(EmptyFieldMarker) { }

// Goes through the setters so that both texts are cut to their limits.
UserFieldInfo::UserFieldInfo(std::string_view name, std::string_view value)
{
    SetName(name);
    SetValue(value);
}

void UserFieldInfo::SetName(std::string_view name) { Name_ = cut(name, FieldLengthLimits::UserFieldName); }
void UserFieldInfo::SetValue(std::string_view value) { Value_ = cut(value, FieldLengthLimits::UserField); }
void UserFieldInfo::TakeValue(std::string&& value)
{
    assignText(Value_, std::move(value), FieldLengthLimits::UserField);
}

// ---- BaseInternetInfo

BaseInternetInfo::BaseInternetInfo() = default;

// The texts go through the setters and so are cut. SummaryIndex_ is no parameter: a new site
// starts with -1, and among the functions here only Read gives it another value.
BaseInternetInfo::BaseInternetInfo(std::string_view siteName, std::string_view hostName, std::string_view ipAddress,
                                   std::string_view notes, const std::vector<std::string>& description,
                                   std::span<const UserFieldInfo> userFields, std::int16_t rating, std::int32_t port,
                                   std::uint8_t category)
    : Rating_(rating), Port_(port), Category_(category), SummaryIndex_(-1)
{
    // Checked before the copy loop below, which would otherwise read past the end of the span.
    // Fields beyond UserFieldCount are ignored.
    if (userFields.size() < static_cast<std::size_t>(UserFieldCount))
        throw RangeError("A site needs " + std::to_string(UserFieldCount) + " user fields, " +
                         std::to_string(userFields.size()) + " given.");
    SetSiteName(siteName);
    SetHostName(hostName);
    SetIPAddress(ipAddress);
    SetNotes(notes);
    SetDescription(description);
    // Copies name and value of each field, whereas Assign copies the values only.
    for (int i = 0; i < UserFieldCount; ++i)
        UserFields_[static_cast<std::size_t>(i)] = userFields[static_cast<std::size_t>(i)];
}

void BaseInternetInfo::SetSiteName(std::string_view text) { SiteName_ = cut(text, FieldLengthLimits::SiteName); }
void BaseInternetInfo::SetHostName(std::string_view text) { HostName_ = cut(text, FieldLengthLimits::HostName); }
void BaseInternetInfo::SetIPAddress(std::string_view text) { IPAddress_ = cut(text, FieldLengthLimits::IPAddress); }
void BaseInternetInfo::SetNotes(std::string_view text) { Notes_ = cut(text, FieldLengthLimits::Notes); }

void BaseInternetInfo::SetDescription(const std::vector<std::string>& lines)
{
    // The new lines are built apart and swapped in at the end, so the old description survives a
    // failure, and the site's own description may be passed in.
    std::vector<std::string> copy;
    copy.reserve(lines.size());
    for (const std::string& line : lines)
        copy.push_back(cut(line, FieldLengthLimits::DescriptionLine));
    Description_ = std::move(copy);
}

const UserFieldInfo& BaseInternetInfo::UserField(int index) const
{
    return UserFields_[static_cast<std::size_t>(checkedRange(index, 0, UserFieldCount - 1, "User field"))];
}

UserFieldInfo& BaseInternetInfo::UserField(int index)
{
    return UserFields_[static_cast<std::size_t>(checkedRange(index, 0, UserFieldCount - 1, "User field"))];
}

// Takes over the contents of another site but not its whole state: SummaryIndex_ and the names of
// the user fields stay those of this record.
void BaseInternetInfo::Assign(const BaseInternetInfo& source)
{
    // Assigning a site to itself has nothing to copy.
    if (&source == this)
        return;
    SiteName_ = source.SiteName_;
    HostName_ = source.HostName_;
    IPAddress_ = source.IPAddress_;
    Description_ = source.Description_;
    Notes_ = source.Notes_;
    Rating_ = source.Rating_;
    Port_ = source.Port_;
    Category_ = source.Category_;
    // SetValue leaves the field's name alone; copying the whole UserFieldInfo would replace it
    // too.
    for (std::size_t i = 0; i < UserFields_.size(); ++i)
        UserFields_[i].SetValue(source.UserFields_[i].Value());
}

// Stores the shared part of a record. The number of description lines goes ahead of them, because
// Read has no other way to tell where the description ends and the notes begin.
void BaseInternetInfo::Write(PasswordFile& file) const
{
    file.WriteTextLine(SiteName_);
    file.WriteTextLine(HostName_);
    file.WriteTextLine(IPAddress_);
    // An empty description is stored as one line with the marker, so it comes back from Read as
    // one line holding EmptyFieldMarker, not as an empty vector. Code that asks whether a site has
    // a description must allow for both forms.
    if (Description_.empty()) {
        file.WriteInt16Line(1);
        file.WriteTextLine(EmptyFieldMarker);
    } else {
        // The count is a 16-bit line: three description lines take four lines in the file, the
        // first holding 3.
        file.WriteInt16Line(checkedNarrow<std::int16_t>(Description_.size(), "Number of description lines"));
        for (const std::string& line : Description_)
            file.WriteTextLine(line);
    }
    file.WriteTextLine(Notes_);
    file.WriteInt16Line(Rating_);
    file.WriteInt32Line(Port_);
    file.WriteByteLine(Category_);
    file.WriteInt32Line(SummaryIndex_);
    // Only the values are stored; the names of the user fields are not part of a record in the
    // file.
    for (const UserFieldInfo& field : UserFields_)
        file.WriteTextLine(field.Value());
}

// Fills the record in place as the lines arrive. When reading fails part way, the fields read so
// far keep their new values and the others their old ones, so the record is then a mixture.
void BaseInternetInfo::Read(PasswordFile& file)
{
    assignText(SiteName_, file.ReadTextLine(), FieldLengthLimits::SiteName);
    assignText(HostName_, file.ReadTextLine(), FieldLengthLimits::HostName);
    assignText(IPAddress_, file.ReadTextLine(), FieldLengthLimits::IPAddress);
    const std::int16_t lines = file.ReadInt16Line();
    std::vector<std::string> description;
    // A count of zero or less takes no lines and leaves the description empty; the next line read
    // is then the notes.
    if (lines > 0) {
        // A count that the rest of the file cannot hold gets no room.
        if (!file.CanHoldLines(static_cast<std::uint64_t>(lines)))
            throw InOutError("the site has " + std::to_string(lines) +
                             " description lines, more than the rest of the file holds (it is cut off or damaged).");
        description.reserve(static_cast<std::size_t>(lines));
        for (int i = 0; i < lines; ++i)
            description.push_back(file.ReadTextLine()); // already at most 255 characters
    }
    // The old description is replaced only once all its lines have been read.
    Description_ = std::move(description);
    assignText(Notes_, file.ReadTextLine(), FieldLengthLimits::Notes);
    Rating_ = file.ReadInt16Line();
    Port_ = file.ReadInt32Line();
    Category_ = file.ReadByteLine();
    SummaryIndex_ = file.ReadInt32Line();
    // Changes the values and keeps the names the fields already have.
    for (UserFieldInfo& field : UserFields_)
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

void UserSiteInfo::SetLoginName(std::string_view text) { LoginName_ = cut(text, FieldLengthLimits::LoginName); }
void UserSiteInfo::SetLoginPassword(std::string_view text)
{
    LoginPassword_ = cut(text, FieldLengthLimits::LoginPassword);
}

// A source without a login, such as an e-mail site, leaves this record's login name and password
// as they were.
void UserSiteInfo::Assign(const BaseInternetInfo& source)
{
    BaseInternetInfo::Assign(source);
    if (const auto* user = dynamic_cast<const UserSiteInfo*>(&source)) {
        LoginName_ = user->LoginName_;
        LoginPassword_ = user->LoginPassword_;
    }
}

// The login follows the whole shared part, as the last two lines of the record.
void UserSiteInfo::Write(PasswordFile& file) const
{
    BaseInternetInfo::Write(file);
    file.WriteTextLine(LoginName_);
    file.WriteTextLine(LoginPassword_);
}

void UserSiteInfo::Read(PasswordFile& file)
{
    BaseInternetInfo::Read(file);
    assignText(LoginName_, file.ReadTextLine(), FieldLengthLimits::LoginName);
    assignText(LoginPassword_, file.ReadTextLine(), FieldLengthLimits::LoginPassword);
}

// ---- WWWInfo

WWWInfo::WWWInfo(std::string_view siteName, std::string_view hostName, std::string_view ipAddress,
                 std::string_view notes, const std::vector<std::string>& description,
                 std::span<const UserFieldInfo> userFields, std::int16_t rating, std::int32_t port,
                 std::uint8_t category, std::uint8_t urlType)
    : BaseInternetInfo(siteName, hostName, ipAddress, notes, description, userFields, rating, port, category),
      URLType_(checkedURLType(urlType))
{
}

void WWWInfo::SetURLType(std::uint8_t urlType) { URLType_ = checkedURLType(urlType); }

void WWWInfo::Assign(const BaseInternetInfo& source)
{
    // The URL type is checked before the base part is copied, so a value out of range raises its
    // error while this record is still unchanged. A source of another class leaves the URL type
    // alone.
    if (const auto* www = dynamic_cast<const WWWInfo*>(&source)) {
        const std::uint8_t urlType = checkedURLType(www->URLType_);
        BaseInternetInfo::Assign(source);
        URLType_ = urlType;
    } else {
        BaseInternetInfo::Assign(source);
    }
}

void WWWInfo::Write(PasswordFile& file) const
{
    BaseInternetInfo::Write(file);
    // The 8-bit type is stored as a 16-bit line, and Read must fetch it with the matching call.
    file.WriteInt16Line(URLType_);
}

// The number is reduced first and checked afterwards: a stored 258 becomes 2, and a stored -1
// becomes 255, before the range is tested.
void WWWInfo::Read(PasswordFile& file)
{
    BaseInternetInfo::Read(file);
    // Only the low 8 bits of the stored number count.
    URLType_ = checkedURLType(static_cast<std::uint8_t>(file.ReadInt16Line() & 0xFF));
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

// Uses the default constructor of the class, so no values are needed; this suits a record that
// Read fills next.
SitePointer CreateEmptySite(SiteType siteType)
{
    return withRecordClass(siteType, []<typename Record>(std::type_identity<Record>) -> SitePointer {
        return std::make_shared<Record>();
    });
}

SitePointer CreateSite(SiteType siteType, const SiteValues& v)
{
    // The values are captured by reference, which holds because make runs before withRecordClass
    // returns.
    return withRecordClass(siteType, [&v]<typename Record>(std::type_identity<Record>) -> SitePointer {
        // The constructors differ in their parameters, so the choice must be made with if
        // constexpr: a plain if would have to compile every call for every class. The UserSiteInfo
        // branch serves each class derived from it. An e-mail site takes no notes, rating or port:
        // whatever v holds there is dropped, and the record gets the empty marker, 0 and 0.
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

// The result is a view of one of the two arguments, so it lasts no longer than the text behind it.
// When both are absent, the IP address comes back as it is, marker included.
std::string_view SiteAddress(std::string_view hostName, std::string_view ipAddress)
{
    return isAddress(hostName) ? hostName : ipAddress;
}

// Refers to the text inside the record; copy it before the field is changed or the record is let
// go.
const std::string& SiteAddress(const BaseInternetInfo& site)
{
    return isAddress(site.HostName()) ? site.HostName() : site.IPAddress();
}

// The TAB parts the two columns: name A with host B gives A, TAB, B, and with the marker as host,
// the IP address takes the place of B.
std::string SiteListLine(std::string_view siteName, std::string_view hostName, std::string_view ipAddress)
{
    std::string line(siteName);
    line += '\t';
    line += SiteAddress(hostName, ipAddress);
    return line;
}

std::string SiteListLine(const BaseInternetInfo& site)
{
    return SiteListLine(site.SiteName(), site.HostName(), site.IPAddress());
}

// Only an empty host name gives way to the IP address here; a host name holding the marker goes
// into the key as it is, unlike in SiteAddress.
std::string InsertKey(std::string_view siteName, std::string_view hostName, std::string_view ipAddress)
{
    std::string key(siteName);
    key += ' ';
    key += hostName.empty() ? ipAddress : hostName;
    // The cut applies to the joined text, so a long name leaves less room for the address behind
    // it.
    return cut(key, FieldLengthLimits::TextLine);
}

} // namespace wavenest
