#include "platform/WavenestApplication.h"

#include "settings/Errors.h"
#include "support/gui_ModalBox.h"

#include <QMessageBox>
#include <gtest/gtest.h>

#include <stdexcept>

namespace wavenest {
namespace {

using test::ModalBox;

TEST(DefaultErrorBox, ShowsTheTextOfAnErrorAndGoesOn)
{
    ModalBox box;
    QStringList texts;
    for (int i = 0; i < 2; ++i)
        box.expect()
            .inspect([&texts](QWidget* w) {
                auto* message = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(message, nullptr);
                texts << message->text();
            })
            .press("OK");
    EXPECT_FALSE(
        WavenestApplication::RunGuarded([]() -> bool { throw InOutError("Unable to write to ./WAVENEST.INI"); }));
    EXPECT_FALSE(WavenestApplication::RunGuarded([]() -> bool { throw std::out_of_range("vector::at"); }));
    box.verify();
    EXPECT_EQ(texts, QStringList({"Unable to write to ./WAVENEST.INI", "vector::at"}));
    EXPECT_TRUE(WavenestApplication::RunGuarded([] { return true; }));
}

TEST(DefaultErrorBox, SilentAbortShowsNothing)
{
    ModalBox box; // fails on any box that appears
    EXPECT_FALSE(WavenestApplication::RunGuarded([]() -> bool { throw SilentAbort("stop"); }));
    box.verify();
    EXPECT_EQ(box.handled(), 0);
}

} // namespace
} // namespace wavenest
