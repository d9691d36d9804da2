/*
 * Checks the About box against memory figures the test controls. AboutBoxTest points the static
 * TAboutBox::MemInfoFile at a file of its own, memInfo() fills that file, and openAbout() opens
 * the box from the menu, copies what it shows into a Shown and closes it. The figures must be
 * written before openAbout() runs. Two other tests build the box directly, for the kernel's real
 * figures and for the program icon.
 */
#include "ui/Corvadlg.h"

#include "platform/FreeResources.h"

#include "support/gui_ModalBox.h"
#include "ui/MainWindowFixture.h"
#include "ui/ProgramIcon.h"
#include "ui/WnSplash.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

namespace wavenest::test {
namespace {

// What one opening of the box showed.
struct Shown {
    QString version, beta, freeMemory;
    // Minus one marks a gauge that was not read. A failed ASSERT in the inspection leaves just the
    // lambda, so the later comparisons fail on these values too.
    int user = -1, gdi = -1, system = -1;
};

class AboutBoxTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        TAboutBox::MemInfoFile = QString::fromStdString(file("meminfo").string());
    }
    void TearDown() override
    {
        // The path is static and outlives the test, so without this a later box would look for its
        // figures in this test's file.
        TAboutBox::MemInfoFile = QString::fromLatin1(KernelMemInfoFile);
        MainWindowFixture::TearDown();
    }

    void memInfo(const std::string& text) { writeFileBytes(file("meminfo"), text); }

    // Help > About, looked at and closed with OK.
    Shown openAbout()
    {
        Shown shown;
        ModalBox boxes;
        boxes.expect("About")
            .inspect([&shown](QWidget* box) {
                auto* about = qobject_cast<TAboutBox*>(box);
                ASSERT_TRUE(about);
                EXPECT_EQ(about->focusWidget(), about->OKButton);
                shown = {about->Version->text(),    about->BetaVersion->text(), about->FreeMemoryLabel->text(),
                         about->UserGauge->value(), about->GDIGauge->value(),   about->SystemGauge->value()};
            })
            .press("OK");
        window().HelpAbout->trigger();
        boxes.verify();
        QCoreApplication::processEvents();
        EXPECT_FALSE(window().findChild<TAboutBox*>()) << "the box is released";
        return shown;
    }
};

TEST_F(AboutBoxTest, ShowsTheVersionAndFreshFiguresAtEveryOpening)
{
    TCorvaneMainWindow& w = open();
    ASSERT_TRUE(w.HelpAbout->isEnabled());
    // 12 GiB free: beyond what a 32-bit count holds.
    memInfo("MemTotal: 16777216 kB\nMemAvailable: 8388608 kB\nSwapTotal: 8388608 kB\nSwapFree: 4194304 kB\n");
    // MemAvailable and SwapFree add up to 8388608 + 4194304 = 12582912 kB, which is 12884901888
    // bytes. Half the memory and half the swap are free, hence 50 on the gauges.
    const Shown first = openAbout();
    EXPECT_EQ(first.version, "Version 1.20");
    EXPECT_EQ(first.version, versionText()) << "the splash's text";
    EXPECT_EQ(first.beta, "");
    EXPECT_EQ(first.freeMemory, "12884901888 bytes");
    EXPECT_EQ(first.user, 50);
    EXPECT_EQ(first.gdi, 50);
    EXPECT_EQ(first.system, 50);

    // Memory use has grown since.
    memInfo("MemTotal: 16777216 kB\nMemAvailable: 4194304 kB\nSwapTotal: 8388608 kB\nSwapFree: 2097152 kB\n");
    const Shown second = openAbout();
    // 4194304 + 2097152 = 6291456 kB, a quarter of the totals. A box that kept its first reading
    // would still show 50.
    EXPECT_EQ(second.freeMemory, "6442450944 bytes");
    EXPECT_EQ(second.user, 25);
    EXPECT_EQ(second.gdi, 25);
    EXPECT_EQ(second.system, 25);
}

TEST_F(AboutBoxTest, ShowsWhatTheMachineHasFree)
{
    // Undoes the redirection from SetUp before the box is built, because the figures are read here
    // without showing the box.
    TAboutBox::MemInfoFile = QString::fromLatin1(KernelMemInfoFile);
    TAboutBox box;
    const QRegularExpressionMatch figure = QRegularExpression("^([0-9]+) bytes$").match(box.FreeMemoryLabel->text());
    ASSERT_TRUE(figure.hasMatch()) << box.FreeMemoryLabel->text().toStdString();
    EXPECT_GT(figure.captured(1).toULongLong(), 0u);
    EXPECT_GT(box.UserGauge->value(), 0);
    for (QProgressBar* gauge : {box.UserGauge, box.GDIGauge, box.SystemGauge}) {
        EXPECT_EQ(gauge->orientation(), Qt::Vertical);
        EXPECT_EQ(gauge->maximum(), 100);
        EXPECT_TRUE(gauge->isTextVisible());
    }
    EXPECT_EQ(box.UserGauge->toolTip(), "Free User Resources");
    EXPECT_EQ(box.GDIGauge->toolTip(), "Free Graphical Resources");
    EXPECT_EQ(box.SystemGauge->toolTip(), "Free System Resources");
}

TEST(ProgramIcon, ComesInEverySizeOfTheIconThemeAndIsShownInTheAboutBox)
{
    const QIcon icon = ProgramIcon();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    EXPECT_FALSE(icon.pixmap(48, 48).isNull());
    TAboutBox box;
    EXPECT_FALSE(box.ProgramIcon->pixmap().isNull());
}

} // namespace
} // namespace wavenest::test
