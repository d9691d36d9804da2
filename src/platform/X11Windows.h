#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wavenest {

// Top-level windows of the X display, found by their exact title
// (_NET_WM_NAME, else WM_NAME). Without an X server, or with no such
// window, every call does nothing and reports 0 or false.
//
// An empty title matches no window.
//
// displayName: the X display to talk to; empty means $DISPLAY.

// A program that this one started, for telling its windows from those of
// other programs with the same title. Of the windows of the title, one that
// was there before the start is never the program's; of the others, one
// that tells its process (_NET_WM_PID) is the program's when that process
// is the program or was started by it (a launcher that forks); one that
// tells none (Tk and older Xt programs set none) counts only when no window
// tells the program's process, and then the first to appear.
// With processId 0 any window of the title counts.
struct StartedProgram {
    std::int64_t processId = 0;
    // Every top-level window of the display just before the start
    // (topLevelWindowsNow), sorted.
    std::vector<std::uint32_t> windowsBefore;
};

// The top-level windows of the display at this moment, sorted; taken just
// before a program starts.
std::vector<std::uint32_t> topLevelWindowsNow(const std::string& displayName = {});

// The window id of the window with exactly that title (of the program, when
// given).
std::uint32_t findWindowByTitle(const std::string& title, const std::string& displayName = {},
                                const StartedProgram& program = {});

// Asks the window of that title to close (WM_DELETE_WINDOW), as the close
// button of its frame does. True when a window was found and asked.
bool closeWindowByTitle(const std::string& title, const std::string& displayName = {},
                        const StartedProgram& program = {});

// Asks the window manager to iconify the window of that title.
bool minimizeWindowByTitle(const std::string& title, const std::string& displayName = {},
                           const StartedProgram& program = {});

// Shows the window of that title in its normal state and asks the window
// manager to bring it to the front.
bool showWindowByTitle(const std::string& title, const std::string& displayName = {},
                       const StartedProgram& program = {});

} // namespace wavenest
