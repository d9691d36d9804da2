/*
 * Narrows a file dialog to folders and executable files by a filter model between the dialog and
 * its file system model.
 */
#include "platform/ProgramFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace wavenest {

namespace {

class ProgramFilesOnly : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        // Without a file system model beneath there is nothing to test, so the row stays.
        if (!files)
            return true;
        const QFileInfo file = files->fileInfo(files->index(row, 0, parent));
        return file.isDir() || file.isExecutable();
    }
};

} // namespace

void offerOnlyPrograms(QFileDialog* dialog, const QString& filterName)
{
    // A native dialog does not use the proxy model, so Qt's own is needed.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    // The pattern lets every name through to the proxy; the option above keeps it out of the shown
    // name.
    dialog->setNameFilter(filterName + QStringLiteral(" (*)"));
    dialog->setDefaultSuffix(QString());
    // The dialog does not take ownership of a proxy, so the proxy is made its child.
    dialog->setProxyModel(new ProgramFilesOnly(dialog));
}

} // namespace wavenest
