#pragma once
// Running out of memory on purpose: this test program's operator new counts
// the allocations and can be told to fail one of them with std::bad_alloc.

#include <cstdint>

namespace wavenest::test {

// Allocations made so far.
std::uint64_t AllocationCount();

// While alive, the n-th allocation from now (1: the next) fails, once.
class FailingAllocation {
public:
    explicit FailingAllocation(std::uint64_t n);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    bool failed() const; // the failure has happened
};

} // namespace wavenest::test
