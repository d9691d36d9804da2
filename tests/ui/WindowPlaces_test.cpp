// Where the windows that remember their placement stand on a real desktop:
// a place the user gave a window stays its place across hiding, On Top and
// the next start.
#include "modem/FakeUart.h"
#include "modem/ModemSpy.h"
#include "settings/IniData.h"
#include "sitedb/Database.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/gui_WindowFrame.h"
#include "support/x11_Desktop.h"
#include "ui/CatSumm.h"
#include "ui/CorvSSum.h"
#include "ui/CorvUI.h"
#include "ui/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace wavenest::test {
namespace {

class WindowPlaces;

struct PlacedWindow {
    const char* name;
    // Builds the window as the program's start does, On Top or not, and
    // shows it.
    std::unique_ptr<QWidget> (*start)(WindowPlaces& test, bool onTop);
    // Turns On Top over as its user does; null for a window without it.
    void (*toggleOnTop)(QWidget& window) = nullptr;
    // Whether its user hides it and shows it again.
    bool hides = true;
    // What the program's end does before it frees the window.
    void (*end)(QWidget& window) = nullptr;
};

class WindowPlaces : public ::testing::TestWithParam<PlacedWindow> {
public:
    Database database;
    std::unique_ptr<TIniData> settings;
    // The program's main window, as the other windows' owner: the window
    // manager places an owned window over it.
    QWidget owner;

protected:
    void SetUp() override
    {
        if (!windowManagerOwnsGeometry())
            GTEST_SKIP() << "where a window stands is the window manager's; offscreen there is none";
        ASSERT_TRUE(desktop_.usable());
        InitSettingsFileName();
        copyShippedPictures(folder_.path());
        owner.setWindowTitle("Owner");
        owner.resize(400, 300);
        owner.show();
        ASSERT_TRUE(shownPlace(desktop_, owner));
    }

    void TearDown() override { end(); }

    void start(bool onTop)
    {
        window_ = GetParam().start(*this, onTop);
        ASSERT_TRUE(shownPlace(desktop_, *window_)) << "the window is not shown";
    }

    // The program's end: the window saves its placement.
    void end()
    {
        if (window_ && GetParam().end)
            GetParam().end(*window_);
        window_.reset();
        settings.reset();
    }

    // A start with no placement saved before.
    void startAfresh(bool onTop)
    {
        std::filesystem::remove(folder_.file("WAVENEST.INI"));
        start(onTop);
    }

    // The On Top states the window can start in.
    std::vector<bool> onTopStates() const
    {
        if (GetParam().toggleOnTop)
            return {false, true};
        return {false};
    }

    TempCurrentDir folder_;
    X11Desktop desktop_;
    std::unique_ptr<QWidget> window_;
};

TEST_P(WindowPlaces, APlaceSavedAtTheEndComesBackAtEachStart)
{
    for (bool onTop : onTopStates()) {
        SCOPED_TRACE(onTop ? "on top" : "not on top");
        startAfresh(onTop);
        const std::optional<QPoint> moved = dragByTitleBar(desktop_, *window_, {90, 60});
        ASSERT_TRUE(moved);
        end();
        for (int next = 1; next <= 2; ++next) {
            start(onTop);
            EXPECT_EQ(shownPlace(desktop_, *window_), moved) << "start " << next << " after the move";
            end();
        }
    }
}

TEST_P(WindowPlaces, AWindowMovedHiddenAndShownAgainKeepsItsPlace)
{
    if (!GetParam().hides)
        GTEST_SKIP() << "the user never hides this window";
    for (bool onTop : onTopStates()) {
        SCOPED_TRACE(onTop ? "on top" : "not on top");
        startAfresh(onTop);
        const std::optional<QPoint> moved = dragByTitleBar(desktop_, *window_, {80, 50});
        ASSERT_TRUE(moved);
        window_->hide();
        ASSERT_TRUE(shownNoMore(desktop_, *window_));
        window_->show();
        EXPECT_EQ(shownPlace(desktop_, *window_), moved);
        end();
    }
}

TEST_P(WindowPlaces, AWindowMovedKeepsItsPlaceWhenOnTopTurnsOver)
{
    if (!GetParam().toggleOnTop)
        GTEST_SKIP() << "this window has no On Top";
    startAfresh(false);
    for (const QPoint distance : {QPoint(70, 40), QPoint(-50, 30)}) {
        const std::optional<QPoint> moved = dragByTitleBar(desktop_, *window_, distance);
        ASSERT_TRUE(moved);
        GetParam().toggleOnTop(*window_);
        EXPECT_EQ(shownPlace(desktop_, *window_), moved);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowPlaces,
    ::testing::Values(
        PlacedWindow{"category_window",
                     [](WindowPlaces& test, bool onTop) -> std::unique_ptr<QWidget> {
                         test.settings = std::make_unique<TIniData>();
                         test.settings->SetDesktopState(DesktopStateIndex::CatSummaryOnTop, onTop ? 1 : 0);
                         auto window = std::make_unique<TCatSummDialogBox>(&test.owner);
                         window->InitCategorySummary(test.database, test.settings.get());
                         window->show();
                         return window;
                     },
                     [](QWidget& window) { static_cast<TCatSummDialogBox&>(window).CatSummOnTop->trigger(); }},
        PlacedWindow{"site_summary",
                     [](WindowPlaces& test, bool onTop) -> std::unique_ptr<QWidget> {
                         test.settings = std::make_unique<TIniData>();
                         test.settings->SetDesktopState(DesktopStateIndex::SiteSummaryOnTop, onTop ? 1 : 0);
                         auto window = std::make_unique<TSiteSummaryDialogBox>(&test.owner);
                         window->InitSiteSummary(&test.database, test.settings.get());
                         window->show();
                         return window;
                     },
                     [](QWidget& window) { static_cast<TSiteSummaryDialogBox&>(window).OnTopCheckBox->click(); }},
        PlacedWindow{"modem_window",
                     [](WindowPlaces& test, bool onTop) -> std::unique_ptr<QWidget> {
                         auto ports = std::make_unique<FakeUart>();
                         ports->bases = {0x3F8, 0, 0, 0};
                         auto window = std::make_unique<TCorvaneModemSpy>(&test.owner, std::move(ports));
                         window->ApplyModemOptions(true, onTop, 0);
                         return window;
                     },
                     // As the Winsock tools dialog's OK applies the option.
                     [](QWidget& window) {
                         auto& spy = static_cast<TCorvaneModemSpy&>(window);
                         spy.ApplyModemOptions(true, !spy.StaysOnTop(), 0);
                     }},
        PlacedWindow{"main_window",
                     [](WindowPlaces&, bool) -> std::unique_ptr<QWidget> {
                         auto window = std::make_unique<TCorvaneMainWindow>(QString());
                         window->show();
                         return window;
                     },
                     nullptr, false, [](QWidget& window) { window.close(); }}),
    CaseName());

} // namespace
} // namespace wavenest::test
