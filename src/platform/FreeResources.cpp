/*
 * Turns the kernel's memory table into free shares in percent and a free byte count. The text is
 * first cut into a map of byte values by name, from which parseMemInfo picks the main memory and
 * swap figures. A name missing from the text counts as 0, so an empty text gives all zero.
 */
#include "platform/FreeResources.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <map>
#include <string>

namespace wavenest {

namespace {

// The lines "Name: value kB" as bytes by name.
std::map<std::string, std::uint64_t> memInfoValues(const QByteArray& text)
{
    std::map<std::string, std::uint64_t> values;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QList<QByteArray> words = line.mid(colon + 1).simplified().split(' ');
        bool number = false;
        const std::uint64_t value = words.value(0).toULongLong(&number);
        if (!number)
            continue;
        const bool kibibytes = words.value(1).compare("kB", Qt::CaseInsensitive) == 0;
        // A later line of the same name replaces an earlier one. "MemTotal: 8000 kB" is stored as
        // 8192000.
        values[line.left(colon).trimmed().toStdString()] = kibibytes ? value * 1024 : value;
    }
    return values;
}

int percentOf(std::uint64_t part, std::uint64_t whole)
{
    // A machine without swap comes here with a whole of 0, which must not reach the division.
    if (whole == 0)
        return 0;
    // Whole bytes of a machine stay far below 2^64 / 100.
    return static_cast<int>(std::min<std::uint64_t>(100, part * 100 / whole));
}

} // namespace

FreeResources parseMemInfo(const QByteArray& text)
{
    const auto values = memInfoValues(text);
    const auto value = [&values](const char* name) {
        const auto found = values.find(name);
        return found == values.end() ? std::uint64_t{0} : found->second;
    };
    const std::uint64_t memory = value("MemTotal");
    // The presence of the name is tested, not its value, so a MemAvailable of 0 stays 0.
    const std::uint64_t available = values.count("MemAvailable") ? value("MemAvailable") : value("MemFree");
    const std::uint64_t swap = value("SwapTotal");
    // Capped at the total, so that a SwapFree without a SwapTotal adds nothing.
    const std::uint64_t freeSwap = std::min(value("SwapFree"), swap);

    FreeResources free;
    free.user = percentOf(available, memory);
    free.gdi = percentOf(freeSwap, swap);
    // A share of the sums, not a mean of the two shares: 2000 free of 8000 and 2000 free of 2000
    // give 25, 100 and here 40.
    free.system = percentOf(available + freeSwap, memory + swap);
    free.freeBytes = available + freeSwap;
    return free;
}

FreeResources readFreeResources(const QString& memInfoFile)
{
    QFile file(memInfoFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file of /proc has no size: read until its end.
    return parseMemInfo(file.readAll());
}

} // namespace wavenest
