// The writing side of the database's line file.
#include "sitedb/LineWriter.h"

#include <algorithm>

namespace wavenest {

namespace {
constexpr std::size_t kBlock = 64 * 1024;
}

void LineWriter::Open(const std::string& fileName)
{
    Abandon();
    writer_.Open(fileName);
}

void LineWriter::settle()
{
    if (next_) {
        std::string& buffer = writer_.Buffer();
        buffer.resize(static_cast<std::size_t>(next_ - buffer.data()));
    }
    next_ = end_ = nullptr;
}

char* LineWriter::makeRoom(std::size_t n)
{
    settle();
    writer_.FlushIfFull();
    std::string& buffer = writer_.Buffer();
    const std::size_t used = buffer.size();
    buffer.resize(used + std::max(n, kBlock));
    next_ = buffer.data() + used;
    end_ = buffer.data() + buffer.size();
    return next_;
}

void LineWriter::Commit()
{
    settle();
    writer_.Commit();
}

void LineWriter::Abandon() noexcept
{
    next_ = end_ = nullptr;
    writer_.Abandon();
}

} // namespace wavenest
