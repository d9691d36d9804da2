// The writing side of the database's line file.
#include "sitedb/LineWriter.h"

#include <algorithm>
#include <string_view>

namespace wavenest {

namespace {
// As large as the safe writer's blocks, each of which starts its way to the disk.
constexpr std::size_t kBlock = 1 << 20;
} // namespace

void LineWriter::Open(const std::string& fileName)
{
    Abandon();
    writer_.Open(fileName);
}

void LineWriter::spill()
{
    if (next_ && next_ != block_.get())
        writer_.WriteBlock(std::string_view(block_.get(), static_cast<std::size_t>(next_ - block_.get())));
    next_ = end_ = nullptr;
}

char* LineWriter::makeRoom(std::size_t n)
{
    spill();
    if (capacity_ < n || !block_) {
        capacity_ = std::max(n, kBlock);
        block_ = std::make_unique_for_overwrite<char[]>(capacity_);
    }
    next_ = block_.get();
    end_ = next_ + capacity_;
    return next_;
}

void LineWriter::Commit()
{
    spill();
    writer_.Commit();
}

void LineWriter::Abandon() noexcept
{
    next_ = end_ = nullptr;
    writer_.Abandon();
}

} // namespace wavenest
