#pragma once

namespace orvendal {

// Hands the memory the allocator keeps free back to the system, where its allocator can (glibc);
// elsewhere nothing. For the end of a phase whose memory the next one would otherwise add to.
void devolverMemoriaLibre();

}  // namespace orvendal
