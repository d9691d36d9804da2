#include "platform/FileDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace wavenest {

namespace {

// The patterns of a filter text "Name (pattern pattern ...)", or the whole
// text when it has no parentheses, as the dialog reads them.
QStringList patternsOf(const QString& filter)
{
    static const QRegularExpression named(QStringLiteral("^(.*)\\(([^()]*)\\)$"));
    const QRegularExpressionMatch match = named.match(filter.trimmed());
    const QString patterns = match.hasMatch() ? match.captured(2) : filter;
    return patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Gives the dialog's file list the chosen filter's patterns with "*.*" as "*".
void applyChosenFilter(QFileDialog* dialog)
{
    QStringList patterns = patternsOf(dialog->selectedNameFilter());
    if (!patterns.contains(QStringLiteral("*.*")))
        return;
    patterns.replaceInStrings(QRegularExpression(QStringLiteral("^\\*\\.\\*$")), QStringLiteral("*"));
    if (auto* model = dialog->findChild<QFileSystemModel*>())
        model->setNameFilters(patterns);
}

// The dialog sets its list's patterns itself whenever it shows and whenever
// the user picks a filter; this follows both.
class StarDotStarFollower : public QObject {
public:
    explicit StarDotStarFollower(QFileDialog* dialog) : QObject(dialog), dialog_(dialog)
    {
        dialog->installEventFilter(this);
        connect(dialog, &QFileDialog::filterSelected, this, [this] { applyChosenFilter(dialog_); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog_ && event->type() == QEvent::Show)
            applyChosenFilter(dialog_);
        return QObject::eventFilter(watched, event);
    }

private:
    QFileDialog* dialog_;
};

// Watches the application's file dialogs as they show and hide.
class FileDialogTidier : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide) {
            if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
                if (type == QEvent::Show)
                    selectFileName(dialog);
                else
                    closeCompletions(dialog);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The dialog puts its own text into the box as it shows: the selection
    // follows once that is done.
    static void selectFileName(QFileDialog* dialog)
    {
        for (QLineEdit* box : dialog->findChildren<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            box->selectAll();
            QTimer::singleShot(0, box, [box = QPointer<QLineEdit>(box)] {
                if (box)
                    box->selectAll();
            });
        }
    }

    static void closeCompletions(QFileDialog* dialog)
    {
        for (QCompleter* completer : dialog->findChildren<QCompleter*>()) {
            QAbstractItemView* list = completer->popup();
            if (list && list->isVisible())
                list->hide();
        }
    }
};

} // namespace

void tidyFileDialogs(QApplication& app)
{
    static QPointer<FileDialogTidier> tidier;
    if (tidier)
        return;
    tidier = new FileDialogTidier(&app);
    app.installEventFilter(tidier);
}

void letStarDotStarMatchEveryFile(QFileDialog* dialog) { new StarDotStarFollower(dialog); }

} // namespace wavenest
