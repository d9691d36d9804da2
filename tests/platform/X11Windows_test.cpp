#include "platform/X11Windows.h"
#include "support/gui_PrivateDisplay.h"

#include <gtest/gtest.h>

namespace wavenest::test {
namespace {

TEST(X11Windows, WithoutAnXServerNothingHappens)
{
    EXPECT_EQ(findWindowByTitle("Anything", ":987"), 0u);
    EXPECT_FALSE(closeWindowByTitle("Anything", ":987"));
    EXPECT_FALSE(minimizeWindowByTitle("Anything", ":987"));
}

class X11WindowsOnADisplay : public ::testing::Test {
protected:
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
    const xcb_window_t other = display_.createWindow("Trumpet Winsock 2", false);
    EXPECT_EQ(findWindowByTitle("Trumpet Winsock", display_.name()), manager);
    EXPECT_EQ(findWindowByTitle("Trumpet Winsock 2", display_.name()), other)
        << "WM_NAME serves when there is no _NET_WM_NAME";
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
    EXPECT_FALSE(display_.receivedDeleteRequest(other, 300));
}

} // namespace
} // namespace wavenest::test
