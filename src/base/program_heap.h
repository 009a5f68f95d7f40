// The program heap: the process heap on Windows, malloc elsewhere. Texts and
// the program's small records come from it and go back to it.
#pragma once

#include <cstddef>

// Null when the heap cannot supply the block; callers that must not fail go
// through allocateText.
void* allocateFromProgramHeap(std::size_t byteCount);
void releaseToProgramHeap(void* block);

// Implemented by each platform.
void* platformHeapAllocate(std::size_t byteCount);
void platformHeapFree(void* block);

// Test seam: the next allocation of exactly byteCount bytes fails (0 turns it
// off). Only tests call it.
void failNextAllocationOfSizeForTesting(std::size_t byteCount);

// Test seam: how many blocks have been asked for, and the size of the last.
struct HeapRequestsForTesting {
  std::size_t count;
  std::size_t lastSize;
};
HeapRequestsForTesting heapRequestsForTesting();
