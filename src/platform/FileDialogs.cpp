#include "platform/FileDialogs.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QRegularExpression>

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

} // namespace

void letStarDotStarMatchEveryFile(QFileDialog* dialog) { new StarDotStarFollower(dialog); }

} // namespace wavenest
