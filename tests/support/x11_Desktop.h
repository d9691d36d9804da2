#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace wavenest::test {

// What a person sees of the desktop on the X server of $DISPLAY, asked of
// the server and its window manager directly: the managed top-level windows
// with their exact titles, and the requests a pager sends (close, activate).
// usable() is false when there is no X server.
class X11Desktop {
public:
    struct Window {
        std::uint32_t id = 0;
        std::string title; // _NET_WM_NAME, else WM_NAME
        std::uint32_t pid = 0; // _NET_WM_PID, 0 when not set
        bool splash = false; // of the splash-screen window type
    };

    X11Desktop();
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    bool usable() const { return connection_ != nullptr; }

    // The windows that the window manager manages (its client list).
    std::vector<Window> managedWindows();
    // The titles of the managed windows of a process, splash windows left out.
    std::vector<std::string> titlesOf(std::uint32_t pid);
    // The process's managed window of exactly that title, waited for.
    std::optional<Window> waitForWindow(std::uint32_t pid, const std::string& title, int timeoutMs = 10000);
    // Whether the window is no longer managed within the time.
    bool waitUntilGone(std::uint32_t window, int timeoutMs = 10000);

    // The names of the window manager's _NET_WM_ALLOWED_ACTIONS of a window.
    std::vector<std::string> allowedActions(std::uint32_t window);

    // Asks the window manager to close the window, as its close button does.
    void closeByWindowManager(std::uint32_t window);

    // Where a window's client area is on the screen.
    struct Area {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    // The client area of a window that is mapped and shown; nothing while it
    // is not.
    std::optional<Area> clientArea(std::uint32_t window);
    // The widths of the frame the window manager puts around the window
    // (left, right, top, bottom); nothing before it has framed it.
    std::optional<std::array<int, 4>> frameExtents(std::uint32_t window);

    // Leaves the clipboard and the primary selection without an owner.
    void dropClipboardOwners();

private:
    std::uint32_t atom(const char* name);
    std::string atomName(std::uint32_t atom);
    std::string textProperty(std::uint32_t window, std::uint32_t property);
    std::vector<std::uint32_t> cardinals(std::uint32_t window, std::uint32_t property, std::uint32_t type);
    void sendToRoot(std::uint32_t window, std::uint32_t type, const std::uint32_t (&data)[5]);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
};

// Runs xdotool with the arguments (as a person types and clicks, through the
// X test extension); true when it ended well within the time.
bool xdotool(const std::vector<std::string>& arguments, int timeoutMs = 10000);

} // namespace wavenest::test
