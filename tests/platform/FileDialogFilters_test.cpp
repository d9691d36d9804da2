#include "platform/FileDialogs.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QFileDialog>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

namespace wavenest::test {
namespace {

// The names the dialog lists, once it lists the expected ones (or after a
// while, whatever it lists then).
std::string listedFiles(QFileDialog& dialog, const std::string& expected)
{
    // The name of the list inside Qt's own dialog; a native dialog has no such child, so the test
    // turns that off.
    auto* view = dialog.findChild<QListView*>("listView");
    if (!view)
        return "no file list";
    std::string listed;
    // The dialog reads the folder in the background, so the list is built anew until it fits. The
    // result of the wait is dropped: on a timeout the last list is returned and shows up in the
    // caller's failed comparison.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            QStringList names;
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                names << view->model()->index(row, 0, root).data().toString();
            names.sort(Qt::CaseInsensitive);
            listed = names.join(", ").toStdString();
            return listed == expected;
        },
        3000));
    return listed;
}

// Picks the filter of that index in the dialog's filter box as a user does.
void chooseFilter(QFileDialog& dialog, int index)
{
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_TRUE(types);
    types->setFocus();
    // Each key press moves one entry, so the index must be one the box has: past the last entry
    // the loop would not end.
    while (types->currentIndex() < index)
        QTest::keyClick(types, Qt::Key_Down);
    while (types->currentIndex() > index)
        QTest::keyClick(types, Qt::Key_Up);
}

struct FilterCase {
    const char* name;
    QStringList filters;
    int index;
    const char* listed;
    // How the program's dialogs are set up besides their filters.
    QFileDialog::Options options = {};
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
};

class FileDialogFilters : public ::testing::TestWithParam<FilterCase> {
protected:
    TempCurrentDir folder_;
};

TEST_P(FileDialogFilters, ListTheFilesTheirPlatformListed)
{
    for (const char* name : {"SITES.SDB", "home.sdb", "BOOKMARK.HTM", "bookmarks.html", "page.htmx", "MOSAIC.HOT",
                             "LIST.TXT", "out.Lst", "old.SIT", "README"})
        writeFileBytes(folder_.file(name), "x");
    const FilterCase& c = GetParam();
    QFileDialog dialog(nullptr, "Choose");
    dialog.setOptions(c.options | QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(c.mode);
    dialog.setNameFilters(c.filters);
    matchFiltersAsTheirPlatformDid(&dialog);
    dialog.setDirectory(QString::fromStdString(folder_.path().string()));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    chooseFilter(dialog, c.index);

    EXPECT_EQ(listedFiles(dialog, c.listed), c.listed);
    // The shown texts and their order stay; a dialog that hides the
    // patterns reports the chosen filter by its name.
    EXPECT_EQ(dialog.nameFilters(), c.filters);
    const QString chosen = c.filters.value(c.index);
    EXPECT_EQ(
        dialog.selectedNameFilter().toStdString(),
        (c.options & QFileDialog::HideNameFilterDetails ? chosen.left(chosen.indexOf(" (")) : chosen).toStdString());
}

const QStringList OpenFilters = {"Site Database (*.sdb)", "Bookmarks (*.htm)", "Hotlists (*.hot)", "All Files (*.*)"};

const FilterCase FilterCases[] = {
    {"databases_in_any_case", OpenFilters, 0, "home.sdb, SITES.SDB"},
    {"bookmarks_also_html", OpenFilters, 1, "BOOKMARK.HTM, bookmarks.html"},
    {"hotlists_in_capitals", OpenFilters, 2, "MOSAIC.HOT"},
    {"all_files_also_without_a_dot", OpenFilters, 3,
     "BOOKMARK.HTM, bookmarks.html, home.sdb, LIST.TXT, MOSAIC.HOT, old.SIT, out.Lst, page.htmx, README, "
     "SITES.SDB"},
    {"text_files_of_three_kinds", {"Text Files (*.txt *.lst *.sit)"}, 0, "LIST.TXT, old.SIT, out.Lst"},
    // A dialog that shows only the filters' names still lists by their patterns.
    {"text_files_with_the_patterns_hidden",
     {"Text Files (*.txt *.lst *.sit)"},
     0,
     "LIST.TXT, old.SIT, out.Lst",
     QFileDialog::HideNameFilterDetails,
     QFileDialog::AcceptSave},
    {"databases_with_the_patterns_hidden", OpenFilters, 0, "home.sdb, SITES.SDB", QFileDialog::HideNameFilterDetails},
};

INSTANTIATE_TEST_SUITE_P(Filters, FileDialogFilters, ::testing::ValuesIn(FilterCases), CaseName());

} // namespace
} // namespace wavenest::test
