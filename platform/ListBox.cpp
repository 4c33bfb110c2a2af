#include "ListBox.h"

#include "Canvas.h"
#include "CursorTable.h"
#include "Errors.h"
#include "ErrorBox.h"
#include "Form.h"
#include "FormWindow.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include <utility>

class ListBoxWidget : public QListWidget {
public:
    ListBoxWidget(QWidget* Parent, TListBox& Owner) : QListWidget(Parent), Owner(Owner) {}

    TListBox& Owner;
    TAlign Align = alNone;
    int ItemHeight = 13;

    void FollowParent()
    {
        if (Align == alBottom && parentWidget())
            setGeometry(0, parentWidget()->height() - height(), parentWidget()->width(), height());
    }

protected:
    // The list's own rules, not the toolkit's: only the left button picks,
    // a press below the rows keeps the choice, Ctrl adds nothing, and the
    // user can change the single selection but never empty it.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& Index, const QEvent* Event) const override
    {
        if (!Index.isValid() || (Event && Event->type() == QEvent::MouseButtonRelease))
            return QItemSelectionModel::NoUpdate;
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }

    void mousePressEvent(QMouseEvent* Event) override
    {
        if (Event->button() == Qt::LeftButton)
            QListWidget::mousePressEvent(Event);
    }

    // A left double click anywhere in the list counts, on a row or below the
    // rows; the other buttons' do nothing. It is reported when its button
    // comes up: a window that it closes while the button is still down
    // would leave the toolkit sending the pointer's moves over the next
    // window to the closed one.
    void mouseDoubleClickEvent(QMouseEvent* Event) override
    {
        if (Event->button() != Qt::LeftButton)
            return;
        QListWidget::mouseDoubleClickEvent(Event);
        DoubleClicked = true;
    }

    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        if (Event->button() != Qt::LeftButton)
            return;
        QListWidget::mouseReleaseEvent(Event);
        if (std::exchange(DoubleClicked, false) && Owner.OnDblClick)
            Dispatch([&] { Owner.OnDblClick(&Owner); });
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == parentWidget() && Event->type() == QEvent::Resize)
            FollowParent();
        return QListWidget::eventFilter(Watched, Event);
    }

private:
    bool DoubleClicked = false;
};

namespace {

class FixedRowHeight : public QStyledItemDelegate {
public:
    FixedRowHeight(QObject* Parent, const int& Height) : QStyledItemDelegate(Parent), Height(Height) {}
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
    explicit Rows(ListBoxWidget& List) : List(List) {}

    void Clear() override { List.clear(); }
    void Add(const std::string& S) override
    {
        // Titles are shown as text, whatever they hold.
        auto* Item = new QListWidgetItem(ToQString(S));
        Item->setData(Qt::UserRole, QByteArray::fromStdString(S));
        List.addItem(Item);
    }
    int Count() const override { return List.count(); }
    std::string Get(int Index) const override
    {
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
    Widget->ItemHeight = Height;
    Widget->doItemsLayout();
}

void TListBox::SetCursor(TCursor Cursor)
{
    Widget->viewport()->setCursor(CursorFor(Cursor, Widget->devicePixelRatioF()));
}

TStrings& TListBox::Items() { return *RowList; }

bool TListBox::Selected(int Index) const
{
    const QListWidgetItem* Item = Widget->item(Index);
    return Item && Item->isSelected();
}

void TListBox::SetFocus() { Widget->setFocus(Qt::OtherFocusReason); }
