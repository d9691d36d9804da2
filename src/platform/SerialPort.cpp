#include "platform/SerialPort.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string_view>

namespace wavenest {

namespace {

// The serial driver's report has had both names.
constexpr const char* DriverReportNames[] = {"serial", "serial_8250"};
// Room for the report of a few hundred ports.
constexpr std::size_t ReportSize = 64 * 1024;
// A counter is compared only with a read this recent: after a rest (the
// window hidden, another port watched) a move tells nothing of now.
constexpr long long CountersStaleAfterMs = 1000;

constexpr int LineRts = 0x01;
constexpr int LineCts = 0x02;
constexpr int LineDtr = 0x04;
constexpr int LineDsr = 0x08;
constexpr int LineCarrier = 0x10;
constexpr int LineRing = 0x20;

// The monotonic clock keeps the rescan interval right when the system time is set forwards or
// back.
long long nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The first line of a small text file, empty when it cannot be read.
std::string firstLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// Base 0 lets strtoul choose the radix by prefix: "0x3F8" gives 1016 and "4" gives 4. Text after
// the digits is ignored; empty text, no digits or an overflow (errno) gives nullopt.
std::optional<unsigned long> number(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    if (errno != 0 || end == text.c_str())
        return std::nullopt;
    return value;
}

// What the report tells of one port.
struct PortReport {
    int lines = 0; // Line* bits
    long long transmitted = 0;
    long long received = 0;
};

int lineOf(std::string_view name)
{
    constexpr struct {
        std::string_view name;
        int line;
    } Names[] = {{"RTS", LineRts}, {"CTS", LineCts},    {"DTR", LineDtr},
                 {"DSR", LineDsr}, {"CD", LineCarrier}, {"RI", LineRing}};
    for (const auto& known : Names)
        if (known.name == name)
            return known.line;
    return 0;
}

bool counter(std::string_view word, std::string_view name, long long& value)
{
    if (!word.starts_with(name))
        return false;
    word.remove_prefix(name.size());
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
}

// The line of port n in the serial driver's report:
//   "0: uart:16550A port:000003F8 irq:4 tx:12 rx:3 RTS|CTS|DTR|CD"
// (newer kernels write "I/O:0x3f8"). The lines up follow the counters, none
// when none is up. The report for the unprivileged leaves out the counters
// and the lines; a port of unknown type has neither.
bool portFromReport(std::string_view report, int port, PortReport& found)
{
    char head[16];
    const auto [headEnd, error] = std::to_chars(head, head + sizeof head - 1, port);
    if (error != std::errc())
        return false;
    *headEnd = ':';
    const std::string_view prefix(head, static_cast<std::size_t>(headEnd - head) + 1);
    while (!report.empty()) {
        const std::size_t end = std::min(report.find('\n'), report.size());
        std::string_view line = report.substr(0, end);
        report.remove_prefix(std::min(end + 1, report.size()));
        if (!line.starts_with(prefix))
            continue;
        line.remove_prefix(prefix.size());
        bool transmitted = false;
        bool received = false;
        found = PortReport{};
        while (!line.empty()) {
            const std::size_t stop = std::min(line.find(' '), line.size());
            const std::string_view word = line.substr(0, stop);
            line.remove_prefix(std::min(stop + 1, line.size()));
            if (word == "uart:unknown")
                return false;
            transmitted = transmitted || counter(word, "tx:", found.transmitted);
            received = received || counter(word, "rx:", found.received);
            if (word.empty() || word.find(':') != std::string_view::npos)
                continue;
            for (std::string_view names = word; !names.empty();) {
                const std::size_t bar = std::min(names.find('|'), names.size());
                found.lines |= lineOf(names.substr(0, bar));
                names.remove_prefix(std::min(bar + 1, names.size()));
            }
        }
        return transmitted && received;
    }
    return false;
}

// Reads a small file whole into the buffer; the size read, -1 when it
// cannot be read.
ssize_t readSmallFile(const char* path, std::vector<char>& buffer)
{
    const int file = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (file < 0)
        return -1;
    std::size_t used = 0;
    while (used < buffer.size()) {
        const ssize_t got = ::read(file, buffer.data() + used, buffer.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(file);
            return -1;
        }
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    ::close(file);
    return static_cast<ssize_t>(used);
}

} // namespace

LinuxUartAccess::LinuxUartAccess() : LinuxUartAccess(Places{}) { }

LinuxUartAccess::LinuxUartAccess(Places places) : places_(std::move(places)), report_(ReportSize)
{
    for (const char* name : DriverReportNames)
        reportPaths_.push_back(places_.driverReports + "/" + name);
}

std::uint16_t LinuxUartAccess::ReadBiosWord(std::uint16_t offset)
{
    if (offset % 2 != 0 || offset / 2 >= PortCount)
        return 0;
    const int n = offset / 2;
    const std::string folder = places_.classTty + "/ttyS" + std::to_string(n);
    const auto type = number(firstLine(folder + "/type"));
    const auto base = number(firstLine(folder + "/port"));
    std::uint16_t found = 0;
    if (type && *type != 0 && base && *base <= 0xFFFF)
        found = static_cast<std::uint16_t>(*base);
    Port& port = ports_[static_cast<std::size_t>(n)];
    if (port.base != found) {
        port = Port{};
        port.base = found;
    }
    return found;
}

// An uninstalled port also stores base 0, so base 0 is refused here rather than matched to the
// first empty entry.
int LinuxUartAccess::PortOf(std::uint16_t base) const
{
    for (int n = 0; n < PortCount; ++n)
        if (base != 0 && ports_[static_cast<std::size_t>(n)].base == base)
            return n;
    return -1;
}

bool LinuxUartAccess::ReadReport()
{
    // The name that read last goes first: a poll tries no missing file.
    for (std::size_t tried = 0; tried < reportPaths_.size(); ++tried) {
        const std::size_t at = (reportPath_ + tried) % reportPaths_.size();
        const ssize_t size = readSmallFile(reportPaths_[at].c_str(), report_);
        if (size <= 0)
            continue;
        reportPath_ = at;
        std::string_view read(report_.data(), static_cast<std::size_t>(size));
        // A report larger than the buffer ends at its last whole line.
        if (static_cast<std::size_t>(size) == report_.size())
            read = read.substr(0, read.rfind('\n') + 1);
        reportSize_ = read.size();
        return true;
    }
    return false;
}

bool LinuxUartAccess::ReadUartRegisters(std::uint16_t base, UartRegisters& registers)
{
    const int n = PortOf(base);
    PortReport found;
    if (n < 0 || !ReadReport() || !portFromReport(std::string_view(report_.data(), reportSize_), n, found))
        return false;

    Port& port = ports_[static_cast<std::size_t>(n)];
    const long long at = nowMs();
    const bool compared = port.counted && at - port.readAtMs <= CountersStaleAfterMs;
    const bool received = compared && found.received != port.received;
    const bool sending = compared && found.transmitted != port.transmitted;
    port.received = found.received;
    port.transmitted = found.transmitted;
    port.readAtMs = at;
    port.counted = true;

    const int lines = found.lines;
    registers.modemStatus =
        static_cast<std::uint8_t>(((lines & LineCts) ? 0x10 : 0) | ((lines & LineDsr) ? 0x20 : 0) |
                                  ((lines & LineRing) ? 0x40 : 0) | ((lines & LineCarrier) ? 0x80 : 0));
    registers.modemControl = static_cast<std::uint8_t>(((lines & LineDtr) ? 0x01 : 0) | ((lines & LineRts) ? 0x02 : 0));
    registers.lineStatus = static_cast<std::uint8_t>((received ? 0x01 : 0) | (sending ? 0 : 0x60));
    return true;
}

} // namespace wavenest
