#pragma once

#include <cstdint>
#include <string>

namespace wavenest {

// Top-level windows of the X display, found by their exact title
// (_NET_WM_NAME, else WM_NAME). Without an X server, or with no such
// window, every call does nothing and reports 0 or false.
//
// An empty title matches no window.
//
// displayName: the X display to talk to; empty means $DISPLAY.
// processId: when not 0, a window that tells its process (_NET_WM_PID)
// counts only when that process is this one or was started by it; a window
// that tells no process is taken by its title alone.

// The window id of the first top-level window with exactly that title.
std::uint32_t findWindowByTitle(const std::string& title, const std::string& displayName = {},
                                std::int64_t processId = 0);

// Asks the window of that title to close (WM_DELETE_WINDOW), as the close
// button of its frame does. True when a window was found and asked.
bool closeWindowByTitle(const std::string& title, const std::string& displayName = {}, std::int64_t processId = 0);

// Asks the window manager to iconify the window of that title.
bool minimizeWindowByTitle(const std::string& title, const std::string& displayName = {}, std::int64_t processId = 0);

// Shows the window of that title in its normal state and asks the window
// manager to bring it to the front.
bool showWindowByTitle(const std::string& title, const std::string& displayName = {}, std::int64_t processId = 0);

} // namespace wavenest
