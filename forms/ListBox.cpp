/*
 * Wraps a Qt list widget as a control of the form, one item per row. Rows presents that widget's
 * items as a string list and keeps no copy of its own, so a change made through Items() goes
 * straight to the widget. The widget is a child of the form's window, which deletes it. The colour
 * and font setters each edit the widget's current palette, so neither undoes the other's entries.
 */
#include "forms/ListBox.h"

#include "forms/internal/ListBoxWidget.h"

#include "forms/ErrorBox.h"
#include "forms/Form.h"
#include "forms/internal/Canvas.h"
#include "forms/internal/CursorTable.h"
#include "forms/internal/FormWindow.h"
#include "system/Errors.h"

#include <QApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QStyledItemDelegate>

namespace {

// Takes the width from the standard hint and the height from a variable it only refers to, so a
// later change of that variable needs no new delegate.
class FixedRowHeight : public QStyledItemDelegate {
public:
    FixedRowHeight(QObject* Parent, const int& height) : QStyledItemDelegate(Parent), Height(height) {}
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), Height);
    }

private:
    const int& Height;
};

} // namespace

class TListBox::Rows : public TStrings {
public:
    explicit Rows(ListBoxWidget& list) : List(list) {}

    void Clear() override { List.clear(); }
    void Add(const std::string& S) override
    {
        // Titles are shown as text, whatever they hold.
        auto* Item = new QListWidgetItem(ToQString(S));
        // ToQString decodes the text for display, so the original bytes are kept beside it and Get
        // can return them unchanged.
        Item->setData(Qt::UserRole, QByteArray::fromStdString(S));
        List.addItem(Item);
    }
    int Count() const override { return List.count(); }
    std::string Get(int Index) const override
    {
        // With three rows, 0 to 2 pass, while -1 and 3 throw before a null item could be
        // dereferenced.
        if (Index < 0 || Index >= List.count())
            throw EListError(Index);
        return List.item(Index)->data(Qt::UserRole).toByteArray().toStdString();
    }

private:
    ListBoxWidget& List;
};

TListBox::TListBox(TForm& Parent)
    : Widget(new ListBoxWidget(&Parent.Window(), *this)), RowList(std::make_unique<Rows>(*Widget))
{
    Widget->setSelectionMode(QAbstractItemView::SingleSelection);
    Widget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Widget->setUniformItemSizes(true);
    Widget->setFrameShape(QFrame::NoFrame);
    Widget->setItemDelegate(new FixedRowHeight(Widget, Widget->ItemHeight));
    Widget->setTextElideMode(Qt::ElideNone);
    Parent.Window().installEventFilter(Widget);
}

// Defined here because unique_ptr needs the complete Rows to delete it.
TListBox::~TListBox() = default;

void TListBox::SetBounds(int Left, int Top, int Width, int Height)
{
    Widget->setGeometry(Left, Top, Width, Height);
    Widget->FollowParent();
}

void TListBox::SetAlign(TAlign Align)
{
    Widget->Align = Align;
    Widget->FollowParent();
}

void TListBox::SetColor(TColor Color)
{
    QPalette Palette = Widget->palette();
    Palette.setColor(QPalette::Base, ToQColor(Color));
    Widget->setPalette(Palette);
}

void TListBox::SetFont(const TFont& Font)
{
    Widget->setFont(ToQFont(Font));
    QPalette Palette = Widget->palette();
    Palette.setColor(QPalette::Text, ToQColor(Font.Color));
    Palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    Palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    Widget->setPalette(Palette);
}

void TListBox::SetItemHeight(int Height)
{
    // The delegate reads this very field, so it is set before the new layout asks for row sizes.
    Widget->ItemHeight = Height;
    Widget->doItemsLayout();
}

void TListBox::SetCursor(TCursor Cursor)
{
    // Given when the events are next handled: the pointer can be over the
    // list only then, and a list made before the first window would
    // otherwise read the cursor's picture before that window is shown.
    QMetaObject::invokeMethod(
        Widget->viewport(),
        [List = Widget, Cursor] { List->viewport()->setCursor(CursorFor(Cursor, List->devicePixelRatioF())); },
        Qt::QueuedConnection);
}

TStrings& TListBox::Items() { return *RowList; }

bool TListBox::Selected(int Index) const
{
    // item() gives null for an index out of range, which then counts as not selected.
    const QListWidgetItem* Item = Widget->item(Index);
    return Item && Item->isSelected();
}

void TListBox::SetFocus() { Widget->setFocus(Qt::OtherFocusReason); }
