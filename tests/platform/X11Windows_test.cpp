#include "platform/Process.h"
#include "platform/X11Windows.h"
#include "support/gui_PrivateDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace wavenest::test {
namespace {

TEST(X11Windows, WithoutAnXServerNothingHappens)
{
    // Having no server to connect to is an ordinary result here: the search gives 0, the value for
    // no window, and the three requests give false instead of throwing.
    EXPECT_EQ(findWindowByTitle("Anything", ":987"), 0u);
    EXPECT_FALSE(closeWindowByTitle("Anything", ":987"));
    EXPECT_FALSE(minimizeWindowByTitle("Anything", ":987"));
    EXPECT_FALSE(showWindowByTitle("Anything", ":987"));
}

class X11WindowsOnADisplay : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the tests can use display_ without
    // checking it again.
    void SetUp() override
    {
        if (!display_.usable())
            GTEST_SKIP() << "no private X server (Xvfb) could be started";
    }
    PrivateDisplay display_;
};

TEST_F(X11WindowsOnADisplay, FindsAWindowByItsExactTitleOnly)
{
    const xcb_window_t manager = display_.createWindow("Trumpet Winsock", true);
    // This title begins with the whole of the first one, so a search that compared beginnings
    // could mix the two windows up.
    const xcb_window_t other = display_.createWindow("Trumpet Winsock 2", false);
    EXPECT_EQ(findWindowByTitle("Trumpet Winsock", display_.name()), manager);
    EXPECT_EQ(findWindowByTitle("Trumpet Winsock 2", display_.name()), other)
        << "WM_NAME serves when there is no _NET_WM_NAME";
    // A part of a title, another case and an empty text are each no match.
    EXPECT_EQ(findWindowByTitle("Trumpet", display_.name()), 0u);
    EXPECT_EQ(findWindowByTitle("trumpet winsock", display_.name()), 0u);
    EXPECT_EQ(findWindowByTitle("", display_.name()), 0u);
}

TEST_F(X11WindowsOnADisplay, AsksTheWindowToCloseAsItsFrameWould)
{
    const xcb_window_t manager = display_.createWindow("TCP Manager");
    const xcb_window_t other = display_.createWindow("Editor");
    EXPECT_TRUE(closeWindowByTitle("TCP Manager", display_.name()));
    EXPECT_TRUE(display_.receivedDeleteRequest(manager));
    EXPECT_FALSE(closeWindowByTitle("Nothing of that name", display_.name()));
    // Asked after both close calls, so a request sent to the wrong window by either of them would
    // show here.
    EXPECT_FALSE(display_.receivedDeleteRequest(other, 300));
}

// Where a window tells its process, only the started program's window (or
// that of a program it started) counts.
TEST_F(X11WindowsOnADisplay, AProcessIdPicksTheStartedProgramsWindow)
{
    const std::uint32_t self = static_cast<std::uint32_t>(getpid());
    const std::uint32_t parent = static_cast<std::uint32_t>(getppid());
    const xcb_window_t foreign = display_.createWindow("Manager", true, parent);
    const xcb_window_t mine = display_.createWindow("Manager", true, self);
    EXPECT_EQ(findWindowByTitle("Manager", display_.name(), {self, {}}), mine);
    EXPECT_EQ(findWindowByTitle("Manager", display_.name(), {parent, {}}), foreign)
        << "this test runs under its parent: its window counts for the parent too, the parent's not for it";
    EXPECT_EQ(findWindowByTitle("Manager", display_.name()), foreign) << "without a program, the first by title";
    EXPECT_EQ(findWindowByTitle("Manager", display_.name(), {999999999, {}}), 0u);
    EXPECT_FALSE(closeWindowByTitle("Manager", display_.name(), {999999999, {}}));
    EXPECT_FALSE(display_.receivedDeleteRequest(foreign, 200));
}

// A window that was there before the start is never the started program's,
// whatever it tells; of the later ones, a window that tells the program's
// process comes before those that tell none, and of those the first to
// appear.
TEST_F(X11WindowsOnADisplay, TheStartedProgramsWindowAppearedAfterTheStart)
{
    const std::uint32_t self = static_cast<std::uint32_t>(getpid());
    const std::uint32_t parent = static_cast<std::uint32_t>(getppid());
    const xcb_window_t untoldBefore = display_.createWindow("Manager", false);
    const xcb_window_t tellingBefore = display_.createWindow("Manager", true, self);
    const StartedProgram program{self, topLevelWindowsNow(display_.name())};
    EXPECT_TRUE(std::binary_search(program.windowsBefore.begin(), program.windowsBefore.end(), untoldBefore));
    EXPECT_EQ(findWindowByTitle("Manager", display_.name(), program), 0u) << "both were there before the start";
    EXPECT_FALSE(closeWindowByTitle("Manager", display_.name(), program));

    display_.createWindow("Manager", true, parent);
    EXPECT_EQ(findWindowByTitle("Manager", display_.name(), program), 0u) << "another process's window";
    const xcb_window_t firstUntold = display_.createWindow("Manager", false);
    display_.createWindow("Manager", true);
    EXPECT_EQ(findWindowByTitle("Manager", display_.name(), program), firstUntold)
        << "of the windows that tell no process, the first to appear";
    const xcb_window_t telling = display_.createWindow("Manager", true, self);
    EXPECT_EQ(findWindowByTitle("Manager", display_.name(), program), telling)
        << "the window that tells the program's process";

    EXPECT_TRUE(closeWindowByTitle("Manager", display_.name(), program));
    EXPECT_TRUE(display_.receivedDeleteRequest(telling));
    for (const xcb_window_t before : {untoldBefore, tellingBefore})
        EXPECT_FALSE(display_.receivedDeleteRequest(before, 200));
}

TEST_F(X11WindowsOnADisplay, MinimisingAndShowingAreAskedOfTheWindowManager)
{
    const xcb_window_t manager = display_.createWindow("TCP Manager");
    // Minimising and showing are requests to a window manager, so the display takes on that part
    // before the first of them is made.
    display_.actAsWindowManager();
    EXPECT_TRUE(minimizeWindowByTitle("TCP Manager", display_.name()));
    EXPECT_TRUE(display_.receivedMessage(manager, "WM_CHANGE_STATE", 3)) << "IconicState";
    EXPECT_TRUE(showWindowByTitle("TCP Manager", display_.name()));
    EXPECT_TRUE(display_.receivedMessage(manager, "_NET_ACTIVE_WINDOW", 0));
    EXPECT_FALSE(showWindowByTitle("", display_.name())) << "an empty title is no window's";
}

} // namespace
} // namespace wavenest::test
