#pragma once
// The groups of figures that the benchmark program runs.

namespace wavenest::bench {

class Report;

void RunLoadAndSave(Report& report, int rounds);
void RunSearchAndSiteList(Report& report, int rounds);
void RunImport(Report& report, int rounds);
// Through the widgets (offscreen).
void RunImportDialog(Report& report, int rounds);
void RunSiteListWindow(Report& report, int rounds);
void RunSummaryAndFind(Report& report, int rounds);

} // namespace wavenest::bench
