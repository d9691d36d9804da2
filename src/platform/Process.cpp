#include "platform/Process.h"

#include "settings/CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <string>

namespace wavenest {

namespace {

// The part of /proc/<pid>/stat after the command name: state, parent, ...
std::string statAfterName(std::int64_t processId)
{
    std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return {};
    // The command name may itself hold blanks and brackets, so the last bracket ends it: "12 (a)
    // b) S 7" gives "S 7".
    const auto closing = line.rfind(')');
    return closing == std::string::npos || closing + 2 >= line.size() ? std::string() : line.substr(closing + 2);
}

} // namespace

std::string programFile(const std::string& program, int* errorCode)
{
    auto fail = [errorCode](int code) {
        if (errorCode)
            *errorCode = code;
        return std::string();
    };
    const QString name = QString::fromStdString(program);
    if (name.isEmpty())
        return fail(StartError::FileNotFound);
    if (!name.contains('/')) {
        const QString path = QStandardPaths::findExecutable(name);
        return path.isEmpty() ? fail(StartError::FileNotFound) : path.toStdString();
    }
    const QFileInfo file(name);
    // A missing file in an existing folder gives code 2, a missing folder code 3.
    if (!file.exists())
        return fail(file.dir().exists() ? StartError::FileNotFound : StartError::PathNotFound);
    // Folders usually carry the execute permission too, so they must be sorted out before that
    // test.
    if (file.isDir())
        return fail(StartError::AccessDenied);
    // A file that can be read but not executed gives code 11, one that cannot be read either gives
    // code 5.
    if (!file.isExecutable())
        return fail(file.isReadable() ? StartError::NotAProgram : StartError::AccessDenied);
    return file.absoluteFilePath().toStdString();
}

ProcessStart startProgram(const std::vector<std::string>& words, const std::string& workingFolder)
{
    if (words.empty())
        return {0, StartError::FileNotFound};
    int error = 0;
    const std::string path = programFile(words.front(), &error);
    if (path.empty())
        return {0, error};
    QStringList arguments;
    for (std::size_t i = 1; i < words.size(); ++i)
        arguments << QString::fromStdString(words[i]);

    qint64 processId = 0;
    // The file has passed the checks above, so a start that still fails gets this one code,
    // whatever the cause.
    if (!QProcess::startDetached(QString::fromStdString(path), arguments, QString::fromStdString(workingFolder),
                                 &processId) ||
        processId <= 0)
        return {0, StartError::NotAProgram};
    return {processId, 0};
}

ProcessStart startProgram(const std::string& commandLine, const std::vector<std::string>& extraArguments,
                          const std::string& workingFolder)
{
    std::vector<std::string> words = splitCommandLine(commandLine).words;
    if (words.empty())
        return {0, StartError::FileNotFound};
    words.insert(words.end(), extraArguments.begin(), extraArguments.end());
    return startProgram(words, workingFolder);
}

bool isProcessRunning(std::int64_t processId)
{
    // For kill, 0 and negative numbers mean groups of processes. An id too large for pid_t would
    // be cut to another one: with 32 bits, 4294967301 would become 5.
    if (processId <= 0 || processId != static_cast<pid_t>(processId))
        return false;
    // Signal 0 sends nothing and only tests the id; EPERM means that the process exists but may
    // not be signalled.
    if (kill(static_cast<pid_t>(processId), 0) != 0 && errno != EPERM)
        return false;
    // A zombie has ended; only its entry waits for its parent.
    const std::string stat = statAfterName(processId);
    // A stat that cannot be read counts as running, since kill has just found the process.
    return stat.empty() || stat[0] != 'Z';
}

// Walks from the process up through its parents: with 50 started by 40, and 40 by 1, the ids
// compared are 50, 40 and 1. The walk stops at 1, which the last line still compares. A process
// that cannot be read on the way gives false.
bool isProcessOrDescendant(std::int64_t processId, std::int64_t ancestorId)
{
    if (processId <= 0 || ancestorId <= 0)
        return false;
    // A chain of parents is short; the bound only guards against a loop of
    // ids reused while it is walked.
    for (int step = 0; step < 64 && processId > 1; ++step) {
        if (processId == ancestorId)
            return true;
        const std::string stat = statAfterName(processId);
        const auto blank = stat.find(' ');
        if (blank == std::string::npos)
            return false;
        try {
            // In "S 40 ..." the parent follows the first blank; stoll reads 40 and stops at the
            // next blank.
            processId = std::stoll(stat.substr(blank + 1));
        } catch (const std::exception&) {
            return false;
        }
    }
    return processId == ancestorId;
}

} // namespace wavenest
