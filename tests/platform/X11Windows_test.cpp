#include "platform/X11Windows.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace wavenest::test {
namespace {

TEST(X11Windows, WithoutAnXServerNothingHappens)
{
    EXPECT_EQ(findWindowByTitle("Anything", ":987"), 0u);
    EXPECT_FALSE(closeWindowByTitle("Anything", ":987"));
    EXPECT_FALSE(minimizeWindowByTitle("Anything", ":987"));
}

// A private X server for one test, with one client window.
class PrivateDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        // The server picks a free display itself and names it on its output.
        server_.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        if (server_.waitForStarted(3000)
            && QTest::qWaitFor([&] { return server_.canReadLine() || server_.state() == QProcess::NotRunning; }, 10000)
            && server_.canReadLine())
            display_ = ":" + server_.readLine().trimmed().toStdString();
        if (display_.empty())
            GTEST_SKIP() << "no private X server could be started";
        connection_ = xcb_connect(display_.c_str(), nullptr);
    }

    void TearDown() override
    {
        if (connection_)
            xcb_disconnect(connection_);
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished(3000);
        }
    }

    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* answer = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = answer->atom;
        std::free(answer);
        return result;
    }

    // A mapped top-level window with the title and the close protocol.
    xcb_window_t createWindow(const std::string& title, bool utf8Name)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        if (utf8Name)
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                                static_cast<std::uint32_t>(title.size()), title.data());
        else
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                static_cast<std::uint32_t>(title.size()), title.data());
        const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32, 1,
                            &deleteWindow);
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
        return window;
    }

    // The WM_DELETE_WINDOW request that reached the window, if any.
    bool receivedDeleteRequest(xcb_window_t window, int waitMs = 3000)
    {
        const xcb_atom_t protocols = atom("WM_PROTOCOLS");
        const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
        return QTest::qWaitFor([&] {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                bool match = false;
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                    match = message->window == window && message->type == protocols
                        && message->data.data32[0] == deleteWindow;
                }
                std::free(event);
                if (match)
                    return true;
            }
            return false;
        }, waitMs);
    }

    QProcess server_;
    std::string display_;
    xcb_connection_t* connection_ = nullptr;
};

TEST_F(PrivateDisplay, FindsAWindowByItsExactTitleOnly)
{
    const xcb_window_t manager = createWindow("Trumpet Winsock", true);
    const xcb_window_t other = createWindow("Trumpet Winsock 2", false);
    EXPECT_EQ(findWindowByTitle("Trumpet Winsock", display_), manager);
    EXPECT_EQ(findWindowByTitle("Trumpet Winsock 2", display_), other) << "WM_NAME serves when there is no _NET_WM_NAME";
    EXPECT_EQ(findWindowByTitle("Trumpet", display_), 0u);
    EXPECT_EQ(findWindowByTitle("trumpet winsock", display_), 0u);
    EXPECT_EQ(findWindowByTitle("", display_), 0u);
}

TEST_F(PrivateDisplay, AsksTheWindowToCloseAsItsFrameWould)
{
    const xcb_window_t manager = createWindow("TCP Manager", true);
    const xcb_window_t other = createWindow("Editor", true);
    EXPECT_TRUE(closeWindowByTitle("TCP Manager", display_));
    EXPECT_TRUE(receivedDeleteRequest(manager));
    EXPECT_FALSE(closeWindowByTitle("Nothing of that name", display_));
    EXPECT_FALSE(receivedDeleteRequest(other, 300));
}

} // namespace
} // namespace wavenest::test
