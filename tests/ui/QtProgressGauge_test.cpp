/*
 * Tests that the gauge keeps positions within its bar's range and runs queued events on request.
 */
#include "ui/QtProgressGauge.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace wavenest::test {
namespace {

TEST(QtProgressGauge, MovesTheBarWithinItsRangeAndLetsQueuedEventsThrough)
{
    QProgressBar bar;
    bar.setRange(0, 100);
    QtProgressGauge gauge(bar);
    EXPECT_EQ(gauge.maximum(), 100);
    gauge.setPosition(40);
    EXPECT_EQ(bar.value(), 40);
    // QProgressBar ignores a value outside its range, so without clamping the bar would stay at
    // 40.
    gauge.setPosition(250);
    EXPECT_EQ(bar.value(), 100);
    gauge.setPosition(-3);
    EXPECT_EQ(bar.value(), 0);

    bool ran = false;
    QMetaObject::invokeMethod(
        &bar, [&] { ran = true; }, Qt::QueuedConnection);
    gauge.processMessages();
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace wavenest::test
