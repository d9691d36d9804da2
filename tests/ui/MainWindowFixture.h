#pragma once

#include "settings/IniData.h"
#include "support/TempDir.h"
#include "ui/CorvUI.h"

#include <QApplication>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace wavenest::test {

// The shipped site-type pictures copied into the folder, as the program
// finds them beside itself.
inline void copyShippedPictures(const std::filesystem::path& folder)
{
    const std::filesystem::path assets = std::filesystem::path(WAVENEST_TEST_DATA) / ".." / ".." / "assets";
    for (const auto& entry : std::filesystem::directory_iterator(assets))
        if (entry.path().extension() == ".BMP")
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
}

// The main window, built in a fresh temporary current directory (so its
// settings file is the test's own) that holds the shipped site-type pictures. Write files with settingsFile() and
// file() first, then call open(). The window is destroyed without its close
// question unless a test closes it itself.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSettingsFileName();
        copyShippedPictures(folder_.path());
    }

    void TearDown() override
    {
        if (window_)
            window_->DatabaseModified = false;
        window_.reset();
    }

    // Writes the settings file of the temporary folder.
    void settingsFile(const std::string& text) { writeFileBytes(folder_.file("WAVENEST.INI"), text); }
    std::filesystem::path file(const std::string& name) const { return folder_.file(name); }
    std::string settingsText() const { return readFileBytes(folder_.file("WAVENEST.INI")); }

    // Builds the window (with the command-line file when given) and shows it.
    TCorvaneMainWindow& open(const QString& commandLineFile = QString())
    {
        window_ = std::make_unique<TCorvaneMainWindow>(commandLineFile);
        window_->show();
        QApplication::setActiveWindow(window_.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return *window_;
    }

    TCorvaneMainWindow& window() { return *window_; }

    // The window's named child (control, menu, action or dialog).
    template <typename T>
    T* child(const char* name) const
    {
        return window_->findChild<T*>(name);
    }

    TempCurrentDir folder_;
    std::unique_ptr<TCorvaneMainWindow> window_;
};

} // namespace wavenest::test
