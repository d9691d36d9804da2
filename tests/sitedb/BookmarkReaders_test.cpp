/*
 * Runs the Netscape and Mosaic bookmark readers over fixtures and hand-made bytes and compares the
 * address and title pairs they yield with exact lists. Most tests go through readBytes, which
 * wraps the bytes in a stream for readAll; that consumes the first line before it starts a reader,
 * because the readers expect the stream to stand at the second line. The tests of read errors put
 * a FailingStreamBuffer under the stream and look for InOutError, or for the bookmarks that were
 * complete before the error. The decoding of character references and the reading of the first
 * line are also tested on their own.
 */
#include "BookmarkTestSupport.h"
#include "settings/Errors.h"
#include "sitedb/BookmarkReaders.h"
#include "sitedb/HtmlText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <streambuf>
#include <utility>
#include <vector>

using namespace wavenest;
using namespace wavenest::test;

namespace {

using Bookmarks = std::vector<std::pair<std::string, std::string>>;

enum class Kind { Netscape, Mosaic };

// What the reader yields for a file whose first line the caller has read.
Bookmarks readAll(Kind kind, std::istream& in)
{
    readBookmarkFirstLine(in);
    Bookmarks result;
    const BookmarkSink sink = [&](const std::string& a, const std::string& t) { result.emplace_back(a, t); };
    if (kind == Kind::Netscape)
        readNetscapeBookmarks(in, sink);
    else
        readMosaicHotlist(in, sink);
    return result;
}

Bookmarks readBytes(Kind kind, const std::string& bytes)
{
    std::istringstream in(bytes);
    return readAll(kind, in);
}

// Meant for text with bare LF line ends: a CR LF already in the text would come out as CR CR LF.
std::string withCrLf(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The text with every line end (LF or CR LF) made eol.
std::string withLineEnds(const std::string& text, const std::string& eol)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF is skipped and the LF after it adds eol, so "a\r\nb" with CR as eol
        // gives "a\rb". A CR with no LF behind it is copied as it stands.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n')
            out += eol;
        else
            out += text[i];
    }
    return out;
}

// 100 characters.
const std::string LongTitle = std::string("A very long bookmark title that goes on and on "
                                          "A very long bookmark title that goes on and on A very");

} // namespace

TEST(HtmlText, DecodesCharacterReferencesAndKeepsRawAmpersands)
{
    // Pairs of raw text and decoded text. What is refused comes back unchanged: a name without its
    // semicolon, a name other than amp, lt, gt, quot and apos (here nbsp), a number that is zero,
    // a surrogate or above 0x10FFFF, and a 65 padded with too many zeros.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a=1&amp;b=2", "a=1&b=2"},
        {"&lt;b&gt; &quot;x&quot; &#39;y&#x27; &apos;", "<b> \"x\" 'y' '"},
        {"&#233;&#xE9;&#X20AC;&#128512;", "\xC3\xA9\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"&#150;", "\xE2\x80\x93"}, // read as Windows-1252, as HTML does
        {"a=1&b=2&copy=3", "a=1&b=2&copy=3"}, // raw "&" starts no reference
        {"&amp Co & &; &#; &#x; &#12a; &nbsp;", "&amp Co & &; &#; &#x; &#12a; &nbsp;"},
        {"&#0; &#xD800; &#x110000; &#0000000000065;", "&#0; &#xD800; &#x110000; &#0000000000065;"},
        {"&&amp;;", "&&;"},
        {"tail &", "tail &"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(decodeCharacterReferences(in), out) << in;
}

TEST(NetscapeReader, ReadsTodaysExportWithEitherLineEnd)
{
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "CR LF" : "LF");
        const std::string eol = crlf ? "\r\n" : "\n";
        const std::string bytes = importFixture("modern.htm");
        // One pair alone depends on the line ends, the text between the META tag and the title, so
        // eol stands in that place and nowhere else in the list.
        const Bookmarks expected = {
            // The META tag's first quoted value and the line end before <TITLE>.
            {"Content-Type", eol},
            // Folder headings count as bookmarks: their first attribute value is the address.
            {"1700000000", "Bookmarks bar"},
            {"https://example.com/search?q=a&lang=en", "Example & Co <Search>"},
            {"javascript:(function(){if(1<2&&3>2)alert('<b>')})()", "Bookmarklet"},
            {"1700000010", "Sub folder"},
            {"https://zh.example.org/wiki/%E4%B8%AD",
             "\xE4\xB8\xAD\xE6\x96\x87\xE6\xA0\x87\xE9\xA2\x98 \xE2\x80\x93 \xC3\x9Cn\xC3\xAF"
             "c\xC3\xB6"
             "d\xC3\xA9"},
            {"https://quote.example/?t=\"x\"'y'", "It's \"quoted\""},
            {"https://long.example/", LongTitle},
            {"https://raw.example/?a=1&b=2&copy=3", "Raw &amp Co"},
        };
        EXPECT_EQ(readBytes(Kind::Netscape, crlf ? withCrLf(bytes) : bytes), expected);
    }
}

