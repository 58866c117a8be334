#pragma once
// Start-up figures of a process: the time from process start to now and the resident memory,
// printed as one line ("startup: first frame 412.3 ms, resident 84.2 MiB"). The game prints it
// after its first presented frame under --profile-startup; the bench baseline prints the same.
//
// Process start is the kernel's start time of this process (/proc/self/stat, field 22), so the
// figure includes exec, dynamic linking and static initialisers. The kernel keeps it in clock
// ticks (10 ms on a USER_HZ of 100): the figure is that much coarser.

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Renderer;
}

namespace app {

// Milliseconds since the kernel started this process; nullopt when /proc cannot be read.
std::optional<double> MillisecondsSinceProcessStart();
// VmRSS from /proc/self/status in MiB; nullopt when it cannot be read.
std::optional<double> ResidentMiB();
// "startup: first frame X ms, resident Y MiB" (a figure that could not be read shows as "?").
std::string StartupLine(std::optional<double> ms, std::optional<double> mib);

// Prints the start-up line to stdout after the renderer's first present and then calls `stop`
// once. False (logged) when the renderer has no window or renderer to present with. The renderer
// must outlive the run; its present listener is replaced, not chained.
bool ProfileStartup(engine::Renderer& renderer, std::function<void()> stop);

}  // namespace app
