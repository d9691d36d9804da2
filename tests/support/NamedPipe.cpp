#include "support/NamedPipe.h"

#include <future>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wavenest::test {

void makeNamedPipe(const std::filesystem::path& path)
{
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make a named pipe");
}

bool returnsWithoutAWriter(const std::filesystem::path& pipe, const std::function<void()>& work,
                           std::chrono::milliseconds limit)
{
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread reader(std::move(task));
    const bool inTime = done.wait_for(limit) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    reader.join();
    done.get(); // what the work threw goes to the caller
    return inTime;
}

} // namespace wavenest::test
