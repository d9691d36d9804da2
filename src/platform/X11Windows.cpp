/*
 * Finds a top-level X window by its exact title over a short-lived xcb connection, then asks the
 * window or the window manager to act on it. Each public call opens its own Display and closes it
 * on return, so nothing is kept between calls. The calls that take a title let find choose among
 * the windows that topLevelWindows gathers. To tell a new program's windows apart, a caller takes
 * topLevelWindowsNow before the start and passes the result back in StartedProgram.
 */
#include "platform/X11Windows.h"

#include "platform/Process.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace wavenest {

namespace {

// xcb allocates replies with malloc, so they must go back through free, not delete.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* value)
{
    return Reply<T>(value, &std::free);
}

// Owns one connection. After a failed connection or an absent screen root_ stays 0, and callers
// test Usable before they send requests.
class Display {
public:
    explicit Display(const std::string& name)
    {
        int screenNumber = 0;
        connection_ = xcb_connect(name.empty() ? nullptr : name.c_str(), &screenNumber);
        if (xcb_connection_has_error(connection_))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        // xcb_connect takes the screen number from the display name: ":0.1" gives 1, so the loop
        // steps once and stops at the second screen's root.
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (screens.rem)
            root_ = screens.data->root;
    }
    // xcb_connect returns an object even on failure, and that object must be disconnected too, so
    // this needs no check.
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool Usable() const { return root_ != 0; }
    xcb_connection_t* Connection() const { return connection_; }
    xcb_window_t Root() const { return root_; }

    xcb_atom_t Atom(const char* name) const
    {
        // The 0 after the connection is only_if_exists: the server creates an unknown name, so
        // XCB_ATOM_NONE comes back only when the request itself fails.
        auto answer = reply(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        return answer ? answer->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    // The property's bytes; empty when absent.
    std::string Property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const
    {
        // The length counts 4-byte units, so 1 << 16 reads at most 262144 bytes. When the property
        // has another type than the one asked for, the server sends no value and the result is an
        // empty string.
        auto answer = reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, name, type, 0, 1 << 16), nullptr));
        if (!answer || answer->type == XCB_ATOM_NONE)
            return {};
        const int length = xcb_get_property_value_length(answer.get());
        return std::string(static_cast<const char*>(xcb_get_property_value(answer.get())),
                           static_cast<std::size_t>(length));
    }

    bool HasProperty(xcb_window_t window, xcb_atom_t name) const
    {
        // A length of 0 fetches the type without any data, which is enough to tell whether the
        // property exists.
        auto answer = reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, name, XCB_ATOM_ANY, 0, 0), nullptr));
        return answer && answer->type != XCB_ATOM_NONE;
    }

    std::vector<xcb_window_t> Children(xcb_window_t window) const
    {
        auto answer = reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
        if (!answer)
            return {};
        const xcb_window_t* first = xcb_query_tree_children(answer.get());
        return {first, first + xcb_query_tree_children_length(answer.get())};
    }

    std::string Title(xcb_window_t window) const
    {
        const xcb_atom_t netName = Atom("_NET_WM_NAME");
        // Once _NET_WM_NAME exists it decides the title, even if its value reads as empty; WM_NAME
        // is the fallback only when it is absent.
        if (netName != XCB_ATOM_NONE && HasProperty(window, netName))
            return Property(window, netName, Atom("UTF8_STRING"));
        return Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY);
    }

    // The process the window tells (_NET_WM_PID), 0 when it tells none.
    std::int64_t ProcessOf(xcb_window_t window) const
    {
        const xcb_atom_t pid = Atom("_NET_WM_PID");
        if (pid == XCB_ATOM_NONE)
            return 0;
        const std::string value = Property(window, pid, XCB_ATOM_CARDINAL);
        std::uint32_t id = 0;
        if (value.size() < sizeof id)
            return 0;
        // The value arrives as raw bytes in a string, so it is copied out rather than read through
        // a cast pointer.
        std::memcpy(&id, value.data(), sizeof id);
        return id;
    }

    // The event is delivered to target but names about as its window. The two differ for requests
    // to the window manager, which go to the root and concern a client.
    void SendToWindow(xcb_window_t target, xcb_window_t about, xcb_atom_t type, std::uint32_t data0,
                      std::uint32_t eventMask)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = about;
        message.type = type;
        message.data.data32[0] = data0;
        message.data.data32[1] = XCB_CURRENT_TIME;
        // Waiting for the server's answer makes sure the request is handled
        // before the connection closes.
        std::free(xcb_request_check(
            connection_,
            xcb_send_event_checked(connection_, 0, target, eventMask, reinterpret_cast<const char*>(&message))));
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

