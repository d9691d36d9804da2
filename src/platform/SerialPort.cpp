/*
 * Rebuilds UART register bytes for the ttyS ports from kernel files and device queries.
 * ReadBiosWord has to run first for a port: it records the base address, the device number and the
 * inotify watch, and PortOf finds nothing until then. ReadUartRegisters goes on only after
 * AnotherProcessHoldsPort has found a foreign holder; that holder is kept in the Port and
 * rechecked through one /proc link, while FindHolder walks all of /proc only when scanNeeded is
 * set. This state lives in ports_ and notify_ without a lock, so calls on one object must not
 * overlap.
 */
#include "platform/SerialPort.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>

namespace wavenest {

namespace {

// The serial driver's report has had both names.
constexpr const char* DriverReportNames[] = {"serial", "serial_8250"};
// The kernel's other modem-control bits, which the C library leaves out.
constexpr int ModemOut1 = 0x2000;
constexpr int ModemOut2 = 0x4000;
constexpr int ModemLoop = 0x8000;
// Without open and close notices the holders are looked for this often.
constexpr long long RescanWithoutNoticesMs = 2000;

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

// Reads a small file whole into the buffer, NUL-terminated; false when it
// cannot be read. (The timer's reads allocate nothing.)
bool readSmallFile(const char* path, char* buffer, std::size_t size)
{
    const int file = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (file < 0)
        return false;
    // A read may return only part of the file, so reading goes on until end of file, an error or a
    // full buffer. One byte stays reserved for the NUL; a longer file is cut off there without
    // notice.
    std::size_t used = 0;
    while (used + 1 < size) {
        const ssize_t got = ::read(file, buffer + used, size - 1 - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    ::close(file);
    buffer[used] = '\0';
    return used > 0;
}

// The modem lines (TIOCM_ bits) of port n in the serial driver's report:
//   "0: uart:16550A port:000003F8 irq:4 tx:0 rx:0 RTS|CTS|DTR|DSR|CD"
// A line without the counters is the report for the unprivileged, which
// leaves the lines out; a port of unknown type has none.
bool modemLinesFromReport(const char* report, int port, int& lines)
{
    // The colon belongs to the compared text, and the comparison is made only at a line's start,
    // so port 1 ("1:") does not match a line that begins with "11:".
    char head[8];
    std::snprintf(head, sizeof head, "%d:", port);
    const std::size_t headLength = std::strlen(head);
    for (const char* line = report; *line;) {
        const char* end = std::strchr(line, '\n');
        const std::size_t length = end ? static_cast<std::size_t>(end - line) : std::strlen(line);
        if (length > headLength && std::strncmp(line, head, headLength) == 0) {
            bool counters = false;
            lines = 0;
            for (std::size_t at = headLength; at < length;) {
                while (at < length && line[at] == ' ')
                    ++at;
                std::size_t stop = at;
                while (stop < length && line[stop] != ' ')
                    ++stop;
                // The example line splits at blanks into words. Those with a colon, such as
                // "irq:4", are fields; the one without, "RTS|CTS|DTR|DSR|CD", is the list of
                // raised lines.
                const std::string_view word(line + at, stop - at);
                if (word == "uart:unknown")
                    return false;
                if (word.starts_with("tx:"))
                    counters = true;
                if (!word.empty() && word.find(':') == std::string_view::npos) {
                    for (std::size_t from = 0; from <= word.size();) {
                        // The last name has no bar after it, so min() turns npos into the word's
                        // length. For "RTS|CD" (6 characters) the names start at 0 and 4, then
                        // from becomes 7 and the loop ends.
                        const std::size_t bar = std::min(word.find('|', from), word.size());
                        const std::string_view name = word.substr(from, bar - from);
                        if (name == "RTS")
                            lines |= TIOCM_RTS;
                        else if (name == "CTS")
                            lines |= TIOCM_CTS;
                        else if (name == "DTR")
                            lines |= TIOCM_DTR;
                        else if (name == "DSR")
                            lines |= TIOCM_DSR;
                        else if (name == "CD")
                            lines |= TIOCM_CAR;
                        else if (name == "RI")
                            lines |= TIOCM_RNG;
                        from = bar + 1;
                    }
                }
                at = stop;
            }
            // With the counters present, a missing list truly means that no line is raised, so
            // lines = 0 is a valid answer; without them the zero would mean nothing.
            return counters;
        }
        if (!end)
            break;
        line = end + 1;
    }
    return false;
}

// Whether the open file behind the /proc fd link is the character device.
bool linkIsDevice(const char* link, unsigned long long device)
{
    char target[256];
    // readlink adds no NUL. Only the first five bytes are compared, and only when at least five
    // arrived, so none is needed.
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    // Only a file under /dev is looked at closer: a stat of other files
    // (a hung network file system) could block.
    if (length < 5 || std::strncmp(target, "/dev/", 5) != 0)
        return false;
    struct stat file { };
    // stat follows the link to the open file itself, so the device number decides and not the
    // path; another node for the same device matches too.
    return ::stat(link, &file) == 0 && S_ISCHR(file.st_mode) && file.st_rdev == device;
}

bool isNumber(const char* name)
{
    if (!*name)
        return false;
    for (; *name; ++name)
        if (*name < '0' || *name > '9')
            return false;
    return true;
}

} // namespace

LinuxUartAccess::LinuxUartAccess() : LinuxUartAccess(Places{}) { }

LinuxUartAccess::LinuxUartAccess(Places places) : places_(std::move(places))
{
    // Non-blocking, because AnotherProcessHoldsPort reads until nothing is left. Should this fail,
    // notify_ is -1, no watch is ever added and the holders are looked for by time.
    notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

LinuxUartAccess::~LinuxUartAccess()
{
    if (notify_ >= 0)
        ::close(notify_);
}

std::uint16_t LinuxUartAccess::ReadBiosWord(std::uint16_t offset)
{
    // Words are two bytes apart, so offset 4 is ttyS2. Odd offsets and those from 8 up give 0.
    if (offset % 2 != 0 || offset / 2 >= PortCount)
        return 0;
    const int n = offset / 2;
    Port& port = ports_[static_cast<std::size_t>(n)];
    const std::string folder = places_.classTty + "/ttyS" + std::to_string(n);
    const auto type = number(firstLine(folder + "/type"));
    const auto base = number(firstLine(folder + "/port"));
    std::uint16_t found = 0;
    // An unreadable file, type 0 or an address wider than 16 bits leaves 0, which the callers see
    // as a port that is not installed.
    if (type && *type != 0 && base && *base <= 0xFFFF)
        found = static_cast<std::uint16_t>(*base);

    // The dev file holds "major:minor", for example "4:64". The device stays 0 for a port without
    // a base address, which also drops its watch below.
    unsigned long long device = 0;
    const std::string numbers = firstLine(folder + "/dev");
    unsigned int major = 0;
    unsigned int minor = 0;
    if (found != 0 && std::sscanf(numbers.c_str(), "%u:%u", &major, &minor) == 2)
        device = makedev(major, minor);
    // While the device stays the same, its watch and known holder are kept, so this may be called
    // repeatedly at little cost. A change starts over from a fresh Port, whose scanNeeded is true;
    // the old watch is removed first because the reset forgets its number.
    if (device != port.device) {
        if (port.watch >= 0)
            ::inotify_rm_watch(notify_, port.watch);
        port = Port{};
        port.device = device;
        const std::string node = places_.devices + "/ttyS" + std::to_string(n);
        if (device != 0 && notify_ >= 0)
            port.watch = ::inotify_add_watch(notify_, node.c_str(), IN_OPEN | IN_CLOSE);
    }
    // Set after the reset above, which would otherwise clear it.
    port.base = found;
    return found;
}

// Takes in the pending notices, then answers from the cached holder if it still has the device
// open, and scans only when that fails and something may have changed.
bool LinuxUartAccess::AnotherProcessHoldsPort(int n)
{
    if (n < 0 || n >= PortCount)
        return false;
    // Opens and closes of the watched devices since the last look.
    if (notify_ >= 0) {
        // Aligned because the bytes are read in place as inotify_event records.
        alignas(inotify_event) char events[1024];
        for (;;) {
            // Reads until the queue is empty, which also makes the ChangeNotice() descriptor
            // unreadable again. The queue serves all the ports, so a notice for another port is
            // noted in that port's entry and not lost.
            const ssize_t got = ::read(notify_, events, sizeof events);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                for (Port& watched : ports_) {
                    if (watched.watch != event->wd)
                        continue;
                    watched.scanNeeded = true;
                    // The kernel has dropped this watch, for instance because the node was
                    // deleted. With -1 the port falls back to the timed search.
                    if (event->mask & IN_IGNORED)
                        watched.watch = -1;
                }
                // Records vary in length: len counts the name bytes that follow the fixed part.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    Port& port = ports_[static_cast<std::size_t>(n)];
    if (port.device == 0)
        return false;
    if (port.holderProcess != 0) {
        char link[512];
        // One link check replaces the walk over all processes. It fails once the holder has
        // exited, closed the file or reused the descriptor for something else.
        std::snprintf(link, sizeof link, "%s/%lld/fd/%d", places_.processes.c_str(), port.holderProcess,
                      port.holderFile);
        if (linkIsDevice(link, port.device)) {
            // Our own reads are among the notices; the holder still holds.
            port.scanNeeded = false;
            return true;
        }
        port.holderProcess = 0;
        port.scanNeeded = true;
    }
    // After a scan at 10000 ms, a call at 11500 keeps the earlier answer and one at 12000 scans
    // again.
    if (port.watch < 0 && nowMs() - port.lastScanMs >= RescanWithoutNoticesMs)
        port.scanNeeded = true;
    if (port.scanNeeded)
        FindHolder(port);
    return port.holderProcess != 0;
}

// Stops at the first foreign process with a descriptor on the device and records both numbers for
// the quick recheck. When none is found, holderProcess stays 0.
void LinuxUartAccess::FindHolder(Port& port)
{
    // Cleared before the walk, so a notice read later asks for a new one.
    port.scanNeeded = false;
    port.lastScanMs = nowMs();
    port.holderProcess = 0;
    port.holderFile = -1;
    DIR* processes = ::opendir(places_.processes.c_str());
    if (!processes)
        return;
    const long long self = ::getpid();
    while (const dirent* process = ::readdir(processes)) {
        // Only the numeric entries of /proc are processes. This one is left out, since its own
        // brief open in ReadUartRegisters must not count as a holder.
        if (!isNumber(process->d_name) || std::atoll(process->d_name) == self)
            continue;
        char folder[512];
        const int length = std::snprintf(folder, sizeof folder, "%s/%s/fd", places_.processes.c_str(), process->d_name);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof folder)
            continue;
        // A process whose descriptors cannot be listed, because it has ended or belongs to another
        // user, is passed over.
        DIR* files = ::opendir(folder);
        if (!files)
            continue;
        while (const dirent* file = ::readdir(files)) {
            if (!isNumber(file->d_name))
                continue;
            char link[1024];
            std::snprintf(link, sizeof link, "%s/%s", folder, file->d_name);
            if (linkIsDevice(link, port.device)) {
                port.holderProcess = std::atoll(process->d_name);
                port.holderFile = std::atoi(file->d_name);
                break;
            }
        }
        ::closedir(files);
        if (port.holderProcess != 0)
            break;
    }
    ::closedir(processes);
}

// The first report file that can be read decides, even when it yields no lines; the query on the
// open device is made only when neither can be read.
bool LinuxUartAccess::ReadModemLines(int n, int file, int& lines)
{
    char report[8192];
    for (const char* name : DriverReportNames) {
        char path[256];
        std::snprintf(path, sizeof path, "%s/%s", places_.driverReports.c_str(), name);
        if (readSmallFile(path, report, sizeof report))
            return modemLinesFromReport(report, n, lines);
    }
    return ::ioctl(file, TIOCMGET, &lines) == 0;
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

// A port not yet recorded by ReadBiosWord, or without a device number, cannot be read. A watched
// one is answered by its holder.
bool LinuxUartAccess::CanReadNow(std::uint16_t base)
{
    const int n = PortOf(base);
    if (n < 0 || ports_[static_cast<std::size_t>(n)].device == 0)
        return false;
    // Unwatched, a user may come at any time; watched, its open is told.
    return ports_[static_cast<std::size_t>(n)].watch < 0 || AnotherProcessHoldsPort(n);
}

// Fills registers only when every query has succeeded; on false the caller's values are untouched.
bool LinuxUartAccess::ReadUartRegisters(std::uint16_t base, UartRegisters& registers)
{
    const int n = PortOf(base);
    if (n < 0 || !AnotherProcessHoldsPort(n))
        return false;
    const Port& port = ports_[static_cast<std::size_t>(n)];

    char node[256];
    std::snprintf(node, sizeof node, "%s/ttyS%d", places_.devices.c_str(), n);
    struct stat device { };
    // Checked before the open, so that a node which is no longer the recorded device is not opened
    // at all.
    if (::stat(node, &device) != 0 || !S_ISCHR(device.st_mode) || device.st_rdev != port.device)
        return false;
    // Never blocking (a port waiting for carrier), never the controlling
    // terminal, never written.
    const int file = ::open(node, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return false;
    // The node may have been replaced between stat and open, so the opened file is checked again.
    // From here failures are gathered in read, so that the descriptor is closed on every path.
    bool read = ::fstat(file, &device) == 0 && device.st_rdev == port.device;

    int lines = 0;
    read = read && ReadModemLines(n, file, lines);
    // Characters waiting in the kernel's input queue stand for the data-ready bit.
    int waiting = 0;
    read = read && ::ioctl(file, TIOCINQ, &waiting) == 0;
    bool transmitterEmpty = false;
    unsigned int lineStatus = 0;
    int queued = 0;
    if (::ioctl(file, TIOCSERGETLSR, &lineStatus) == 0)
        transmitterEmpty = (lineStatus & TIOCSER_TEMT) != 0;
    else if (::ioctl(file, TIOCOUTQ, &queued) == 0)
        transmitterEmpty = queued == 0; // a driver without the query: its queue
    else
        read = false;
    ::close(file);
    if (!read)
        return false;

    // CTS, DSR and carrier raised give 0x10 + 0x20 + 0x80 = 0xB0.
    registers.modemStatus =
        static_cast<std::uint8_t>(((lines & TIOCM_CTS) ? 0x10 : 0) | ((lines & TIOCM_DSR) ? 0x20 : 0) |
                                  ((lines & TIOCM_RNG) ? 0x40 : 0) | ((lines & TIOCM_CAR) ? 0x80 : 0));
    // DTR and RTS give 0x03. The report names neither OUT1, OUT2 nor loop, so those bits can
    // appear only when the lines came from the modem-line query.
    registers.modemControl = static_cast<std::uint8_t>(
        ((lines & TIOCM_DTR) ? 0x01 : 0) | ((lines & TIOCM_RTS) ? 0x02 : 0) | ((lines & ModemOut1) ? 0x04 : 0) |
        ((lines & ModemOut2) ? 0x08 : 0) | ((lines & ModemLoop) ? 0x10 : 0));
    // The holding-register and transmitter bits (0x20 and 0x40) are set together, as the kernel
    // gives one answer for both. With three characters waiting and nothing left to send the result
    // is 0x61.
    registers.lineStatus = static_cast<std::uint8_t>((waiting > 0 ? 0x01 : 0) | (transmitterEmpty ? 0x60 : 0));
    return true;
}

} // namespace wavenest
