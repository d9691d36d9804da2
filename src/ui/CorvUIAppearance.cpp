// The look of the entry fields and the site list (fonts, colours, labels,
// hidden fields) and the category names, as the database keeps them.

#include "ui/CorvUI.h"

#include "platform/FontColorQt.h"
#include "platform/QtText.h"
#include "sitedb/Database.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace wavenest {

namespace {

constexpr int ListLineHeight = 16;

// The caption of a label or of the URL-type group.
QString captionOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return QString();
}

void setCaption(QWidget* control, const QString& caption)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(caption);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(caption);
}

SiteField fieldOf(const QWidget* control) { return control->property("tag").toInt(); }

constexpr int InputBoxWidth = 360;

// An input box: the edited text on OK, the initial text on Cancel. It is
// wide enough for its caption and a name of some length.
QString inputBox(QWidget* parent, const QString& caption, const QString& prompt, const QString& initial)
{
    QInputDialog box(parent);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(initial);
    box.resize(std::max(InputBoxWidth, box.sizeHint().width()), box.sizeHint().height());
    return box.exec() == QDialog::Accepted ? box.textValue() : initial;
}

// The dialog opens on the font the control shows (a stored name that is not
// installed shows its metric twin); a family the user keeps keeps its stored
// name.
std::optional<QFont> chooseFont(QFontDialog* dialog, const QFont& initial)
{
    const QString shown = QFontInfo(initial).family();
    QFont start = initial;
    start.setFamilies({shown});
    dialog->setOption(QFontDialog::DontUseNativeDialog);
    dialog->setCurrentFont(start);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    QFont chosen = dialog->selectedFont();
    if (chosen.family() == shown)
        chosen.setFamilies(initial.families());
    return chosen;
}

// The dialog opens with the colour last chosen in it, not one it was
// cancelled on.
std::optional<QColor> chooseColor(QColorDialog* dialog)
{
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    if (dialog->selectedColor().isValid())
        dialog->setCurrentColor(dialog->selectedColor());
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->selectedColor();
}

// The shortcut keys of a pop-up menu's items act while the menu is open (a
// pop-up of its own hangs in no window, so Qt gives its items no keys): the
// item runs on the control the menu was opened on, and the menu closes.
class PopupMenuKeys : public QObject {
public:
    explicit PopupMenuKeys(QMenu* menu) : QObject(menu), menu_(menu) { menu->installEventFilter(this); }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QAction* item : menu_->actions()) {
            if (item->shortcut().isEmpty() || item->shortcut() != pressed || !item->isEnabled())
                continue;
            item->trigger();
            menu_->close();
            return true;
        }
        return false;
    }

private:
    QMenu* menu_;
};

} // namespace

void TCorvaneMainWindow::ApplyFieldAppearance()
{
    const Database& db = *SiteDatabase;
    SiteEntryGroupBox->ApplyAppearance(db);
    applyBackground(SitesListBox, db.GetListBoxColor());
    SetListFont(db.GetListBoxFont());
}

void TCorvaneMainWindow::SetListFont(const FontInfo& font)
{
    applyFont(SitesListBox, font);
    // Lines are 16 pixels high, or as high as a larger font needs.
    SitesListBox->SetItemHeight(std::max(ListLineHeight, QFontMetrics(SitesListBox->font()).height()));
    SitesListBox->viewport()->update();
}

// ---- the label pop-up

void TCorvaneMainWindow::OpenLabelMenu(QWidget* control, const QPoint& globalAt)
{
    labelMenuControl_ = control;
    ++labelMenuOpenings_;
    LabelMenu->popup(globalAt);
}

void TCorvaneMainWindow::ConnectAppearanceCommands()
{
    new PopupMenuKeys(LabelMenu);
    // The chosen item runs just after the menu has closed; once that moment
    // has passed, no control is the pop-up's own (Ctrl+H then does nothing).
    connect(LabelMenu, &QMenu::aboutToHide, this, [this] {
        const int opening = labelMenuOpenings_;
        QTimer::singleShot(0, this, [this, opening] {
            if (opening == labelMenuOpenings_)
                labelMenuControl_ = nullptr;
        });
    });
}

void TCorvaneMainWindow::ChangeLabelClick()
{
    QWidget* control = labelMenuControl_;
    if (!control)
        return;
    const QString old = captionOf(control);
    const QString answer = inputBox(this, "Change Field Name", "Old Field Name:\t" + old, old);
    SiteDatabase->SetFieldLabel(CurrentSiteType, fieldOf(control), answer.toStdString());
    setCaption(control, qt(SiteDatabase->GetFieldLabel(CurrentSiteType, fieldOf(control))));
    DatabaseChanged({DatabaseChangeKind::FieldLayoutChanged});
}

