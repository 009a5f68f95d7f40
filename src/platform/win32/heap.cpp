// On Windows the program heap is the process heap.
#include <windows.h>

#include "base/program_heap.h"

void* platformHeapAllocate(std::size_t byteCount) {
  return HeapAlloc(GetProcessHeap(), 0, byteCount);
}

void platformHeapFree(void* block) { HeapFree(GetProcessHeap(), 0, block); }
