#include "ui/QtProgressGauge.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressBar>

#include <algorithm>

namespace wavenest {

int QtProgressGauge::maximum() const { return bar_.maximum(); }

void QtProgressGauge::setPosition(int position) { bar_.setValue(std::clamp(position, bar_.minimum(), bar_.maximum())); }

void QtProgressGauge::processMessages()
{
    // Repaints and timers run; clicks and keys wait until the work is done,
    // so that no command starts inside another.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace wavenest
