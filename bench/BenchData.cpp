// Realistic data for the figures: sites of every type and bookmark files.
#include "BenchData.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace wavenest::bench {

namespace {

// Builds the sites and bookmark files that the figures work on, from word lists and a seeded
// random generator. TextMaker turns draws into names, titles, addresses and sentences; addSite
// joins these into one record of the asked type and hands it to the database, while bookmarkFile
// writes them out as one HTML string. Each filling call runs on a single generator, so adding,
// dropping or reordering a draw shifts the data made after it. ScratchFolder stands apart and
// gives a run a temporary directory for its files.
constexpr std::array<std::string_view, 160> WordList = {
    "archive",   "network",   "library",  "software",   "linux",       "kernel",    "music",      "photo",
    "gallery",   "science",   "physics",  "weather",    "travel",      "guide",     "museum",     "history",
    "games",     "retro",     "computer", "amiga",      "atari",       "commodore", "hardware",   "review",
    "forum",     "news",      "daily",    "journal",    "university",  "college",   "school",     "research",
    "project",   "open",      "source",   "free",       "mirror",      "download",  "files",      "tools",
    "utilities", "drivers",   "manual",   "reference",  "index",       "catalogue", "shop",       "store",
    "market",    "books",     "poetry",   "cinema",     "film",        "radio",     "television", "sports",
    "football",  "chess",     "garden",   "recipes",    "kitchen",     "health",    "medicine",   "biology",
    "chemistry", "astronomy", "space",    "rocket",     "aviation",    "railway",   "maps",       "atlas",
    "city",      "county",    "council",  "government", "office",      "company",   "group",      "society",
    "club",      "friends",   "family",   "home",       "page",        "personal",  "blog",       "diary",
    "notes",     "writing",   "language", "dictionary", "translation", "english",   "german",     "french",
    "spanish",   "italian",   "dutch",    "nordic",     "Zürich",      "München",   "Köln",       "Genève",
    "Malmö",     "Łódź",      "Kraków",   "São Paulo",  "Bogotá",      "Montréal",  "café",       "naïve",
    "résumé",    "façade",    "crème",    "Ελληνικά",   "Москва",      "Київ",      "日本語",     "東京",
    "北京",      "한국어",    "עברית",    "العربية",    "हिन्दी",       "Ünicode",   "Straße",     "Øresund",
    "Ærø",       "Ísland",    "stream",   "video",      "podcast",     "audio",     "vinyl",      "jazz",
    "blues",     "classical", "opera",    "theatre",    "design",      "graphics",  "fonts",      "typography",
    "printing",  "paper",     "models",   "trains",     "cars",        "bikes",     "sailing",    "hiking",
    "climbing",  "camping",   "fishing",  "birds",      "nature",      "forest",    "ocean",      "islands",
};
// About 40 words that real titles share, the sites' own names among them.
constexpr std::array<std::string_view, 34> CommonWordList = {
    "How",      "to",     "the",       "and",   "for",   "with",     "in",   "of",     "your",    "Python", "Linux",
    "Tutorial", "Guide",  "Beginners", "Best",  "Top",   "10",       "Free", "Online", "Learn",   "Make",   "Easy",
    "Recipe",   "Review", "News",      "Video", "Music", "Official", "Home", "Page",   "Install", "Code",
};
// The site a common-word title ends with, and the address of its kind.
enum class PageKind { YouTube, Wikipedia, StackOverflow, GitHub, Reddit, Other };
// Indexed by the value of PageKind, so both must keep the same order: GitHub is 3 and gives the
// fourth entry. CommonWordPage draws the kind from this array's size, so an entry added here needs
// its enumerator too. The empty last entry leaves titles of kind Other without an ending.
constexpr std::array<std::string_view, 6> TitleEnds = {
    " - YouTube", " - Wikipedia", " - Stack Overflow", " - GitHub", " | Reddit", "",
};
constexpr std::array<std::string_view, 12> Domains = {
    ".com", ".org", ".net", ".de", ".ch", ".co.uk", ".fr", ".nl", ".se", ".jp", ".edu", ".io",
};

// One entry of the list, drawn at random.
template <std::size_t N>
std::string_view pick(TextMaker& text, const std::array<std::string_view, N>& entries)
{
    // Below(N) gives 0 to N - 1, so the index stays inside the array.
    return entries[static_cast<std::size_t>(text.Below(static_cast<int>(N)))];
}

// Changes the first byte only when it is an ASCII small letter. Words that begin with a multi-byte
// UTF-8 letter, or with a digit, come back as they were.
std::string capitalised(std::string_view word)
{
    std::string out(word);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

// Reduces a word to what may stand in a host name or address: ASCII letters, in lower case.
// Spaces, digits and the bytes of other letters are dropped, so "München" gives "mnchen" and "How
// to" gives "howto". A word with nothing left, such as "東京" or "10", becomes "intl", so that no
// label or path part is empty.
std::string ascii(std::string_view word)
{
    std::string out;
    // Setting bit 0x20 lowers an ASCII capital (0x41 becomes 0x61) and leaves a small letter
    // alone. This holds for letters only, hence the test before it.
    for (const char c : word)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            out += static_cast<char>(c | 0x20);
    return out.empty() ? std::string("intl") : out;
}

std::vector<UserFieldInfo> userFields(TextMaker& text)
{
    // Both fields are there in each record; one whose chance fails keeps its default-constructed
    // value.
    std::vector<UserFieldInfo> fields{UserFieldInfo(), UserFieldInfo()};
    if (text.Chance(60))
        fields[0].SetValue("Mirror of " + text.Domain());
    // The year runs from 2010 to 2024 and the month from 1 to 9, which is why a fixed "0" can
    // stand before it.
    if (text.Chance(40))
        fields[1].SetValue("Last visit 20" + std::to_string(10 + text.Below(15)) + "-0" +
                           std::to_string(1 + text.Below(9)));
    return fields;
}

std::vector<std::string> description(TextMaker& text)
{
    std::vector<std::string> lines;
    const int count = text.Below(4); // none gives the single "--"
    for (int i = 0; i < count; ++i)
        lines.push_back(text.Sentence(30 + static_cast<std::size_t>(text.Below(50))));
    return lines;
}

// Name and host of a site already made, kept so that addSite can repeat them.
struct Previous {
    std::string name;
    std::string host;
};

// Makes one site in three stages: name and host by type, perhaps replaced by an earlier pair, then
// the fields that the types share, then the record itself. A negative inCategory draws the
// category. The titles setting matters to WWW sites alone; with CommonWords, host holds the
// complete address and not just a host name.
void addSite(Database& db, SiteType type, TextMaker& text, std::vector<Previous>& previous, int inCategory = -1,
             Titles titles = Titles::Varied)
{
    std::string name;
    std::string host;
    if (type == SiteTypes::WWW && titles == Titles::CommonWords) {
        TitledAddress page = text.CommonWordPage();
        name = std::move(page.title);
        host = std::move(page.address);
    } else {
        name = text.Words(2, 5);
    }
    switch (type) {
    case SiteTypes::WWW:
        // With common words the host was set above together with the title, so nothing is drawn
        // here.
        if (titles == Titles::Varied)
            host = "www." + text.Domain();
        break;
    case SiteTypes::EMail:
        host = ascii(text.Words(1, 1)) + "." + ascii(text.Words(1, 1)) + "@" + text.Domain();
        break;
    case SiteTypes::FTP:
        host = "ftp." + text.Domain();
        break;
    case SiteTypes::FSP:
        host = "fsp." + text.Domain();
        break;
    case SiteTypes::Gopher:
        host = "gopher." + text.Domain();
        break;
    case SiteTypes::Archie:
        host = "archie." + text.Domain();
        break;
    default:
        host = "bbs." + text.Domain();
        break;
    }
    if (!previous.empty() && text.Chance(1)) {
        const Previous& again = previous[static_cast<std::size_t>(text.Below(static_cast<int>(previous.size())))];
        name = again.name;
        host = again.host;
    }
    // Recorded after the choice, so a site cannot pick itself. A repeated pair is stored again and
    // can be picked once more.
    previous.push_back({name, host});
    // Address, notes, description, user fields, category and rating are drawn for each type, even
    // for E-Mail records, which take neither notes nor rating. These shared draws therefore don't
    // depend on the type.
    const std::string ip = text.Chance(30) ? text.IpAddress() : "--";
    const std::string notes = text.Chance(40) ? text.Sentence(20 + static_cast<std::size_t>(text.Below(140))) : "--";
    const std::vector<std::string> lines = description(text);
    const std::vector<UserFieldInfo> fields = userFields(text);
    const auto category = static_cast<std::uint8_t>(inCategory >= 0 ? inCategory : text.Below(CategoryCount));
    const auto rating = static_cast<std::int16_t>(text.Below(6));
    switch (type) {
    case SiteTypes::WWW:
        // A varied address gets its path only here, so two WWW sites that share a host can still
        // differ in their paths. A common-word address is complete already.
        db.AddWWWSite(std::make_shared<WWWInfo>(name, titles == Titles::Varied ? host + text.Path() : host, ip, notes,
                                                lines, fields, rating, 80, category,
                                                static_cast<std::uint8_t>(text.Chance(10) ? 7 : 0)));
        break;
    case SiteTypes::EMail:
        db.AddEMailSite(std::make_shared<EMailInfo>(name, host, ip, lines, fields, category));
        break;
    case SiteTypes::FTP:
        db.AddFTPSite(std::make_shared<FTPInfo>(name, host, ip, notes, lines, fields, rating, 21, category,
                                                text.Chance(70) ? "anonymous" : ascii(text.Words(1, 1)),
                                                text.Chance(70) ? "user@example.com" : "s3cr3t-" + ascii(name)));
        break;
    case SiteTypes::FSP:
        db.AddFSPSite(std::make_shared<FSPInfo>(name, host, ip, notes, lines, fields, rating, 21, category));
        break;
    case SiteTypes::Gopher:
        db.AddGopherSite(std::make_shared<GopherInfo>(name, host, ip, notes, lines, fields, rating, 70, category));
        break;
    case SiteTypes::Archie:
        db.AddArchieSite(
            std::make_shared<ArchieInfo>(name, host, ip, notes, lines, fields, rating, 1525, category, "archie", "--"));
        break;
    default:
        db.AddTelnetSite(std::make_shared<TelnetInfo>(name, host, ip, notes, lines, fields, rating, 23, category,
                                                      ascii(text.Words(1, 1)), text.Chance(50) ? "guest" : "--"));
        break;
    }
}

// Escapes "&", "<" and the double quote, enough for text between tags or in a quoted attribute;
// ">" stays. Working byte by byte in one pass, it never escapes its own output, and UTF-8 letters
// pass through whole, as their bytes are never ASCII.
std::string escapedHtml(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string TextMaker::Words(int low, int high)
{
    // Both ends are included: Words(2, 5) gives 2 to 5 words. high must not be below low.
    const int count = low + Below(high - low + 1);
    std::string out;
    for (int i = 0; i < count; ++i) {
        // The occasional "&" gives bookmarkFile something to escape.
        if (i > 0)
            out += Chance(10) ? " & " : " ";
        out += capitalised(pick(*this, WordList));
    }
    // The number, 0 to 1999, comes on top of the counted words.
    if (Chance(15))
        out += " " + std::to_string(Below(2000));
    return out;
}

// Builds title and address from the same words, so that the two match. "Top", "10", "Free" give
// the title "Top 10 Free" and the slug "top-intl-free", as ascii() finds no letter in "10". The
// site's ending goes on the title after the slug is finished and so never gets into the address.
TitledAddress TextMaker::CommonWordPage()
{
    std::string title = Chance(30) ? "How to" : capitalised(pick(*this, CommonWordList));
    std::string slug = ascii(title);
    // Two to nine words follow the opening one.
    for (int i = 0, n = 2 + Below(8); i < n; ++i) {
        const std::string_view word = pick(*this, CommonWordList);
        title += " ";
        title += word;
        slug += "-" + ascii(word);
    }
    const auto kind = static_cast<PageKind>(Below(static_cast<int>(TitleEnds.size())));
    title += TitleEnds[static_cast<std::size_t>(kind)];
    std::string address;
    switch (kind) {
    case PageKind::YouTube: {
        static constexpr std::string_view IdLetters =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        address = "https://www.youtube.com/watch?v=";
        for (int i = 0; i < 11; ++i)
            address += IdLetters[static_cast<std::size_t>(Below(static_cast<int>(IdLetters.size())))];
        break;
    }
    case PageKind::Wikipedia:
        address = "https://en.wikipedia.org/wiki/" + slug;
        break;
    case PageKind::StackOverflow:
        address = "https://stackoverflow.com/questions/" + std::to_string(1000000 + Below(70000000)) + "/" + slug;
        break;
    case PageKind::GitHub:
        address = "https://github.com/" + ascii(pick(*this, WordList)) + "/" + slug;
        break;
    case PageKind::Reddit:
        address = "https://www.reddit.com/r/" + ascii(pick(*this, CommonWordList)) + "/comments/" +
            std::to_string(Below(1000000)) + "/" + slug;
        break;
    case PageKind::Other:
        address = "https://www." + Domain() + "/" + slug;
        break;
    }
    return {std::move(title), std::move(address)};
}

// Adds words until one doesn't fit, then stops without trying a shorter one. The size is counted
// in bytes, so a Cyrillic letter takes two. The first word is taken whatever its length, and the
// full stop is added after the last test.
std::string TextMaker::Sentence(std::size_t maxBytes)
{
    std::string out = capitalised(pick(*this, WordList));
    for (;;) {
        const std::string_view word = pick(*this, WordList);
        if (out.size() + 1 + word.size() > maxBytes)
            break;
        out += Chance(12) ? ", " : " ";
        out += word;
    }
    return out + ".";
}

// One or two words, joined with or without a hyphen, perhaps a number below 100, then an ending:
// "books-jazz42.ch" is a possible result.
std::string TextMaker::Domain()
{
    std::string out = ascii(pick(*this, WordList));
    if (Chance(50))
        out += (Chance(50) ? "-" : "") + ascii(pick(*this, WordList));
    if (Chance(20))
        out += std::to_string(Below(100));
    return out + std::string(pick(*this, Domains));
}

std::string TextMaker::IpAddress()
{
    // The first part stops at 223, below the multicast range, and the last part leaves out 0 and
    // 255.
    return std::to_string(1 + Below(223)) + "." + std::to_string(Below(256)) + "." + std::to_string(Below(256)) + "." +
        std::to_string(1 + Below(254));
}

std::string TextMaker::Path()
{
    // Empty in four cases of ten, which leaves the bare host as the address.
    if (Chance(40))
        return "";
    std::string out;
    for (int i = 0, n = 1 + Below(3); i < n; ++i)
        out += "/" + ascii(pick(*this, WordList));
    if (Chance(30))
        out += "/index.html";
    return out;
}

void fillMixedDatabase(Database& db, int count, unsigned seed)
{
    // Shares of the seven types in per cent: WWW, E-Mail, FTP, FSP, Gopher, Archie, Telnet.
    constexpr std::array<int, SiteTypes::Used> Shares = {50, 15, 15, 4, 6, 4, 6};
    TextMaker text(seed);
    std::vector<Previous> previous;
    // count must not be negative: the cast would turn it into a huge size and reserve would throw.
    previous.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        int pick = text.Below(100);
        SiteType type = 0;
        // Walks the shares until the draw falls inside one. A draw of 72 loses 50 and then 15, and
        // the remaining 7 is below the third share, so the type is 2. The shares must add up to
        // 100, or a high draw would run past the array, and they must stand in the order of the
        // SiteTypes values.
        while (pick >= Shares[static_cast<std::size_t>(type)]) {
            pick -= Shares[static_cast<std::size_t>(type)];
            ++type;
        }
        addSite(db, type, text, previous);
    }
}

void fillWwwSites(Database& db, int count, unsigned seed, int category, Titles titles)
{
    TextMaker text(seed);
    // Starts empty with each call, so repeats come from this call's sites and not from those
    // already in the database.
    std::vector<Previous> previous;
    previous.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        addSite(db, SiteTypes::WWW, text, previous, category, titles);
}

std::string bookmarkFile(int count, const TSiteList* known, unsigned seed, Titles titles)
{
    // The offset keeps the file from replaying the draws of fillWwwSites, whose default seed is
    // the same.
    TextMaker text(seed + 1000);
    // Over 1,200 bytes long, so the bookmarks with an icon make up much of the file's size.
    const std::string icon = "data:image/png;base64,iVBORw0KGgo" + std::string(1200, 'A') + "=";
    std::string file = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                       "<!-- This is an automatically generated file. -->\n"
                       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                       "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks Menu</H1>\n\n<DL><p>\n";
    std::vector<std::string> earlier;
    // Counts the open lists, the outermost included, and sets the indent at four spaces a level.
    int depth = 1;
    for (int i = 0; i < count; ++i) {
        const std::string indent(static_cast<std::size_t>(4 * depth), ' ');
        // At most one folder opens or closes before a bookmark, and the limit of 5 allows four
        // folders inside each other.
        if (text.Chance(3) && depth < 5) {
            file += indent + "<DT><H3 ADD_DATE=\"1690000000\" LAST_MODIFIED=\"1700000000\">" +
                escapedHtml(text.Words(1, 3)) + "</H3>\n" + indent + "<DL><p>\n";
            ++depth;
        } else if (text.Chance(3) && depth > 1) {
            // Lowered before writing, so the closing tag lines up with its opening one: a folder
            // opened at depth 2 closes with the same 8 spaces.
            --depth;
            file += std::string(static_cast<std::size_t>(4 * depth), ' ') + "</DL><p>\n";
        }
        TitledAddress page;
        if (titles == Titles::CommonWords)
            page = text.CommonWordPage();
        std::string title = titles == Titles::CommonWords ? page.title : text.Words(2, 7);
        // Replaces the title only; the address stays new. The null and count tests come before the
        // draw, so a call without known sites makes one draw fewer here, and its file differs from
        // then on.
        if (known && known->Count() > 0 && text.Chance(2))
            title = (*known)[text.Below(known->Count())]->SiteName();
        else if (!earlier.empty() && text.Chance(2))
            title = earlier[static_cast<std::size_t>(text.Below(static_cast<int>(earlier.size())))];
        earlier.push_back(title);
        // The random draws of the varied file keep their order, so that its
        // bookmarks stay those of earlier runs.
        const bool common = titles == Titles::CommonWords;
        // The address is written unescaped, as its parts contain nothing to escape, and the query
        // brings its "&amp;" ready made. Both stamps rise by one second with each bookmark.
        file += std::string(static_cast<std::size_t>(4 * depth), ' ') + "<DT><A HREF=\"" +
            (common ? page.address : "https://" + text.Domain()) + (common ? "" : text.Path()) +
            (!common && text.Chance(30) ? "?id=" + std::to_string(text.Below(100000)) + "&amp;lang=en" : "") +
            "\" ADD_DATE=\"" + std::to_string(1600000000 + i) + "\" LAST_MODIFIED=\"" + std::to_string(1700000000 + i) +
            "\"" + (text.Chance(25) ? " ICON=\"" + icon + "\"" : "") + ">" + escapedHtml(title) + "</A>\n";
        if (text.Chance(5))
            file +=
                std::string(static_cast<std::size_t>(4 * depth), ' ') + "<DD>" + escapedHtml(text.Sentence(120)) + "\n";
    }
    // Closes the folders still open, innermost first. From depth 3 it writes two tags, indented by
    // 8 and 4 spaces; the outermost list is closed by the return.
    while (depth-- > 1)
        file += std::string(static_cast<std::size_t>(4 * depth), ' ') + "</DL><p>\n";
    return file + "</DL><p>\n";
}

ScratchFolder::ScratchFolder()
{
    // mkdtemp replaces the six X in place, so it needs a writable string, and Path is set only
    // after the call. Without a folder there is nowhere to work, so the program ends.
    std::string pattern = (std::filesystem::temp_directory_path() / "wavenest-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    Path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // The overload with an error code reports failure without a filesystem exception, which must
    // not leave a destructor. Files that can't be removed stay behind.
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
}

} // namespace wavenest::bench
