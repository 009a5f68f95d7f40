// On Linux the program heap is malloc's.
#include <cstdlib>

#include "base/program_heap.h"

void* platformHeapAllocate(std::size_t byteCount) { return std::malloc(byteCount); }

void platformHeapFree(void* block) { std::free(block); }
