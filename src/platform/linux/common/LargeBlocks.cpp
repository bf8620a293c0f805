// See LargeBlocks.h.
#include "platform/linux/common/LargeBlocks.h"

#include <malloc.h>

namespace vorneka::linuxshell {

// Large blocks, from 256 KiB up, then always come from mmap.
void ReturnLargeBlocksWhenFreed() { mallopt(M_MMAP_THRESHOLD, 256 * 1024); }

}  // namespace vorneka::linuxshell