TEST(NetscapeReader, ReadsOldExportWithEightBitTitlesAndLineBreaks)
{
    // The titles are expected in UTF-8. A title broken over two lines keeps the CR LF inside it,
    // and the heading Search is yielded with its first attribute value as the address.
    const Bookmarks expected = {
        {"http://home.netscape.com/", "Netscape\r\nHome Page"},
        {"812340000", "Search"},
        {"http://www.yahoo.com/", "Yahoo!"},
        {"http://www.lycos.com/", "Lycos Caf\xC3\xA9"},
    };
    EXPECT_EQ(readBytes(Kind::Netscape, importFixture("old_netscape.htm")), expected);
}

TEST(NetscapeReader, TheEndOfTheFileCutsOffTheLastBookmark)
{
    const std::string head = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<A HREF=\"http://a/\" X=\"1\">A</A>\n";
    const Bookmarks onlyFirst = {{"http://a/", "A"}};
    // Each tail breaks off the second bookmark at another point: in the address, in a later
    // attribute, in the title, or at a 0x1A byte, which ends the file even when a complete
    // bookmark follows it. No half bookmark may be yielded.
    for (const std::string tail : {"<A HREF=\"http://b/", "<A HREF=\"http://b/\" X", "<A HREF=\"http://b/\">B",
                                   "<A HREF=\"http://b/\">B\x1a</A>", "\x1a<A HREF=\"http://b/\">B</A>"}) {
        EXPECT_EQ(readBytes(Kind::Netscape, head + tail), onlyFirst) << tail;
    }
    // The title is complete once the < that ends it has been read, so this bookmark counts
    // although the closing tag never comes.
    EXPECT_EQ(readBytes(Kind::Netscape, head + "<A HREF=\"http://b/\">B<"),
              (Bookmarks{{"http://a/", "A"}, {"http://b/", "B"}}));
    EXPECT_TRUE(readBytes(Kind::Netscape, "netscape").empty());
}

TEST(NetscapeReader, KeepsAtMost255CharactersOfEachText)
{
    const std::string address = "http://x/" + std::string(400, 'a');
    std::string title;
    for (int i = 0; i < 300; ++i)
        title += "\xC3\xBC"; // ü
    // A reference counts as the one character it stands for.
    const std::string encoded = "&amp;" + std::string(254, 'b') + "cut";
    const Bookmarks got =
        readBytes(Kind::Netscape,
                  "netscape\n<A HREF=\"" + address + "\">" + title + "</A>" + "<A HREF=\"" + encoded + "\">T</A>");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, address.substr(0, 255));
    // The limit counts characters, not bytes: ü takes two bytes in UTF-8, so 255 of them are 510
    // bytes.
    EXPECT_EQ(got[0].second, title.substr(0, 510));
    // The decoded & and 254 letters make 255 characters, though they take 259 bytes in the file,
    // so the limit falls just before "cut".
    EXPECT_EQ(got[1].first, "&" + std::string(254, 'b'));
}

TEST(NetscapeReader, HugeTextsCostNoMoreThanTheirFirstCharacters)
{
    // Several megabytes in one attribute and one title, as a big ICON gives.
    std::string bytes = "netscape\n<A HREF=\"http://a/\" ICON=\"data:image/png;base64,";
    // 4 << 20 is 4,194,304 bytes. The ICON value leaves no trace in the result, because the
    // address is the value of the first attribute; the title and the second address come back as
    // their first 255 characters.
    bytes.append(4 << 20, 'Q');
    bytes += "\">";
    bytes.append(4 << 20, 'T');
    bytes += "</A><A HREF=\"";
    bytes.append(4 << 20, 'h');
    bytes += "\">Last</A>";
    const Bookmarks got = readBytes(Kind::Netscape, bytes);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (std::pair<std::string, std::string>{"http://a/", std::string(255, 'T')}));
    EXPECT_EQ(got[1], (std::pair<std::string, std::string>{std::string(255, 'h'), "Last"}));
}

