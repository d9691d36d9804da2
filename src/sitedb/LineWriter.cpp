// The writing side of the database's line file.
#include "sitedb/LineWriter.h"

#include <algorithm>
#include <string_view>

namespace wavenest {

namespace {
// As large as the safe writer's blocks, each of which starts its way to the disk.
constexpr std::size_t BlockBytes = 1 << 20;
} // namespace

void LineWriter::Open(const std::string& fileName)
{
    Abandon();
    writer_.Open(fileName);
}

void LineWriter::Spill()
{
    char* const start = blocks_[filling_].bytes.get();
    if (next_ && next_ != start) {
        writer_.WriteBlock(std::string_view(start, static_cast<std::size_t>(next_ - start)));
        filling_ ^= 1; // the safe writer has the other one until its next WriteBlock
    }
    next_ = end_ = nullptr;
}

char* LineWriter::MakeRoom(std::size_t n)
{
    Spill();
    Block& block = blocks_[filling_];
    if (block.capacity < n || !block.bytes) {
        block.capacity = std::max(n, BlockBytes);
        block.bytes = std::make_unique_for_overwrite<char[]>(block.capacity);
    }
    next_ = block.bytes.get();
    end_ = next_ + block.capacity;
    return next_;
}

void LineWriter::Commit()
{
    Spill();
    writer_.Commit();
}

void LineWriter::Abandon() noexcept
{
    next_ = end_ = nullptr;
    writer_.Abandon();
}

} // namespace wavenest
