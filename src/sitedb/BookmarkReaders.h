#pragma once

#include "sitedb/SiteTypes.h"

#include <functional>
#include <istream>
#include <string>

namespace wavenest {

// The readers of the two browser files that the import takes sites from.
// Both read the file as 8-bit characters; its end is the last byte or, before
// it, a character of code 26. An address or title keeps at most 255
// characters (UTF-8; a text that is not valid UTF-8 is read as
// Windows-1252); further characters are read and dropped, so a huge file or
// a huge attribute costs no more memory than one buffer. A read error of the
// stream raises InOutError once the bookmarks complete before it have been
// yielded. The bookmark file is best opened through InputFileBuffer
// (settings/InputFile.h), which never waits on a pipe or device.

// Gets each bookmark as it is read; the texts are UTF-8.
using BookmarkSink = std::function<void(const std::string& address, const std::string& title)>;

inline constexpr auto BookmarkTextLimit = static_cast<std::size_t>(FieldLengthLimits::TextLine);

// The first line of either file, which names the browser: it ends at the
// first LF, CR LF or lone CR (old Macintosh files end their lines with CR
// alone), and its first 255 bytes are kept. The stream then stands at the
// second line; a read error leaves it bad.
std::string readBookmarkFirstLine(std::istream& file);

// A Netscape bookmark file after its first line. The rest is one stream of
// characters (line ends included): each double-quoted text is an address,
// and the text after the next '>' up to the next '<' its title. A bookmark
// with an empty title is skipped; one cut off by the end of the file is not
// yielded. Character references in both texts are decoded.
void readNetscapeBookmarks(std::istream& file, const BookmarkSink& sink);

// A Mosaic hotlist after its first line: line 2 is ignored, then pairs of an
// address line (the address is the text before its first blank) and a title
// line follow. A line ends at LF, CR LF or a lone CR. A pair with an empty
// title is skipped.
void readMosaicHotlist(std::istream& file, const BookmarkSink& sink);

} // namespace wavenest
