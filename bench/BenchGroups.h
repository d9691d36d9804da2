#pragma once
// The groups of figures that the benchmark program runs.

namespace wavenest::bench {

class Report;

void runLoadAndSave(Report& report, int rounds);
void runSearchAndSiteList(Report& report, int rounds);
void runImport(Report& report, int rounds);
// Through the widgets (offscreen).
void runImportDialog(Report& report, int rounds);
void runSiteListWindow(Report& report, int rounds);
void runSummaryAndFind(Report& report, int rounds);

} // namespace wavenest::bench
