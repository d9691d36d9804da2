#include "platform/Process.h"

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

std::vector<std::string> splitCommandLine(const std::string& commandLine)
{
    std::vector<std::string> result;
    for (const QString& part : QProcess::splitCommand(QString::fromStdString(commandLine)))
        result.push_back(part.toStdString());
    return result;
}

namespace {

// The program's file, or the failure code that starting it would give.
int findProgram(const QString& program, QString& path)
{
    if (!program.contains('/')) {
        path = QStandardPaths::findExecutable(program);
        return path.isEmpty() ? StartError::FileNotFound : 0;
    }
    const QFileInfo file(program);
    if (!file.exists())
        return file.dir().exists() ? StartError::FileNotFound : StartError::PathNotFound;
    if (file.isDir())
        return StartError::AccessDenied;
    if (!file.isExecutable())
        return file.isReadable() ? StartError::NotAProgram : StartError::AccessDenied;
    path = file.absoluteFilePath();
    return 0;
}

} // namespace

ProcessStart startProgram(const std::string& commandLine, const std::vector<std::string>& extraArguments,
                          const std::string& workingFolder)
{
    QStringList parts = QProcess::splitCommand(QString::fromStdString(commandLine));
    if (parts.isEmpty())
        return {0, StartError::FileNotFound};
    QString path;
    if (const int error = findProgram(parts.takeFirst(), path))
        return {0, error};
    for (const std::string& argument : extraArguments)
        parts << QString::fromStdString(argument);

    qint64 processId = 0;
    if (!QProcess::startDetached(path, parts, QString::fromStdString(workingFolder), &processId) || processId <= 0)
        return {0, StartError::NotAProgram};
    return {processId, 0};
}

bool isProcessRunning(std::int64_t processId)
{
    if (processId <= 0 || processId != static_cast<pid_t>(processId))
        return false;
    if (kill(static_cast<pid_t>(processId), 0) != 0 && errno != EPERM)
        return false;
    // A zombie has ended; only its entry waits for its parent.
    std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const auto closing = line.rfind(')');
    return closing == std::string::npos || closing + 2 >= line.size() || line[closing + 2] != 'Z';
}

} // namespace wavenest
