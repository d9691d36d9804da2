#include "support/NamedPipe.h"

#include <atomic>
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
    // A GUI's work must run on its own thread: the helper thread is the
    // one that lets the work go.
    std::promise<void> returned;
    std::future<void> done = returned.get_future();
    std::atomic<bool> late{false};
    std::thread rescuer([&] {
        if (done.wait_for(limit) == std::future_status::ready)
            return;
        late = true;
        while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
    });
    {
        struct Finish {
            std::promise<void>& returned;
            std::thread& rescuer;
            ~Finish()
            {
                returned.set_value();
                rescuer.join();
            }
        } finish{returned, rescuer};
        work(); // what the work throws goes to the caller
    }
    return !late;
}

} // namespace wavenest::test