TEST(MosaicReader, ReadsPairsSkipsEmptyTitlesAndStopsAtTheEndMark)
{
    const Bookmarks expected = {
        {"http://www.ncsa.uiuc.edu/SDG/Software/Mosaic/NCSAMosaicHome.html", "NCSA Mosaic Home Page"},
        {"http://info.cern.ch/hypertext/WWW/TheProject.html", "The World Wide Web project"},
    };
    EXPECT_EQ(readBytes(Kind::Mosaic, importFixture("hotlist.hot")), expected);
}

TEST(MosaicReader, FollowsTheAddressAndEndRules)
{
    // An address line without a blank runs on into the next line, and the
    // pairing after it shifts by one line.
    EXPECT_EQ(readBytes(Kind::Mosaic, "mosaic\nDefault\nhttp://a/\nTitle A\nhttp://b/ date\nTitle B\n"),
              (Bookmarks{{"http://a/\nTitle", "http://b/ date"}}));
    // The character just before the end of the file is dropped.
    EXPECT_EQ(readBytes(Kind::Mosaic, "mosaic\nDefault\nhttp://a/ d\nA\nhttp://b/"), (Bookmarks{{"http://a/", "A"}}));
    // The title line may end the file without a line end; CR LF is no part of it.
    EXPECT_EQ(readBytes(Kind::Mosaic, "mosaic\r\nDefault\r\nhttp://a/ d\r\nTitle A"),
              (Bookmarks{{"http://a/", "Title A"}}));
    EXPECT_EQ(readBytes(Kind::Mosaic, "mosaic\r\nDefault\r\nhttp://a/ d\r\n\r\nhttp://b/ d\r\nB\r\n"),
              (Bookmarks{{"http://b/", "B"}}));
    EXPECT_TRUE(readBytes(Kind::Mosaic, "mosaic\nDefault").empty());
    EXPECT_TRUE(readBytes(Kind::Mosaic, "mosaic").empty());
}

// Old Macintosh exports end their lines with CR alone. Whatever the line
// ends, a file gives the same bookmarks; a title that spans lines keeps the
// file's own line end.
TEST(BookmarkReaders, EveryKindOfLineEndGivesTheSameBookmarks)
{
    struct Case {
        const char* fixture;
        Kind kind;
        const char* firstLine;
    };
    const Case cases[] = {
        {"old_netscape.htm", Kind::Netscape, "<!DOCTYPE NETSCAPE-Bookmark-file-1>"},
        {"modern.htm", Kind::Netscape, "<!DOCTYPE NETSCAPE-Bookmark-file-1>"},
        {"hotlist.hot", Kind::Mosaic, "ncsa-xmosaic-hotlist-format-1"},
    };
    for (const Case& c : cases) {
        // Brought to LF first, so that the line ends the fixture has on disk make no difference to
        // the comparison.
        const std::string lf = withLineEnds(importFixture(c.fixture), "\n");
        const Bookmarks fromLf = readBytes(c.kind, lf);
        ASSERT_FALSE(fromLf.empty()) << c.fixture;
        for (const std::string eol : {"\r\n", "\r"}) {
            SCOPED_TRACE(std::string(c.fixture) + (eol == "\r" ? " CR" : " CR LF"));
            const std::string bytes = withLineEnds(lf, eol);
            // This stream serves for the first line alone; readBytes makes another one from the
            // same bytes and reads the first line again itself.
            std::istringstream in(bytes);
            EXPECT_EQ(readBookmarkFirstLine(in), c.firstLine);
            // The result from the LF file with its line ends changed: a title that spans lines
            // must come back with the line end of the bytes just read.
            Bookmarks expected;
            for (const auto& [address, title] : fromLf)
                expected.emplace_back(withLineEnds(address, eol), withLineEnds(title, eol));
            EXPECT_EQ(readBytes(c.kind, bytes), expected);
        }
    }
}

