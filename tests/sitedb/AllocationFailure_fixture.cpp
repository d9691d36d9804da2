// The test program's operator new and delete: malloc and free, counted, with
// one allocation made to fail on request.
#include "AllocationFailure.h"

#include <cstdlib>
#include <new>

namespace {
std::uint64_t allocations = 0;
std::uint64_t failAt = 0; // the allocation count that fails; 0: none
bool hasFailed = false;

void* allocate(std::size_t size)
{
    ++allocations;
    if (failAt != 0 && allocations == failAt) {
        failAt = 0;
        hasFailed = true;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace wavenest::test {

std::uint64_t AllocationCount() { return allocations; }

FailingAllocation::FailingAllocation(std::uint64_t n)
{
    hasFailed = false;
    failAt = allocations + n;
}

FailingAllocation::~FailingAllocation() { failAt = 0; }

bool FailingAllocation::failed() const { return hasFailed; }

} // namespace wavenest::test
