#pragma once
// Realistic data for the figures: varied names, hosts and notes, filled
// user fields, non-ASCII text, a few duplicates, and bookmark files of
// today's kind.

#include "sitedb/Database.h"

#include <filesystem>
#include <random>
#include <string>

namespace wavenest::bench {

// The titles of sites and bookmarks: varied words, or a few of about 40
// common ones, as real titles are ("How to", "Python", "- YouTube"), so that
// most runs of their letters stand in thousands of sites.
enum class Titles { Varied, CommonWords };

// A page of common-word title, with an address of its kind (a video, a wiki
// article, a question, a repository, a page of some site).
struct TitledAddress {
    std::string title;
    std::string address;
};

// Texts drawn from a vocabulary of real-looking words, some of them
// non-ASCII, and host names under varied top-level domains.
class TextMaker {
public:
    explicit TextMaker(unsigned seed) : random_(seed) { }

    std::string Words(int low, int high); // capitalised words
    TitledAddress CommonWordPage();
    std::string Sentence(std::size_t maxBytes);
    std::string Domain();
    std::string IpAddress();
    std::string Path();
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::mt19937 random_;
};

// Adds sites of all seven types (in the proportions of a real collection:
// half of them WWW) until the database holds count sites; about one in a
// hundred repeats an earlier site's name and host.
void fillMixedDatabase(Database& db, int count, unsigned seed = 42);
// Adds count WWW sites with realistic titles and addresses, in the category
// (-1: categories at random).
void fillWwwSites(Database& db, int count, unsigned seed = 7, int category = -1, Titles titles = Titles::Varied);

// A Netscape bookmark file: nested folders, dates, icons on one bookmark in
// four, entities and non-ASCII titles; one title in fifty is the name of a
// site of the known list (when given), and one in fifty repeats an earlier
// title of the file.
std::string bookmarkFile(int count, const TSiteList* known, unsigned seed = 7, Titles titles = Titles::Varied);

// A folder of its own, removed at the end.
struct ScratchFolder {
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string File(const std::string& name) const { return (Path / name).string(); }
    std::filesystem::path Path;
};

} // namespace wavenest::bench
