#pragma once
// The writing side of the database's line file: lines written straight into
// a block of memory of the writer's own, which goes to the safe writer
// whole when full, so that a line costs a copy and no bookkeeping of its own.
// Two blocks take turns: one is filled while the other is being written.

#include "sitedb/AtomicFile.h"

#include <cstddef>
#include <memory>
#include <string>

namespace wavenest {

class LineWriter {
public:
    // The safe writer's Open, Commit and Abandon (AtomicFile.h).
    void Open(const std::string& fileName);
    void Commit();
    void Abandon() noexcept;
    // The safe writer's check of the version it replaces, and the version made.
    void ReplaceOnlyVersion(const FileIdentity& known) { writer_.ReplaceOnlyVersion(known); }
    const FileIdentity& CommittedIdentity() const { return writer_.CommittedIdentity(); }

    // Room for n bytes at the end of the file; valid until the next Room,
    // Commit or Abandon. Wrote(end) keeps the bytes written up to end.
    char* Room(std::size_t n) { return static_cast<std::size_t>(end_ - next_) >= n ? next_ : MakeRoom(n); }
    void Wrote(char* end) { next_ = end; }

private:
    char* MakeRoom(std::size_t n);
    void Spill(); // the block's bytes to the safe writer

    struct Block {
        std::unique_ptr<char[]> bytes; // kept from file to file
        std::size_t capacity = 0;
    };

    Block blocks_[2];
    AtomicFileWriter writer_; // after the blocks, so that it ends first

    int filling_ = 0; // the block that next_ points into
    char* next_ = nullptr;
    char* end_ = nullptr;
};

} // namespace wavenest
