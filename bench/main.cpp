// The benchmark program: every figure on a line of its own with its target.
//   wavenest_bench [--rounds=N] [GROUP...]
// groups: load, search, import, and through the widgets window, importdialog, summary
#include "BenchFigures.h"
#include "BenchGroups.h"

#include "sitedb/HeapTuning.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace wavenest::bench;

int main(int argc, char** argv)
{
    int rounds = 0; // 0: each group's own count
    std::vector<std::string> groups;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--rounds=", 0) == 0)
            rounds = std::atoi(argument.c_str() + 9);
        else if (!argument.empty() && argument[0] != '-')
            groups.push_back(argument);
        else {
            std::fprintf(stderr, "usage: %s [--rounds=N] [load] [search] [import] [window] [importdialog] [summary]\n",
                         argv[0]);
            return 2;
        }
    }
    const auto wanted = [&](const std::string& group) {
        if (groups.empty())
            return true;
        for (const std::string& g : groups)
            if (g == group)
                return true;
        return false;
    };
    const auto roundsOr = [&](int own) { return rounds > 0 ? rounds : own; };

    wavenest::tuneHeapForSiteRecords(); // as the program does
    Report report;
    if (wanted("load"))
        runLoadAndSave(report, roundsOr(15));
    if (wanted("search"))
        runSearchAndSiteList(report, roundsOr(11));
    if (wanted("import"))
        runImport(report, roundsOr(9));
#if defined(WAVENEST_BENCH_GUI)
    if (wanted("window"))
        runSiteListWindow(report, roundsOr(9));
    if (wanted("importdialog"))
        runImportDialog(report, roundsOr(3));
    if (wanted("summary"))
        runSummaryAndFind(report, roundsOr(5));
#endif
    return report.Summary() ? 0 : 1;
}