// Client windows: the window manager's list when it keeps one, else the
// root's children and, under a reparenting manager, their children that
// carry WM_STATE.
std::vector<xcb_window_t> topLevelWindows(const Display& display)
{
    std::vector<xcb_window_t> windows;
    const xcb_atom_t clientList = display.Atom("_NET_CLIENT_LIST");
    if (clientList != XCB_ATOM_NONE) {
        const std::string ids = display.Property(display.Root(), clientList, XCB_ATOM_WINDOW);
        // A trailing partial id is dropped: 12 bytes give three ids, 10 bytes give two.
        for (std::size_t at = 0; at + sizeof(xcb_window_t) <= ids.size(); at += sizeof(xcb_window_t)) {
            xcb_window_t id;
            std::memcpy(&id, ids.data() + at, sizeof id);
            windows.push_back(id);
        }
    }
    const xcb_atom_t wmState = display.Atom("WM_STATE");
    // The tree is walked even after a client list was read, so a window can appear twice. The
    // list's entries come first, which keeps their order decisive for find.
    for (xcb_window_t child : display.Children(display.Root())) {
        windows.push_back(child);
        for (xcb_window_t grandchild : display.Children(child))
            if (wmState != XCB_ATOM_NONE && display.HasProperty(grandchild, wmState))
                windows.push_back(grandchild);
    }
    return windows;
}

// Returns 0 when nothing matches. A window that names the program's process wins over one that
// names none, whatever their order: with an untold window first and the program's own second, the
// second is returned.
xcb_window_t find(const Display& display, const std::string& title, const StartedProgram& program)
{
    if (!display.Usable() || title.empty())
        return 0;
    // Oldest first where the window manager keeps its list: of the windows
    // that tell no process, the first to appear after the start is the
    // program's sooner than one that came later.
    xcb_window_t untold = 0;
    for (xcb_window_t window : topLevelWindows(display)) {
        if (display.Title(window) != title)
            continue;
        // Without a process there is nothing to compare, so the first title match is taken and
        // windowsBefore is not consulted.
        if (program.processId == 0)
            return window;
        // The binary search relies on windowsBefore being sorted ascending, as topLevelWindowsNow
        // returns it.
        if (std::binary_search(program.windowsBefore.begin(), program.windowsBefore.end(), window))
            continue;
        const std::int64_t owner = display.ProcessOf(window);
        if (owner == 0) {
            // Only the first such window is remembered, and the loop goes on because a later one
            // may still name the process.
            if (!untold)
                untold = window;
        } else if (isProcessOrDescendant(owner, program.processId)) {
            return window;
        }
    }
    return untold;
}

} // namespace

std::vector<std::uint32_t> topLevelWindowsNow(const std::string& displayName)
{
    const Display display(displayName);
    if (!display.Usable())
        return {};
    std::vector<std::uint32_t> windows = topLevelWindows(display);
    // std::unique removes only neighbouring duplicates, so the sort must come first.
    std::sort(windows.begin(), windows.end());
    windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
    return windows;
}

std::uint32_t findWindowByTitle(const std::string& title, const std::string& displayName,
                                const StartedProgram& program)
{
    const Display display(displayName);
    return find(display, title, program);
}

bool closeWindowByTitle(const std::string& title, const std::string& displayName, const StartedProgram& program)
{
    Display display(displayName);
    const xcb_window_t window = find(display, title, program);
    if (!window)
        return false;
    // With an empty event mask the server delivers the event to the client that created the
    // window. True therefore means that the window was asked, not that it has closed.
    display.SendToWindow(window, window, display.Atom("WM_PROTOCOLS"), display.Atom("WM_DELETE_WINDOW"),
                         XCB_EVENT_MASK_NO_EVENT);
    return true;
}

bool minimizeWindowByTitle(const std::string& title, const std::string& displayName, const StartedProgram& program)
{
    Display display(displayName);
    const xcb_window_t window = find(display, title, program);
    if (!window)
        return false;
    constexpr std::uint32_t IconicState = 3;
    // The window manager is the client that selects substructure redirection on the root, so a
    // request sent there with these masks reaches it.
    display.SendToWindow(display.Root(), window, display.Atom("WM_CHANGE_STATE"), IconicState,
                         XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    return true;
}

bool showWindowByTitle(const std::string& title, const std::string& displayName, const StartedProgram& program)
{
    Display display(displayName);
    const xcb_window_t window = find(display, title, program);
    if (!window)
        return false;
    // Mapping an iconified window restores it; the active-window request
    // asks the window manager to raise and focus it.
    xcb_map_window(display.Connection(), window);
    // The map request above is only queued. The checked send below flushes it and waits, and the
    // server handles one connection's requests in order, so both are processed before the
    // connection closes.
    constexpr std::uint32_t FromApplication = 1;
    display.SendToWindow(display.Root(), window, display.Atom("_NET_ACTIVE_WINDOW"), FromApplication,
                         XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    return true;
}

} // namespace wavenest
