#include "base/program_heap.h"

namespace {
std::size_t gFailingSize = 0;
HeapRequestsForTesting gRequests = {0, 0};
}  // namespace

void* allocateFromProgramHeap(std::size_t byteCount) {
  ++gRequests.count;
  gRequests.lastSize = byteCount;
  if (gFailingSize != 0 && byteCount == gFailingSize) {
    gFailingSize = 0;
    return nullptr;
  }
  return platformHeapAllocate(byteCount);
}

void releaseToProgramHeap(void* block) {
  if (block != nullptr) platformHeapFree(block);
}

void failNextAllocationOfSizeForTesting(std::size_t byteCount) { gFailingSize = byteCount; }

HeapRequestsForTesting heapRequestsForTesting() { return gRequests; }
