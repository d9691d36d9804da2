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
#include <QStringList>
#include <QTimer>

namespace wavenest {

namespace {

// A filter text "Name (pattern pattern ...)" parted into its name and its
// patterns; a text without parentheses is all patterns, as the dialog reads it.
const QRegularExpression& namedFilter()
{
    static const QRegularExpression named(QStringLiteral("^(.*)\\(([^()]*)\\)$"));
    return named;
}

QStringList patternsOf(const QString& filter)
{
    const QRegularExpressionMatch match = namedFilter().match(filter.trimmed());
    const QString patterns = match.hasMatch() ? match.captured(2) : filter;
    return patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The whole filter text of the chosen filter. A dialog that hides the
// patterns reports only the chosen filter's name.
QString chosenFilter(const QFileDialog* dialog)
{
    const QString chosen = dialog->selectedNameFilter();
    const QStringList filters = dialog->nameFilters();
    if (filters.contains(chosen))
        return chosen;
    for (const QString& filter : filters) {
        const QRegularExpressionMatch match = namedFilter().match(filter.trimmed());
        if (match.hasMatch() && match.captured(1).trimmed() == chosen.trimmed())
            return filter;
    }
    return chosen;
}

// A pattern that matches its letters in either case ("*.htm" -> "*.[hH][tT][mM]").
QString inAnyCase(const QString& pattern)
{
    QString result;
    for (const QChar c : pattern) {
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        if (lower == upper)
            result += c;
        else
            result += QLatin1Char('[') + lower + upper + QLatin1Char(']');
    }
    return result;
}

// Three-letter extensions whose files also carry a longer one: the old
// platform found those through their short names.
QStringList longForms(const QString& pattern)
{
    if (pattern.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive))
        return {pattern + QLatin1Char('l')};
    return {};
}

// The patterns the file list uses for the patterns of a filter.
QStringList listPatterns(const QStringList& patterns)
{
    QStringList result;
    for (const QString& pattern : patterns) {
        if (pattern == QLatin1String("*.*")) {
            result << QStringLiteral("*");
            continue;
        }
        result << inAnyCase(pattern);
        for (const QString& longer : longForms(pattern))
            result << inAnyCase(longer);
    }
    return result;
}

// Gives the dialog's file list the chosen filter's patterns as they matched.
void applyChosenFilter(QFileDialog* dialog)
{
    const QStringList patterns = patternsOf(chosenFilter(dialog));
    if (patterns.isEmpty())
        return;
    if (auto* model = dialog->findChild<QFileSystemModel*>())
        model->setNameFilters(listPatterns(patterns));
}

// The dialog sets its list's patterns itself whenever it shows and whenever
// the user picks a filter; this follows both.
class FilterFollower : public QObject {
public:
    explicit FilterFollower(QFileDialog* dialog) : QObject(dialog), dialog_(dialog)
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
                    SelectFileName(dialog);
                else
                    CloseCompletions(dialog);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The dialog puts its own text into the box as it shows: the selection
    // follows once that is done.
    static void SelectFileName(QFileDialog* dialog)
    {
        for (QLineEdit* box : dialog->findChildren<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            box->selectAll();
            QTimer::singleShot(0, box, [box = QPointer<QLineEdit>(box)] {
                if (box)
                    box->selectAll();
            });
        }
    }

    static void CloseCompletions(QFileDialog* dialog)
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

void matchFiltersAsTheirPlatformDid(QFileDialog* dialog) { new FilterFollower(dialog); }

} // namespace wavenest
