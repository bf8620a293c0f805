// How the program's allocator gives memory back. Screen-sized buffers live
// only while the overlay is up, and between captures the program should
// hold little more than it did at start.
#pragma once

namespace vorneka::linuxshell {

// glibc raises its mmap threshold to the size of each large block freed,
// after which the next ones come from the heap and stay resident when
// freed; a fixed threshold keeps every large block mapped, so freeing one
// returns it to the system. Called first thing in main.
void ReturnLargeBlocksWhenFreed();

}  // namespace vorneka::linuxshell
