// A stand-in for a program that tests start: it opens one top-level window
// with the title (in WM_NAME, as Tk and Xt programs set it), writes the
// window's id to the file once the window is there, and ends when the
// window is asked to close.
//
//   wavenest_titled_window TITLE ID-FILE [--tell-pid]
//
// --tell-pid: the window tells its process (_NET_WM_PID), as most current
// toolkits do; without it the window tells none.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* answer = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = answer ? answer->atom : 0;
    std::free(answer);
    return result;
}

// Written beside and renamed, so that a reader never sees half an id.
bool writeId(const std::string& file, xcb_window_t window)
{
    const std::string part = file + ".part";
    std::FILE* out = std::fopen(part.c_str(), "w");
    if (!out)
        return false;
    const bool written = std::fprintf(out, "%u\n", window) > 0;
    return std::fclose(out) == 0 && written && std::rename(part.c_str(), file.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string title = argv[1];
    const bool tellPid = argc > 3 && std::strcmp(argv[3], "--tell-pid") == 0;

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 160, 60, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom(connection, "WM_DELETE_WINDOW");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1, &deleteWindow);
    if (tellPid) {
        const auto pid = static_cast<std::uint32_t>(getpid());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, "_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
    }
    xcb_map_window(connection, window);
    // The window exists on the server once a request after it is answered.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!writeId(argv[2], window))
        return 1;

    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        bool closing = false;
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            closing = message->type == protocols && message->data.data32[0] == deleteWindow;
        }
        std::free(event);
        if (closing)
            break;
    }
    xcb_disconnect(connection);
    return 0;
}
