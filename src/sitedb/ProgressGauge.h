#pragma once

namespace wavenest {

// The status-bar gauge that loading, saving, searching and list generation
// move; processMessages() lets queued window messages through.
class ProgressGauge {
public:
    virtual ~ProgressGauge() = default;
    virtual int maximum() const = 0;
    virtual void setPosition(int position) = 0;
    virtual void processMessages() = 0;
};

// Sets the gauge, when there is one, and lets queued messages through.
inline void moveGauge(ProgressGauge* gauge, int position)
{
    if (gauge) {
        gauge->setPosition(position);
        gauge->processMessages();
    }
}

} // namespace wavenest