TEST(BookmarkReaders, TheFirstLineEndsAtItsLineEndAndKeeps255Bytes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"netscape\nrest", "netscape"},
        {"netscape\r\nrest", "netscape"},
        {"netscape\rrest", "netscape"},
        {"netscape\r\rrest", "netscape"},
        {"\rnetscape\r", ""},
        {"netscape", "netscape"},
        {"", ""},
    };
    for (const auto& [bytes, line] : cases) {
        std::istringstream in(bytes);
        EXPECT_EQ(readBookmarkFirstLine(in), line) << bytes;
        std::string rest;
        // No case holds a NUL, so this takes all that is left of the stream. At the end of the
        // stream rest stays empty.
        std::getline(in, rest, '\0');
        // Works out where the second line starts. For "netscape\r\nrest" end is 8 and next is 10;
        // for "netscape\r\rrest" next is 9, so the second CR is left in the stream; with no line
        // end at all next is the size and nothing is left.
        const std::size_t end = bytes.find_first_of("\r\n");
        const std::size_t next = end == std::string::npos ? bytes.size()
            : bytes.compare(end, 2, "\r\n") == 0          ? end + 2
                                                          : end + 1;
        EXPECT_EQ(rest, bytes.substr(next)) << "the stream stands at the second line";
    }
    std::istringstream longLine(std::string(300, 'n') + "\rsecond");
    // The line is cut to 255 bytes, but all 300 have to be consumed, or the next read would start
    // among the leftover letters and not at "second".
    EXPECT_EQ(readBookmarkFirstLine(longLine), std::string(255, 'n'));
    std::string rest;
    std::getline(longLine, rest);
    EXPECT_EQ(rest, "second");
}

TEST(MosaicReader, ALineEndAcrossTwoReadBlocksIsOneLineEnd)
{
    // The ignored line 2 ends with the CR as the last byte of the reader's
    // first 64 KiB block and the LF as the first byte of the next.
    const std::string bytes = "mosaic\r\n" + std::string(64 * 1024 - 1, 'd') + "\r\nhttp://a/ date\r\nA\r\n";
    // The first line is consumed before the reader starts, so its first block is 65,535 letters
    // and the CR, 65,536 bytes in all. Were the LF counted as a line end of its own, it would end
    // up at the start of the address.
    EXPECT_EQ(readBytes(Kind::Mosaic, bytes), (Bookmarks{{"http://a/", "A"}}));
}

TEST(BookmarkReaders, ReadErrorsRaiseTheInputOutputError)
{
    for (const Kind kind : {Kind::Netscape, Kind::Mosaic}) {
        // The buffer throws once its bytes are used up. The input functions of std::istream turn
        // such an exception into badbit, so a failed read can look much like the end of the file,
        // and the readers have to tell the two apart.
        FailingStreamBuffer buffer("first line\n<A HREF=\"http://a/\">A</A>\n");
        std::istream in(&buffer);
        EXPECT_THROW(readAll(kind, in), InOutError);
    }
}

TEST(BookmarkReaders, BookmarksCompleteBeforeAReadErrorAreYielded)
{
    struct Case {
        const char* name;
        Kind kind;
        std::string bytes; // then the read error
    };
    // In both files the third bookmark is broken off in its title by the error, so just the first
    // two are expected.
    const Case cases[] = {
        {"netscape", Kind::Netscape,
         "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<A HREF=\"http://a/\">A</A>\n<A HREF=\"http://b/\">B</A>\n"
         "<A HREF=\"http://c/\">C"},
        {"mosaic", Kind::Mosaic,
         "ncsa-xmosaic-hotlist-format-1\nDefault\nhttp://a/ d\nA\nhttp://b/ d\nB\nhttp://c/ d\nC"},
    };
    for (const Case& c : cases) {
        FailingStreamBuffer buffer(c.bytes);
        std::istream in(&buffer);
        std::string firstLine;
        std::getline(in, firstLine);
        Bookmarks read;
        // The sink fills a vector that outlives the call, so the pairs yielded before the
        // exception can still be compared.
        const BookmarkSink sink = [&](const std::string& a, const std::string& t) { read.emplace_back(a, t); };
        if (c.kind == Kind::Netscape)
            EXPECT_THROW(readNetscapeBookmarks(in, sink), InOutError) << c.name;
        else
            EXPECT_THROW(readMosaicHotlist(in, sink), InOutError) << c.name;
        EXPECT_EQ(read, (Bookmarks{{"http://a/", "A"}, {"http://b/", "B"}})) << c.name;
    }

    // The file's end mark comes before the error: the file has ended.
    FailingStreamBuffer ended("netscape\n<A HREF=\"http://a/\">A</A>\x1A<A HREF=");
    std::istream in(&ended);
    // readAll gives its result back only if nothing was thrown, so this also shows that the error
    // behind the 0x1A byte was not raised.
    EXPECT_EQ(readAll(Kind::Netscape, in), (Bookmarks{{"http://a/", "A"}}));
}
