// The site headers dialog: the title and site type headers of site lists.
#include "ui/Sitehdrs.h"

#include "platform/Forms.h"
#include "platform/HelpContext.h"
#include "platform/HelpWindow.h"
#include "platform/MemoBox.h"
#include "platform/QtText.h"
#include "settings/Errors.h"
#include "sitedb/Database.h"
#include "sitedb/SiteTypeIndexes.h"
#include "ui/ProbDlg.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace wavenest {

TSiteHeadersDialog::TSiteHeadersDialog(QWidget* parent) : QDialog(parent, DialogFormFlags)
{
    setUpDialogForm(this, QStringLiteral("SiteHeadersDialog"), tr("Site Headers"), 577, 289);
    setFormColour(this, QColor(0, 0, 128));

    SiteHeadersBevel = new QFrame(this);
    SiteHeadersBevel->setObjectName("SiteHeadersBevel");
    SiteHeadersBevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    SiteHeadersBevel->setGeometry(8, 8, 465, 273);
    SiteHeadersLabel = colouredLabel(this, "SiteHeadersLabel", tr("Edit the various headers for the site list:"),
                                     Qt::white, QRect(16, 14, 450, 16));

    auto* memo = new MemoBox(this);
    memo->SetPasteLineLimit(LineLimit);
    SiteHeadersMemo = memo;
    SiteHeadersMemo->setObjectName("SiteHeadersMemo");
    SiteHeadersMemo->setGeometry(16, 34, 449, 214);
    SiteHeadersMemo->setFont(namedFont(QStringLiteral("Courier New"), 10));
    SiteHeadersMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    SiteHeadersMemo->setTabChangesFocus(false); // the Tab key types a tab
    SiteHeadersTabSet = new QTabBar(this);
    SiteHeadersTabSet->setObjectName("SiteHeadersTabSet");
    SiteHeadersTabSet->setGeometry(16, 248, 449, 26);
    // The tabs keep the usual colours on the navy form.
    QPalette usual = QApplication::palette();
    usual.setResolveMask(~QPalette::ResolveMask(0)); // every role its own, none the form's
    SiteHeadersTabSet->setPalette(usual);
    SiteHeadersTabSet->setAutoFillBackground(true);
    SiteHeadersTabSet->setFont(formFont(false));
    SiteHeadersTabSet->setShape(QTabBar::RoundedSouth);
    SiteHeadersTabSet->setUsesScrollButtons(true);
    SiteHeadersTabSet->setExpanding(false);
    SiteHeadersTabSet->addTab(tr("Title"));
    for (int t = 0; t < SiteTypes::Used; ++t)
        SiteHeadersTabSet->addTab(QString());

    OKBtn = dialogButton(this, "OKBtn", tr("OK"), QRect(484, 8, 85, 27));
    OKBtn->setDefault(false);
    CancelBtn = dialogButton(this, "CancelBtn", tr("Cancel"), QRect(484, 40, 85, 27));
    HelpBtn = dialogButton(this, "HelpBtn", tr("&Help"), QRect(484, 72, 85, 27));

    setHelpContext(HelpBtn, HelpTopic::SiteHeaders);
    setHelpContext(static_cast<QWidget*>(this), HelpTopic::SiteHeaders);
    connect(SiteHeadersTabSet, &QTabBar::currentChanged, this, &TSiteHeadersDialog::SiteHeadersTabSetChange);
    connect(OKBtn, &QPushButton::clicked, this, &TSiteHeadersDialog::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { showHelpTopic(helpContext(HelpBtn)); });
    connect(memo, &MemoBox::pasteRefused, this, &TSiteHeadersDialog::RefuseLongPaste);
    connect(SiteHeadersMemo, &QPlainTextEdit::textChanged, this, &TSiteHeadersDialog::RefuseLongLines);
    connect(SiteHeadersMemo, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!restoring_)
            acceptedCursor_ = SiteHeadersMemo->textCursor().position();
    });
    SiteHeadersMemo->setFocus();
    centreOnScreen(this);
}

// A text ending in a line break keeps its last empty line: "a\n" gives the two lines "a" and "".
HeaderLineList TSiteHeadersDialog::MemoLines(const QString& text)
{
    // Every line the memo shows is a line of the text, an empty last one
    // too; an empty memo is no text at all.
    HeaderLineList lines;
    if (text.isEmpty())
        return lines;
    for (const QString& part : text.split(QLatin1Char('\n')))
        lines.push_back(part.toStdString());
    return lines;
}

// Joins with breaks between the lines and none after the last, which makes it the inverse of
// MemoLines(). The one exception is a list of a single empty line: it joins to an empty text, and
// that comes back as no lines.
QString TSiteHeadersDialog::MemoText(const HeaderLineList& lines)
{
    QStringList parts;
    for (const std::string& line : lines)
        parts << QString::fromStdString(line);
    return parts.join(QLatin1Char('\n'));
}

