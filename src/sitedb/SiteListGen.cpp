#include "settings/Errors.h"
#include "settings/IniData.h"
#include "settings/Utf8Text.h"
#include "sitedb/AtomicFile.h"
#include "sitedb/Database.h"
#include "sitedb/DatabaseFileKind.h"
#include "sitedb/ProgressGauge.h"
#include "sitedb/SiteTypeIndexes.h"

#include <array>
#include <charconv>
#include <cstring>
#include <memory>

namespace wavenest {

namespace {

constexpr std::string_view LineEnd = "\r\n";

// A site list being written: lines ended by CR LF. The list is formatted
// into a block of memory that goes to the file writer when full; a list of
// tens of thousands of sites is millions of short pieces, so appending one
// must cost little more than copying its bytes.
class SiteListWriter {
public:
    explicit SiteListWriter(AtomicFileWriter& file) : file_(file), block_(new char[BlockSize]) { }

    // Parts of the current line.
    SiteListWriter& operator<<(std::string_view text)
    {
        Put(text.data(), text.size());
        return *this;
    }
    SiteListWriter& operator<<(std::int32_t number)
    {
        constexpr std::size_t Digits = 12; // "-2147483648"
        if (Digits > BlockSize - used_)
            Spill();
        char* to = block_.get() + used_;
        used_ += static_cast<std::size_t>(std::to_chars(to, to + Digits, number).ptr - to);
        return *this;
    }
    void EndLine() { Put(LineEnd.data(), LineEnd.size()); }
    void Line(std::string_view text)
    {
        *this << text;
        EndLine();
    }
    void EmptyLines(int count)
    {
        for (int i = 0; i < count; ++i)
            EndLine();
    }
    void Lines(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            Line(text);
    }
    // Everything formatted so far goes to the file writer.
    void Finish() { Spill(); }

private:
    static constexpr std::size_t BlockSize = 256 * 1024;

    // Most pieces are a few bytes long: two overlapping fixed-size copies
    // beat a call of the general copy.
    static void CopyPiece(char* to, const char* from, std::size_t size)
    {
        if (size >= 8 && size <= 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4 && size < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else if (size < 4) {
            for (std::size_t i = 0; i < size; ++i)
                to[i] = from[i];
        } else if (size <= 32) {
            std::memcpy(to, from, 16);
            std::memcpy(to + size - 16, from + size - 16, 16);
        } else {
            std::memcpy(to, from, size);
        }
    }

    void Put(const char* bytes, std::size_t size)
    {
        if (size > BlockSize - used_) {
            Spill();
            if (size > BlockSize) {
                file_.Write(std::string_view(bytes, size));
                return;
            }
        }
        CopyPiece(block_.get() + used_, bytes, size);
        used_ += size;
    }
    void Spill()
    {
        file_.Write(std::string_view(block_.get(), used_));
        used_ = 0;
    }

    AtomicFileWriter& file_;
    std::unique_ptr<char[]> block_;
    std::size_t used_ = 0;
};

bool isEmptyField(std::string_view value) { return value == EmptyFieldMarker; }

// One site's block of labelled lines; a field is written when it is visible
// for the site type and holds a value. The labels of the type, with the blank
// (and the TAB) that go with them, are made once, not for every site.
class SiteEntryWriter {
public:
    SiteEntryWriter(const DatabaseFieldInfo& layout, SiteType siteType, SiteListWriter& out)
        : out_(out), hasLogin_(carriesLogin(siteType))
    {
        for (SiteField field = 0; field < SiteFields::Count; ++field) {
            const bool tabbed = field == SiteFields::IPAddress || field == SiteFields::Port;
            prefixes_[field] = std::string(tabbed ? "\t" : "") + layout.GetFieldLabel(siteType, field) + " ";
            visible_[field] = layout.GetFieldVisible(siteType, field);
        }
        const std::string& nameLabel = layout.GetFieldLabel(siteType, SiteFields::SiteName);
        underline_.assign(utf8Length(nameLabel), '-');
        descriptionLabel_ = layout.GetFieldLabel(siteType, SiteFields::Description);
    }

