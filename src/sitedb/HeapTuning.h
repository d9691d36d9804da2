#pragma once
// The C library's allocator set for the site records.

namespace wavenest {

// A database is tens of thousands of small records, freed all together when
// another file is opened or the database is emptied. glibc keeps small
// freed blocks apart for quick reuse and merges them only when a larger
// allocation asks for room; after a database is freed, merging its hundreds
// of thousands of blocks then falls on whatever allocates next (the next
// load: a third of its time). Merged as they are freed, they cost less in
// all and nothing is left over. The program calls this once at its start;
// it changes no result, only where the time goes.
void tuneHeapForSiteRecords();

} // namespace wavenest
