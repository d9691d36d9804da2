#include "platform/FileDialogs.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QStringList>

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
    const QStringList patterns = patternsOf(dialog->selectedNameFilter());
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

} // namespace

void matchFiltersAsTheirPlatformDid(QFileDialog* dialog) { new FilterFollower(dialog); }

} // namespace wavenest