    void Write(const BaseInternetInfo& site)
    {
        if (Written(SiteFields::SiteName, site.SiteName()))
            Labelled(SiteFields::SiteName, site.SiteName()).EndLine();
        out_.Line(underline_);

        // The TAB before the IP address and the port goes with them, so a
        // line without a host name part begins with a TAB.
        if (Written(SiteFields::HostName, site.HostName()))
            Labelled(SiteFields::HostName, site.HostName());
        if (Written(SiteFields::IPAddress, site.IPAddress()))
            Labelled(SiteFields::IPAddress, site.IPAddress());
        if (visible_[SiteFields::Port])
            out_ << prefixes_[SiteFields::Port] << site.Port();
        out_.EndLine();

        if (const auto* user = hasLogin_ ? dynamic_cast<const UserSiteInfo*>(&site) : nullptr) {
            // The login password never goes into a site list.
            if (Written(SiteFields::LoginName, user->LoginName()))
                Labelled(SiteFields::LoginName, user->LoginName());
            out_.EndLine();
        }

        const auto& description = site.Description();
        if (visible_[SiteFields::Description] && !description.empty() && !isEmptyField(description.front())) {
            out_.Line(descriptionLabel_);
            for (const std::string& text : description)
                (out_ << "\t" << text).EndLine();
        }

        for (const int index : {0, 1}) {
            const SiteField field = index == 0 ? SiteFields::User1 : SiteFields::User2;
            if (Written(field, site.GetUserFieldValue(index)))
                Labelled(field, site.GetUserFieldValue(index)).EndLine();
        }

        if (visible_[SiteFields::Rating])
            (out_ << prefixes_[SiteFields::Rating] << site.Rating()).EndLine();
        out_.EmptyLines(2);
    }

private:
    bool Written(SiteField field, std::string_view value) const { return visible_[field] && !isEmptyField(value); }

    SiteListWriter& Labelled(SiteField field, std::string_view value) { return out_ << prefixes_[field] << value; }

    SiteListWriter& out_;
    bool hasLogin_;
    std::array<std::string, SiteFields::Count> prefixes_; // [TAB] label and blank
    std::array<bool, SiteFields::Count> visible_{};
    std::string underline_;
    std::string descriptionLabel_;
};

} // namespace

void Database::GenerateSiteList(const std::string& fileName, TIniData& settings, ProgressGauge& gauge)
{
    // One slip of a typed name must not replace the user's sites by a list.
    if (mayBeSiteDatabase(fileName))
        throw InOutError("The file \"" + fileName + "\" is a site database: a site list is never written over it.");
    AtomicFileWriter file;
    file.Open(fileName);
    SiteListWriter out(file);

    gauge.setPosition(0);
    gauge.processMessages();

    const bool headers = UseHeaders && !AddressOnly;
    if (headers) {
        // The stored texts count, not edits that were never saved.
        settings.ReadHeaderLines();
        out.Lines(settings.GetHeaderLines(HeaderIndex::Title));
        out.EmptyLines(2);
    }

    for (int t = 0; t < SiteTypes::Used; ++t) {
        const auto siteType = static_cast<SiteType>(t);
        TSiteList& list = *GetSiteList(siteType);
        if (!GetIncludeInSiteList(siteType) || list.Empty())
            continue;
        const int typeStep = (gauge.maximum() / SiteTypes::Used) * (t + 1);

        if (headers)
            out.Lines(settings.GetHeaderLines(headerFor(siteType)));
        if (!AddressOnly && !IncludeKeyword) {
            out.EndLine();
            (out << "Number of Entries: " << static_cast<std::int32_t>(list.Count())).EndLine();
            out.EndLine();
        }

        SiteEntryWriter entries(*this, siteType, out);
        auto writeEntry = [&](const BaseInternetInfo& site) {
            if (AddressOnly) {
                out.Line(isEmptyField(site.HostName()) ? site.IPAddress() : site.HostName());
                gauge.setPosition(typeStep);
            } else {
                entries.Write(site);
            }
        };
        if (IncludeKeyword) {
            // A new search first, then each one continues after the last hit.
            const int searches = list.Count();
            for (int i = 0; i < searches; ++i) {
                SiteType searchType = siteType;
                const auto site = SearchSites(Keyword, false, searchType, nullptr, i > 0);
                if (!site)
                    break;
                writeEntry(*site);
            }
        } else {
            for (const auto& site : list)
                writeEntry(*site);
        }

        if (!AddressOnly)
            out.EmptyLines(2);
        gauge.setPosition(typeStep);
        gauge.processMessages();
    }

    out.Finish();
    file.Commit();
    gauge.setPosition(0);
}

} // namespace wavenest
