#pragma once

#include "sitedb/ProgressGauge.h"

class QProgressBar;

namespace wavenest {

// The status-bar gauge over a QProgressBar; processMessages() lets queued
// events through so that the window repaints during long work.
class QtProgressGauge : public ProgressGauge {
public:
    explicit QtProgressGauge(QProgressBar& bar) : bar_(bar) { }

    int maximum() const override;
    void setPosition(int position) override;
    void processMessages() override;

private:
    QProgressBar& bar_;
};

} // namespace wavenest
