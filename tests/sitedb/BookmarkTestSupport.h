#pragma once

#include <fstream>
#include <ios>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>

namespace wavenest::test {

// The bytes of a fixture in tests/data/import.
inline std::string importFixture(const std::string& name)
{
    std::ifstream in(std::string(WAVENEST_TEST_DATA) + "/import/" + name, std::ios::binary);
    if (!in)
        throw std::ios_base::failure("missing fixture " + name);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// A stream that gives its first bytes and then fails, as a disk read error does.
class FailingStreamBuffer : public std::streambuf {
public:
    explicit FailingStreamBuffer(std::string start) : start_(std::move(start))
    {
        setg(start_.data(), start_.data(), start_.data() + start_.size());
    }

protected:
    int_type underflow() override { throw std::ios_base::failure("device error"); }

private:
    std::string start_;
};

} // namespace wavenest::test
