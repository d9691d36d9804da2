#pragma once

#include "platform/SerialPort.h"

#include <array>
#include <cstdint>
#include <optional>

namespace wavenest::test {

// A machine whose ports and register values the test gives. It counts the
// register reads.
class FakeUart : public UartAccess {
public:
    std::array<std::uint16_t, 4> bases{};
    // Empty: the read fails.
    std::optional<UartRegisters> registers;
    int reads = 0;
    std::uint16_t lastBase = 0;
    // Whether a read could give registers now, and the descriptor that tells
    // of a change (-1: none, the caller polls on).
    bool canReadNow = true;
    int notice = -1;

    std::uint16_t ReadBiosWord(std::uint16_t offset) override
    {
        return offset % 2 == 0 && offset / 2 < bases.size() ? bases[offset / 2] : 0;
    }

    bool ReadUartRegisters(std::uint16_t base, UartRegisters& values) override
    {
        ++reads;
        lastBase = base;
        if (!registers)
            return false;
        values = *registers;
        return true;
    }

    bool CanReadNow(std::uint16_t) override { return canReadNow; }
    int ChangeNotice() const override { return notice; }
};

} // namespace wavenest::test