void TSiteHeadersDialog::InitSiteHeadersDialog(Database& database, TIniData& settings)
{
    SiteDatabase = &database;
    Settings = &settings;
    CurrentHeader = HeaderIndex::Title;
    settings.ReadHeaderLines();
    for (const HeaderIndex i : AllHeaders)
        HeaderTexts[entryOfHeader(i)] = &settings.GetHeaderLines(i);
    OnActivate();
    const QSignalBlocker quiet(SiteHeadersTabSet);
    SiteHeadersTabSet->setCurrentIndex(tabOfHeader(CurrentHeader));
    ShowHeader();
}

void TSiteHeadersDialog::OnActivate()
{
    if (!SiteDatabase)
        return;
    for (SiteType t = 0; t < SiteTypes::Used; ++t)
        SiteHeadersTabSet->setTabText(tabOfHeader(headerFor(t)),
                                      QString::fromStdString(SiteDatabase->GetSiteTypeName(t)));
}

void TSiteHeadersDialog::StoreMemo()
{
    if (HeaderLineList* text = HeaderTexts[entryOfHeader(CurrentHeader)])
        *text = MemoLines(SiteHeadersMemo->toPlainText());
}

void TSiteHeadersDialog::ShowHeader()
{
    const HeaderLineList* text = HeaderTexts[entryOfHeader(CurrentHeader)];
    SiteHeadersMemo->setPlainText(text ? MemoText(*text) : QString());
    acceptedText_ = SiteHeadersMemo->toPlainText();
    acceptedCursor_ = 0;
}

void TSiteHeadersDialog::SiteHeadersTabSetChange(int tab)
{
    StoreMemo();
    CurrentHeader = headerOfTab(tab);
    ShowHeader();
}

void TSiteHeadersDialog::RefuseLongLines()
{
    // The setPlainText() below emits textChanged and so comes back here; the flag stops that inner
    // call.
    if (restoring_)
        return;
    // Each block is one line of the memo, as wrapping plays no part in blocks. All of them are
    // checked, because a paste can change several at once; a line of exactly LineLimit characters
    // passes.
    for (QTextBlock block = SiteHeadersMemo->document()->firstBlock(); block.isValid(); block = block.next()) {
        if (characterCount(block.text()) > LineLimit) {
            restoring_ = true;
            SiteHeadersMemo->setPlainText(acceptedText_);
            QTextCursor cursor = SiteHeadersMemo->textCursor();
            // The remembered position may lie past the end of the restored text: position 12 in a
            // text of 10 characters becomes 10.
            cursor.setPosition(std::min(acceptedCursor_, static_cast<int>(acceptedText_.size())));
            SiteHeadersMemo->setTextCursor(cursor);
            restoring_ = false;
            QApplication::beep();
            return;
        }
    }
    acceptedText_ = SiteHeadersMemo->toPlainText();
}

void TSiteHeadersDialog::RefuseLongPaste()
{
    ShowProblem(QStringLiteral("Pasting this text would make a line longer than %1 characters.").arg(LineLimit),
                QStringLiteral("A header line holds at most %1 characters. Break the text into shorter lines, "
                               "then paste it again.")
                    .arg(LineLimit),
                HelpTopic::SiteHeaders);
    SiteHeadersMemo->setFocus();
}

void TSiteHeadersDialog::OKBtnClick()
{
    StoreMemo();
    // The settings file keeps an empty line as "--", so a line of just that
    // comes back empty: say so rather than change the user's text unasked.
    QStringList marked;
    int firstTab = -1;
    for (int tab = 0; tab < SiteHeadersTabSet->count(); ++tab) {
        const HeaderLineList* text = HeaderTexts[entryOfHeader(headerOfTab(tab))];
        if (text && std::find(text->begin(), text->end(), std::string(EmptyFieldMarker)) != text->end()) {
            marked << SiteHeadersTabSet->tabText(tab);
            if (firstTab < 0)
                firstTab = tab;
        }
    }
    if (!marked.isEmpty()) {
        QMessageBox warning(QMessageBox::Warning, tr("Warning"),
                            tr("A line of only \"--\" is how the settings file marks an empty line: in the %1 "
                               "header it will be stored as an empty line. To store it so, press OK. To change it, "
                               "press Cancel.")
                                .arg(marked.join(QStringLiteral(", "))),
                            QMessageBox::Ok | QMessageBox::Cancel, this);
        setHelpContext(&warning, HelpTopic::SiteHeaders);
        if (warning.exec() != QMessageBox::Ok) {
            SiteHeadersTabSet->setCurrentIndex(firstTab);
            SiteHeadersMemo->setFocus();
            return;
        }
    }

    for (const HeaderIndex i : AllHeaders)
        Settings->SetHeaderLines(i, *HeaderTexts[entryOfHeader(i)]);
    try {
        Settings->WriteHeaderLines();
    } catch (const WavenestError& error) {
        ShowProblem(std::string(error.what()),
                    std::string("Make the settings file WAVENEST.INI writable, then press OK again. The texts are "
                                "still in the dialog."),
                    HelpTopic::SiteHeaders);
        return;
    }
    accept();
}

bool TSiteHeadersDialog::event(QEvent* event)
{
    // Names the tabs afresh, so that a type renamed while this dialog was in the background shows
    // its new name.
    if (event->type() == QEvent::WindowActivate)
        OnActivate();
    return QDialog::event(event);
}

} // namespace wavenest
