/*
 * Talks to the X server over one xcb connection, opened in the constructor and closed in the
 * destructor, to see windows as the window manager reports them. The window queries read
 * properties that the window manager and the programs keep on the root and on each window, through
 * atom(), textProperty() and cardinals(). Waiting is done by repeating such a query, not by
 * listening for events. Requests to the window manager go out as client messages to the root,
 * while xdotool() runs in a child process and uses no part of the connection.
 */
#include "support/x11_Desktop.h"

#include "support/ChildProcess.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace wavenest::test {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* answer)
{
    // xcb allocates replies with malloc, so they are released with free; a null answer is held as
    // null and the deleter is not run.
    return Reply<T>(answer, &std::free);
}

// Polls the condition every 20 ms until it holds or the time is up.
template <typename Condition>
bool waitFor(Condition condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Checked before the deadline, so a time of 0 still gets one look, and a condition that
        // comes true during the last sleep still counts.
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

X11Desktop::X11Desktop()
{
    if (!std::getenv("DISPLAY"))
        return;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        // xcb_connect returns an object even when it fails, and that object must be released too.
        // Only a working connection reaches connection_, which the null checks below rely on.
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

X11Desktop::~X11Desktop()
{
    if (connection_)
        xcb_disconnect(connection_);
}

std::uint32_t X11Desktop::atom(const char* name)
{
    // The 0 lets the server create a name it does not know yet, so a result of 0 means that no
    // reply came.
    auto answer = reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return answer ? answer->atom : 0;
}

std::string X11Desktop::atomName(std::uint32_t value)
{
    auto answer = reply(xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, value), nullptr));
    if (!answer)
        return {};
    // The name in the reply has no terminating null, so its length has to be given.
    return std::string(xcb_get_atom_name_name(answer.get()),
                       static_cast<std::size_t>(xcb_get_atom_name_name_length(answer.get())));
}

std::string X11Desktop::textProperty(std::uint32_t window, std::uint32_t property)
{
    // The length counts 32-bit units: at most 16384 bytes are read, and a longer text is cut
    // there.
    auto answer = reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
    // A property that is not set has format 0, so it ends here as well as one that does not hold
    // bytes.
    if (!answer || answer->format != 8)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(answer.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(answer.get())));
}

std::vector<std::uint32_t> X11Desktop::cardinals(std::uint32_t window, std::uint32_t property, std::uint32_t type)
{
    auto answer = reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, type, 0, 4096), nullptr));
    if (!answer || answer->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(answer.get()));
    // The length is in bytes: three window ids come as 12 bytes, and 12 / 4 gives 3 values.
    return {values, values + xcb_get_property_value_length(answer.get()) / 4};
}

std::vector<X11Desktop::Window> X11Desktop::managedWindows()
{
    std::vector<Window> windows;
    if (!connection_)
        return windows;
    const std::uint32_t splashType = atom("_NET_WM_WINDOW_TYPE_SPLASH");
    // A window may vanish while the list is walked. Its queries then get no reply, and it stays in
    // the result with an empty title and pid 0.
    for (std::uint32_t id : cardinals(root_, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
        Window window;
        window.id = id;
        window.title = textProperty(id, atom("_NET_WM_NAME"));
        if (window.title.empty())
            window.title = textProperty(id, XCB_ATOM_WM_NAME);
        const auto pid = cardinals(id, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
        window.pid = pid.empty() ? 0 : pid.front();
        const auto types = cardinals(id, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
        window.splash = std::find(types.begin(), types.end(), splashType) != types.end();
        windows.push_back(window);
    }
    return windows;
}

std::vector<std::string> X11Desktop::titlesOf(std::uint32_t pid)
{
    std::vector<std::string> titles;
    for (const Window& window : managedWindows())
        if (window.pid == pid && !window.splash)
            titles.push_back(window.title);
    // Sorted so that the result does not depend on the order in the window manager's list; equal
    // titles all stay.
    std::sort(titles.begin(), titles.end());
    return titles;
}

std::optional<X11Desktop::Window> X11Desktop::waitForWindow(std::uint32_t pid, const std::string& title, int timeoutMs)
{
    std::optional<Window> found;
    waitFor(
        [&] {
            // The search does not stop at a match: of several, the last in the list is returned.
            for (const Window& window : managedWindows())
                if (window.pid == pid && !window.splash && window.title == title)
                    found = window;
            return found.has_value();
        },
        timeoutMs);
    return found;
}

bool X11Desktop::waitUntilGone(std::uint32_t window, int timeoutMs)
{
    // Gone means absent from the window manager's list, so an id that was never listed counts as
    // gone at the first look.
    return waitFor(
        [&] {
            const auto windows = managedWindows();
            return std::none_of(windows.begin(), windows.end(), [&](const Window& w) { return w.id == window; });
        },
        timeoutMs);
}

std::vector<std::string> X11Desktop::allowedActions(std::uint32_t window)
{
    std::vector<std::string> names;
    for (std::uint32_t action : cardinals(window, atom("_NET_WM_ALLOWED_ACTIONS"), XCB_ATOM_ATOM))
        names.push_back(atomName(action));
    return names;
}

void X11Desktop::sendToRoot(std::uint32_t window, std::uint32_t type, const std::uint32_t (&data)[5])
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(std::begin(data), std::end(data), message.data.data32);
    // Window managers select these two event masks on the root, which is how the message reaches
    // them. No reply is awaited, so the flush is what sends it.
    xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

void X11Desktop::closeByWindowManager(std::uint32_t window)
{
    // A pager's request (source 2), as the window manager's own close button.
    sendToRoot(window, atom("_NET_CLOSE_WINDOW"), {XCB_CURRENT_TIME, 2, 0, 0, 0});
}

std::optional<X11Desktop::Area> X11Desktop::clientArea(std::uint32_t window)
{
    if (!connection_)
        return std::nullopt;
    auto attributes =
        reply(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // Viewable also requires every ancestor to be mapped, so a window inside an unmapped frame
    // counts as not shown.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    auto geometry = reply(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // The geometry's own x and y are relative to the parent, which may be the frame. A client at
    // (4, 24) in a frame at (100, 50) translates to (104, 74).
    auto onRoot = reply(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (!geometry || !onRoot)
        return std::nullopt;
    return Area{onRoot->dst_x, onRoot->dst_y, geometry->width, geometry->height};
}

std::optional<std::array<int, 4>> X11Desktop::frameExtents(std::uint32_t window)
{
    if (!connection_)
        return std::nullopt;
    const auto widths = cardinals(window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    // The order is left, right, top, bottom; dragByTitleBar() takes index 2 as the title bar's
    // height. An unset property gives no values and ends here.
    if (widths.size() != 4)
        return std::nullopt;
    return std::array<int, 4>{static_cast<int>(widths[0]), static_cast<int>(widths[1]), static_cast<int>(widths[2]),
                              static_cast<int>(widths[3])};
}

void X11Desktop::dropClipboardOwners()
{
    for (std::uint32_t selection : {atom("CLIPBOARD"), std::uint32_t(XCB_ATOM_PRIMARY)})
        xcb_set_selection_owner(connection_, XCB_NONE, selection, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

bool xdotool(const std::vector<std::string>& arguments, int timeoutMs)
{
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildProcess tool([&] { runProgram(command); });
    const std::optional<int> status = tool.waitFor(timeoutMs);
    // False for a timeout, a non-zero exit code and an end by a signal (128 + its number) alike; a
    // tool still running is killed when the ChildProcess goes away.
    return status && *status == 0;
}

} // namespace wavenest::test
