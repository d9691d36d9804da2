#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <xcb/xcb.h>

#include <csignal>
#include <sys/prctl.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace wavenest::test {

// A private X server (Xvfb, on a display it picks itself) for one test, and
// a client connection that makes top-level windows and watches what they
// are sent. usable() is false when no server could be started.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            return;
        // The server ends with the test program, also when a test crashes:
        // a leftover server would hold the pipes of whoever started the run.
        server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        server_.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        if (!server_.waitForStarted(3000) ||
            !QTest::qWaitFor([&] { return server_.canReadLine() || server_.state() == QProcess::NotRunning; }, 10000) ||
            !server_.canReadLine())
            return;
        name_ = ":" + server_.readLine().trimmed().toStdString();
        connection_ = xcb_connect(name_.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            name_.clear();
    }

    ~PrivateDisplay()
    {
        if (connection_)
            xcb_disconnect(connection_);
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished(3000);
        }
    }

    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool usable() const { return !name_.empty(); }
    // The display name, ":N".
    const std::string& name() const { return name_; }

    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* answer = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = answer ? answer->atom : 0;
        std::free(answer);
        return result;
    }

    // A mapped top-level window with the title (as _NET_WM_NAME, or WM_NAME)
    // and the close protocol; with a process id, the window tells it
    // (_NET_WM_PID).
    xcb_window_t createWindow(const std::string& title, bool utf8Name = true, std::uint32_t processId = 0)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        if (utf8Name)
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"),
                                8, static_cast<std::uint32_t>(title.size()), title.data());
        else
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                static_cast<std::uint32_t>(title.size()), title.data());
        const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32, 1,
                            &deleteWindow);
        if (processId)
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32,
                                1, &processId);
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
        return window;
    }

    // Whether a WM_DELETE_WINDOW request reached the window within the time.
    bool receivedDeleteRequest(xcb_window_t window, int waitMs = 3000)
    {
        return receivedMessage(window, "WM_PROTOCOLS", atom("WM_DELETE_WINDOW"), waitMs);
    }

    // Takes the window manager's part: requests sent to the root window
    // (iconify, activate) reach this connection. Create the test's windows
    // first: their own mapping would be redirected too.
    void actAsWindowManager()
    {
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        std::free(xcb_request_check(
            connection_, xcb_change_window_attributes_checked(connection_, screen->root, XCB_CW_EVENT_MASK, &mask)));
    }

    // Whether a client message of that type (and first value, when not 0)
    // about the window arrived within the time.
    bool receivedMessage(xcb_window_t window, const char* type, std::uint32_t data0, int waitMs = 3000)
    {
        const xcb_atom_t typeAtom = atom(type);
        return QTest::qWaitFor(
            [&] {
                while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                    bool match = false;
                    if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                        auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                        match = message->window == window && message->type == typeAtom &&
                            (data0 == 0 || message->data.data32[0] == data0);
                    }
                    std::free(event);
                    if (match)
                        return true;
                }
                return false;
            },
            waitMs);
    }

private:
    QProcess server_;
    std::string name_;
    xcb_connection_t* connection_ = nullptr;
};

} // namespace wavenest::test
