/*
 * Checks what tidyFileDialogs adds to Qt's file dialogs: the completion list closes along with its
 * dialog, and a dialog opened again has its last name selected. The user's steps are queued on a
 * ModalBox before exec(), which blocks until the dialog closes, and are carried out while it runs.
 */
#include "platform/FileDialogs.h"

#include "support/TempDir.h"
#include "support/gui_ModalBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace wavenest {
namespace {

using test::ModalBox;

class FileDialogCare : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cast relies on the test program having created a QApplication and not a plain
        // QCoreApplication.
        tidyFileDialogs(*static_cast<QApplication*>(QCoreApplication::instance()));
        for (const char* name : {"alpha.sdb", "alpine.sdb"})
            test::writeFileBytes(folder_.file(name), "x");
        dialog_.setOption(QFileDialog::DontUseNativeDialog);
        dialog_.setFileMode(QFileDialog::ExistingFile);
        dialog_.setDirectory(QString::fromStdString(folder_.path().string()));
    }

    QString path(const char* name) const { return QString::fromStdString(folder_.file(name).string()); }

    // Declared before the dialog, so the dialog is destroyed while its folder still exists.
    test::TempCurrentDir folder_;
    QFileDialog dialog_{nullptr, "Open"};
};

// A path typed with the completion list open and Enter: the dialog closes
// and its list goes with it.
TEST_F(FileDialogCare, ClosesWithItsCompletionList)
{
    // Becomes null if the list is deleted, so the last checks can tell a hidden list from one that
    // is gone.
    QPointer<QAbstractItemView> completions;
    ModalBox boxes;
    boxes.expect("Open")
        .typeInto("fileNameEdit", path("al"))
        .inspect([&](QWidget* box) {
            // "al" fits both alpha.sdb and alpine.sdb, so the list has something to show. The
            // "pha.sdb" typed afterwards completes the path to alpha.sdb.
            auto* name = box->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(name && name->completer());
            completions = name->completer()->popup();
            EXPECT_TRUE(QTest::qWaitFor([&] { return completions && completions->isVisible(); }, 5000))
                << "the completion list shows the two names";
        })
        .type("pha.sdb")
        .key(Qt::Key_Return);
    ASSERT_EQ(dialog_.exec(), QDialog::Accepted);
    boxes.verify();
    EXPECT_EQ(dialog_.selectedFiles().value(0), path("alpha.sdb"));
    QTest::qWait(50);
    ASSERT_TRUE(completions);
    EXPECT_FALSE(completions->isVisible());
}

// Opened again, the dialog shows the last name selected: what the user types
// replaces it.
TEST_F(FileDialogCare, OpensWithTheLastNameSelected)
{
    // The same dialog runs twice, so the second round meets the name left by the first. Were it
    // not selected, the typed path would be added to the old text and the wrong file, or none,
    // would be chosen.
    for (const char* name : {"alpha.sdb", "alpine.sdb"}) {
        SCOPED_TRACE(name);
        QString shown, selected;
        ModalBox boxes;
        boxes.expect("Open")
            .inspect([&](QWidget* box) {
                auto* edit = box->findChild<QLineEdit*>("fileNameEdit");
                ASSERT_TRUE(edit);
                shown = edit->text();
                selected = edit->selectedText();
            })
            .type(path(name))
            .key(Qt::Key_Return);
        ASSERT_EQ(dialog_.exec(), QDialog::Accepted);
        boxes.verify();
        EXPECT_EQ(selected.toStdString(), shown.toStdString()) << "all of the name is selected";
        EXPECT_EQ(dialog_.selectedFiles().value(0).toStdString(), path(name).toStdString());
    }
}

} // namespace
} // namespace wavenest
