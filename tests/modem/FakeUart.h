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
};

} // namespace wavenest::test