void TCorvaneMainWindow::ChangeFontClick()
{
    QWidget* control = labelMenuControl_;
    if (!control)
        return;
    const SiteField field = fieldOf(control);
    const std::optional<QFont> chosen = chooseFont(CorvaneFontDialog, control->font());
    if (!chosen)
        return;
    // Qt's font dialog offers no colour: the field keeps its text colour.
    const FontInfo font = toFontInfo(*chosen, SiteDatabase->GetFieldFont(field).Color());
    applyFont(control, font);
    SiteDatabase->SetFieldFont(field, font);
    DatabaseChanged({DatabaseChangeKind::FieldAppearanceChanged});
}

void TCorvaneMainWindow::ChangeColorClick()
{
    QWidget* control = labelMenuControl_;
    if (!control)
        return;
    const std::optional<QColor> chosen = chooseColor(CorvaneColorDialog);
    if (!chosen)
        return;
    const ColorValue color = toColorValue(*chosen);
    applyBackground(control, color);
    SiteDatabase->SetFieldColor(fieldOf(control), color);
    DatabaseChanged({DatabaseChangeKind::FieldAppearanceChanged});
}

void TCorvaneMainWindow::ChangeFontAllClick()
{
    QWidget* control = labelMenuControl_;
    if (!control)
        return;
    const std::optional<QFont> chosen = chooseFont(CorvaneFontDialog, control->font());
    if (!chosen)
        return;
    const FontInfo font = toFontInfo(*chosen, SiteDatabase->GetFieldFont(fieldOf(control)).Color());
    SiteEntryGroupBox->SetFontOfAll(font);
    for (SiteField field = 0; field < SiteFields::Count; ++field)
        SiteDatabase->SetFieldFont(field, font);
    DatabaseChanged({DatabaseChangeKind::FieldAppearanceChanged});
}

void TCorvaneMainWindow::ChangeColorAllClick()
{
    if (!labelMenuControl_)
        return;
    const std::optional<QColor> chosen = chooseColor(CorvaneColorDialog);
    if (!chosen)
        return;
    const ColorValue color = toColorValue(*chosen);
    SiteEntryGroupBox->SetLabelColorOfAll(color);
    for (SiteField field = 0; field < SiteFields::Count; ++field)
        SiteDatabase->SetFieldColor(field, color);
    DatabaseChanged({DatabaseChangeKind::FieldAppearanceChanged});
}

void TCorvaneMainWindow::HideFieldClick()
{
    QWidget* control = labelMenuControl_;
    if (!control)
        return;
    const SiteField field = fieldOf(control);
    SiteDatabase->SetFieldVisible(CurrentSiteType, field, false);
    SiteEntryGroupBox->HideField(field);
    DatabaseChanged({DatabaseChangeKind::FieldLayoutChanged});
}

// ---- the site list's pop-up

void TCorvaneMainWindow::ListBoxColorClick()
{
    const std::optional<QColor> chosen = chooseColor(CorvaneColorDialog);
    if (!chosen)
        return;
    const ColorValue color = toColorValue(*chosen);
    applyBackground(SitesListBox, color);
    SitesListBox->viewport()->update();
    SiteDatabase->SetListBoxColor(color);
    DatabaseChanged({DatabaseChangeKind::ListAppearanceChanged});
}

void TCorvaneMainWindow::ListBoxFontClick()
{
    const std::optional<QFont> chosen = chooseFont(CorvaneFontDialog, SitesListBox->font());
    if (!chosen)
        return;
    const FontInfo font = toFontInfo(*chosen, SiteDatabase->GetListBoxFont().Color());
    SetListFont(font);
    SiteDatabase->SetListBoxFont(font);
    DatabaseChanged({DatabaseChangeKind::ListAppearanceChanged});
}

void TCorvaneMainWindow::ChangeCategoryNameClick()
{
    const int category = CategoryTabSet->currentIndex();
    if (category < 0)
        return;
    const QString old = qt(SiteDatabase->GetCategoryName(category));
    const QString answer = inputBox(this, "Change Category Name", "Old Category Name:\t" + old, old);
    SiteDatabase->SetCategoryName(category, answer.toStdString());
    DatabaseChanged({DatabaseChangeKind::CategoryRenamed});
}

} // namespace wavenest
