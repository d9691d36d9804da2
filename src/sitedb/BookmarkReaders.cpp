#include "sitedb/BookmarkReaders.h"

#include "settings/Errors.h"
#include "settings/Utf8Text.h"
#include "sitedb/HtmlText.h"

#include <algorithm>
#include <array>
#include <istream>

namespace wavenest {

namespace {

constexpr int End = -1;
constexpr char TextEndMark = 26;
constexpr const char* ReadError = "Read error in the bookmark file";

// The bytes of the file, read in blocks, ending at the stream's end or at
// the first code 26.
class ByteSource {
public:
    explicit ByteSource(std::istream& file) : file_(file) { }

    // The next byte, or End.
    int Get()
    {
        const int c = Peek();
        if (c != End)
            ++next_;
        return c;
    }

    int Peek()
    {
        if (next_ == size_ && !Fill())
            return End;
        return static_cast<unsigned char>(buffer_[next_]);
    }

    bool AtEnd() { return Peek() == End; }
    void Advance() { Get(); }

private:
    bool Fill()
    {
        if (!error_.empty())
            throw InOutError(error_);
        if (ended_)
            return false;
        size_ = 0;
        next_ = 0;
        // The bytes that came before a read error are still read, so that
        // the bookmarks complete before it are kept; the error is raised
        // when the reading needs more. std::istream::read would drop the
        // bytes of a block that ends in an error, so the block is taken from
        // the stream buffer: a refill (sgetc) copies nothing, and a copy
        // takes no more than the buffer holds.
        std::streambuf* bytes = file_.rdbuf();
        try {
            if (!bytes || file_.bad())
                throw InOutError(ReadError);
            while (size_ < buffer_.size()) {
                if (std::char_traits<char>::eq_int_type(bytes->sgetc(), std::char_traits<char>::eof())) {
                    ended_ = true;
                    break;
                }
                const std::streamsize ready =
                    std::min<std::streamsize>(bytes->in_avail(), static_cast<std::streamsize>(buffer_.size() - size_));
                const std::streamsize got = bytes->sgetn(buffer_.data() + size_, std::max<std::streamsize>(ready, 1));
                if (got <= 0) {
                    ended_ = true;
                    break;
                }
                size_ += static_cast<std::size_t>(got);
            }
        } catch (const InOutError& error) {
            error_ = error.what();
        } catch (...) {
            error_ = ReadError;
        }
        for (std::size_t i = 0; i < size_; ++i) {
            if (buffer_[i] == TextEndMark) {
                size_ = i;
                ended_ = true;
                error_.clear(); // the file has ended before the error
                break;
            }
        }
        if (size_ == 0 && !error_.empty())
            throw InOutError(error_);
        return size_ > 0;
    }

    std::istream& file_;
    std::array<char, 64 * 1024> buffer_{};
    std::size_t size_ = 0;
    std::size_t next_ = 0;
    bool ended_ = false;
    std::string error_; // the read error that the reading meets once the bytes before it are used
};

// A text gathered byte by byte. It keeps enough bytes for 255 characters even
// when each is a long character reference; the rest is dropped.
class GatheredText {
public:
    void Clear()
    {
        bytes_.clear();
        cut_ = false;
    }

    void Add(char c)
    {
        if (bytes_.size() < MaxBytes)
            bytes_ += c;
        else
            cut_ = true;
    }

    bool empty() const { return bytes_.empty(); }

    // The text as UTF-8 with at most 255 characters; decoded first when it
    // is HTML text.
    std::string Text(bool html)
    {
        if (cut_)
            DropCutSequence();
        std::string result = lineToUtf8(bytes_);
        if (html)
            result = decodeCharacterReferences(result);
        return utf8Left(result, BookmarkTextLimit);
    }

private:
    static constexpr std::size_t MaxBytes = 16 * BookmarkTextLimit;

    // A cut through the middle of a UTF-8 character must not make the whole
    // text read as Windows-1252.
    void DropCutSequence()
    {
        std::size_t start = bytes_.size();
        for (int k = 0; k < 3 && start > 0; ++k) {
            const auto c = static_cast<unsigned char>(bytes_[start - 1]);
            if ((c & 0xC0) != 0x80)
                break;
            --start;
        }
        if (start == 0)
            return;
        const auto lead = static_cast<unsigned char>(bytes_[start - 1]);
        const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (need > 1 && bytes_.size() - (start - 1) < need)
            bytes_.resize(start - 1);
    }

    std::string bytes_;
    bool cut_ = false;
};

// Bytes up to the stop byte, which is consumed; false when the end of the
// file came first.
bool gatherUntil(ByteSource& source, char stop, GatheredText* text)
{
    for (;;) {
        const int c = source.Get();
        if (c == End)
            return false;
        if (c == static_cast<unsigned char>(stop))
            return true;
        if (text)
            text->Add(static_cast<char>(c));
    }
}

// One line without its line end, which is consumed: LF, CR LF, or a lone CR
// as old Macintosh files end their lines.
void readLine(ByteSource& source, GatheredText* text)
{
    if (text)
        text->Clear();
    for (;;) {
        const int c = source.Get();
        if (c == End || c == '\n')
            return;
        if (c == '\r') {
            if (source.Peek() == '\n')
                source.Advance();
            return;
        }
        if (text)
            text->Add(static_cast<char>(c));
    }
}

} // namespace

std::string readBookmarkFirstLine(std::istream& file)
{
    using Traits = std::char_traits<char>;
    std::string line;
    for (int c = file.get(); c != Traits::eof() && c != '\n'; c = file.get()) {
        if (c == '\r') {
            if (file.peek() == '\n')
                file.get();
            break;
        }
        if (line.size() < BookmarkTextLimit)
            line += static_cast<char>(c);
    }
    // The end of the file ends the line; the stream may be read on.
    if (!file.bad())
        file.clear();
    return line;
}

void readNetscapeBookmarks(std::istream& file, const BookmarkSink& sink)
{
    ByteSource source(file);
    GatheredText address;
    GatheredText title;
    for (;;) {
        address.Clear();
        title.Clear();
        if (!gatherUntil(source, '"', nullptr) || !gatherUntil(source, '"', &address) ||
            !gatherUntil(source, '>', nullptr) || !gatherUntil(source, '<', &title))
            return;
        if (!title.empty())
            sink(address.Text(true), title.Text(true));
    }
}

void readMosaicHotlist(std::istream& file, const BookmarkSink& sink)
{
    ByteSource source(file);
    readLine(source, nullptr);
    GatheredText address;
    GatheredText title;
    while (!source.AtEnd()) {
        address.Clear();
        for (;;) {
            const int c = source.Get();
            if (c == End || source.AtEnd() || c == ' ')
                break;
            address.Add(static_cast<char>(c));
        }
        readLine(source, nullptr);
        readLine(source, &title);
        if (!title.empty())
            sink(address.Text(false), title.Text(false));
    }
}

} // namespace wavenest
