#pragma once

namespace gf
{

// Gives the calling thread a lower priority than the process's other threads (a nice of 10
// above theirs), so it runs in the time they leave. Nothing happens when the system refuses.
void lowerThisThreadsPriority();

} // namespace gf
