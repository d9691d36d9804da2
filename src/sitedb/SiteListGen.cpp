#include "settings/IniData.h"
#include "settings/Utf8Text.h"
#include "sitedb/AtomicFile.h"
#include "sitedb/Database.h"
#include "sitedb/ProgressGauge.h"

#include <charconv>

namespace wavenest {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A site list being written: lines ended by CR LF, collected in the file
// writer's buffer and handed to the system in large blocks.
class SiteListWriter {
public:
    explicit SiteListWriter(AtomicFileWriter& file) : file_(file), buffer_(file.Buffer()) {}

    // Starts a line; parts are appended, then endLine.
    SiteListWriter& operator<<(std::string_view text)
    {
        buffer_ += text;
        return *this;
    }
    SiteListWriter& operator<<(std::int32_t number)
    {
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, number);
        buffer_.append(digits, result.ptr);
        return *this;
    }
    void endLine()
    {
        buffer_ += kLineEnd;
        file_.FlushIfFull();
    }
    void line(std::string_view text)
    {
        *this << text;
        endLine();
    }
    void emptyLines(int count)
    {
        for (int i = 0; i < count; ++i)
            endLine();
    }
    void lines(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            line(text);
    }

private:
    AtomicFileWriter& file_;
    std::string& buffer_;
};

bool isEmptyField(std::string_view value)
{
    return value == EmptyFieldMarker;
}

// One site's block of labelled lines; a field is written when it is visible
// for the site type and holds a value.
class SiteEntryWriter {
public:
    SiteEntryWriter(const DatabaseFieldInfo& layout, SiteType siteType, SiteListWriter& out)
        : layout_(layout), siteType_(siteType), out_(out)
    {
    }

    void write(const BaseInternetInfo& site)
    {
        const std::string& nameLabel = label(SiteFields::SiteName);
        if (written(SiteFields::SiteName, site.SiteName()))
            labelled(SiteFields::SiteName, site.SiteName()).endLine();
        out_.line(std::string(utf8Length(nameLabel), '-'));

        if (written(SiteFields::HostName, site.HostName()))
            labelled(SiteFields::HostName, site.HostName());
        if (written(SiteFields::IPAddress, site.IPAddress()))
            labelled(SiteFields::IPAddress, site.IPAddress(), "\t");
        if (visible(SiteFields::Port))
            labelled(SiteFields::Port, "", "\t") << site.Port();
        out_.endLine();

        if (const auto* user = dynamic_cast<const UserSiteInfo*>(&site)) {
            // The login password never goes into a site list.
            if (written(SiteFields::LoginName, user->LoginName()))
                labelled(SiteFields::LoginName, user->LoginName());
            out_.endLine();
        }

        const auto& description = site.Description();
        if (visible(SiteFields::Description) && !description.empty() && !isEmptyField(description.front())) {
            out_.line(label(SiteFields::Description));
            for (const std::string& text : description)
                (out_ << "\t" << text).endLine();
        }

        for (const int index : {0, 1}) {
            const SiteField field = index == 0 ? SiteFields::User1 : SiteFields::User2;
            if (written(field, site.GetUserFieldValue(index)))
                labelled(field, site.GetUserFieldValue(index)).endLine();
        }

        if (visible(SiteFields::Rating))
            (labelled(SiteFields::Rating, "") << site.Rating()).endLine();
        out_.emptyLines(2);
    }

private:
    const std::string& label(SiteField field) const { return layout_.GetFieldLabel(siteType_, field); }
    bool visible(SiteField field) const { return layout_.GetFieldVisible(siteType_, field); }
    bool written(SiteField field, std::string_view value) const { return visible(field) && !isEmptyField(value); }

    // [separator] label, a blank and the value, on the current line.
    SiteListWriter& labelled(SiteField field, std::string_view value, std::string_view separator = "")
    {
        return out_ << separator << label(field) << " " << value;
    }

    const DatabaseFieldInfo& layout_;
    SiteType siteType_;
    SiteListWriter& out_;
};

} // namespace

void Database::GenerateSiteList(const std::string& fileName, TIniData& settings, ProgressGauge& gauge)
{
    AtomicFileWriter file;
    file.Open(fileName);
    SiteListWriter out(file);

    gauge.setPosition(0);
    gauge.processMessages();

    const bool headers = UseHeaders && !AddressOnly;
    if (headers) {
        // The stored texts count, not edits that were never saved.
        settings.ReadHeaderLines();
        out.lines(settings.GetHeaderLines(HeaderIndex::Title));
        out.emptyLines(2);
    }

    for (int t = 0; t < SiteTypes::Used; ++t) {
        const auto siteType = static_cast<SiteType>(t);
        TSiteList& list = *GetSiteList(siteType);
        if (!GetIncludeInSiteList(siteType) || list.Empty())
            continue;
        const int typeStep = (gauge.maximum() / SiteTypes::Used) * (t + 1);

        if (headers)
            out.lines(settings.GetHeaderLines(t));
        if (!AddressOnly && !IncludeKeyword) {
            out.endLine();
            (out << "Number of Entries: " << static_cast<std::int32_t>(list.Count())).endLine();
            out.endLine();
        }

        SiteEntryWriter entries(*this, siteType, out);
        auto writeEntry = [&](const BaseInternetInfo& site) {
            if (AddressOnly) {
                out.line(isEmptyField(site.HostName()) ? site.IPAddress() : site.HostName());
                gauge.setPosition(typeStep);
            } else {
                entries.write(site);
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
            out.emptyLines(2);
        gauge.setPosition(typeStep);
        gauge.processMessages();
    }

    file.Commit();
    gauge.setPosition(0);
}

} // namespace wavenest
