#pragma once
// The one application object that the figures taken through the widgets
// need, made on first use on the offscreen platform (unless another is set).

#include <filesystem>

class QApplication;

namespace wavenest::bench {

QApplication& benchApplication();

// Makes the folder the current one, as the program's run folder: with the
// shipped site-type pictures, which the windows load at their creation.
// The previous current folder comes back with the object.
class RunFolder {
public:
    explicit RunFolder(const std::filesystem::path& folder);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

private:
    std::filesystem::path previous_;
};

} // namespace wavenest::bench
