#pragma once

#include "sitedb/Database.h"
#include "sitedb/PasswordPrompt.h"
#include "sitedb/ProgressGauge.h"
#include "sitedb/SiteRecords.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wavenest::test {

// A gauge that records every position it was set to.
class FakeGauge : public ProgressGauge {
public:
    explicit FakeGauge(int maximum = 100) : maximum_(maximum) { }
    int maximum() const override { return maximum_; }
    void setPosition(int position) override { positions.push_back(position); }
    void processMessages() override { ++messagePasses; }

    std::vector<int> positions;
    int messagePasses = 0;

private:
    int maximum_;
};

// A prompt that answers with a given password (or Cancel) and counts calls.
class FakePrompt : public PasswordPrompt {
public:
    explicit FakePrompt(std::optional<std::string> answer) : answer_(std::move(answer)) { }
    std::optional<std::string> AskPassword() override
    {
        ++calls;
        return answer_;
    }
    int calls = 0;

private:
    std::optional<std::string> answer_;
};

inline std::vector<UserFieldInfo> userFields(const std::string& first = "--", const std::string& second = "--")
{
    return {UserFieldInfo("--", first), UserFieldInfo("--", second)};
}

inline std::shared_ptr<FTPInfo> makeFtp(const std::string& name, const std::string& host, std::uint8_t category = 0,
                                        const std::string& ip = "--")
{
    return std::make_shared<FTPInfo>(name, host, ip, "--", std::vector<std::string>{"--"}, userFields(), 3, 21,
                                     category, "anonymous", "me@here");
}

inline std::shared_ptr<WWWInfo> makeWww(const std::string& name, const std::string& host, std::uint8_t category = 0)
{
    return std::make_shared<WWWInfo>(name, host, "--", "--", std::vector<std::string>{"--"}, userFields(), 5, 80,
                                     category, 0);
}

// A database with one site of every type, with varied fields.
void fillSampleDatabase(Database& db);

// Every stored property of two databases is equal (layout, site types and
// each site of each list, in order).
void expectSameDatabase(const Database& expected, const Database& actual);

} // namespace wavenest::test
