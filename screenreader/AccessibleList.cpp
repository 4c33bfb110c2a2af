/*
 * Describes a list box to assistive technology as one list object with a child object for each
 * row. CreateListAccessible makes the list object, which makes and registers a row object the
 * first time that row is asked for and then keeps its id under the row number. A row object holds
 * only a guarded pointer to the list box and its number, and looks the item up again at each
 * question, so its answers follow the list's present contents. An action on a row goes back to the
 * list box as a double click.
 */
#include "screenreader/AccessibleTree.h"

#include "forms/Form.h"
#include "forms/internal/DevicePixels.h"
#include "forms/internal/FormWindow.h"
#include "forms/internal/ListBoxWidget.h"
#include "forms/internal/Pictures.h"

#include <QAccessible>
#include <QPointer>
#include <QScrollBar>

#include <cmath>

namespace {

// One row of the list, as shown: it is not showing while its window is
// hidden or while it is scrolled out of sight.
// Its action opens the row's title, as a double click on it does.
class RowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(ListBoxWidget& list, int row) : List(&list), Row(row) {}

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        // The result is a void*, so the cast to the action base has to come first: that base need
        // not lie at the same address as the object itself.
        return Type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& Name) override
    {
        if (Name == pressAction() && List)
            List->DoubleClickByAssistant(Row);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // A row object can outlast its row; it turns invalid when the list shrinks below its number or
    // the list box is destroyed.
    bool isValid() const override { return Item() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return List ? List->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(List.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text Kind) const override
    {
        return Kind == QAccessible::Name && Item() ? Item()->text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QRect rect() const override
    {
        if (!Item())
            return {};
        // Item() was not null, so List is not null either. The item's rectangle is relative to the
        // viewport, not to the list box's outer edge.
        return DevicePixels::OnDesktop(*List->viewport(), QRectF(List->visualItemRect(Item())));
    }

    QAccessible::State state() const override
    {
        QAccessible::State State;
        const QListWidgetItem* Shown = Item();
        if (!Shown) {
            State.invalid = true;
            return State;
        }
        State.selectable = true;
        State.focusable = true;
        State.selected = Shown->isSelected();
        State.focused = List->hasFocus() && List->currentItem() == Shown;
        // A row partly in sight counts as showing: in a viewport 100 high, a row starting at 99
        // shows and one starting at 100 does not.
        State.invisible = !List->isVisible() || !List->viewport()->rect().intersects(List->visualItemRect(Shown));
        return State;
    }

private:
    QListWidgetItem* Item() const { return List && Row < List->count() ? List->item(Row) : nullptr; }

    QPointer<ListBoxWidget> List;
    int Row;
};

// The list and its rows, named by the words of the picture that heads it.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(ListBoxWidget* List) : QAccessibleWidget(List, QAccessible::List) {}
    ~ListAccessible() override
    {
        for (const auto& [Row, Id] : Ids)
            QAccessible::deleteAccessibleInterface(Id);
    }

    QString text(QAccessible::Text Kind) const override
    {
        return Kind == QAccessible::Name ? HeadingWords() : QAccessibleWidget::text(Kind);
    }
    QRect rect() const override
    {
        return List().isVisible() ? DevicePixels::OnDesktop(List(), QRectF(List().rect())) : QRect();
    }
    int childCount() const override { return List().count(); }
    QAccessibleInterface* child(int Row) const override
    {
        if (Row < 0 || Row >= List().count())
            return nullptr;
        auto Found = Ids.find(Row);
        // Each row keeps one object, because indexOfChild recognises a child by its pointer.
        if (Found == Ids.end())
            Found = Ids.emplace(Row, QAccessible::registerAccessibleInterface(new RowAccessible(List(), Row))).first;
        return QAccessible::accessibleInterface(Found->second);
    }
    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        // Ids keeps rows the list no longer has: after shrinking from ten rows to four, the object
        // of row 6 is found but answers -1.
        for (const auto& [Row, Id] : Ids)
            if (QAccessible::accessibleInterface(Id) == Child)
                return Row < List().count() ? Row : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int X, int Y) const override
    {
        // A device pixel of the screen, by its centre.
        const QPointF Local = DevicePixels::InWidget(*List().viewport(), QPointF(X + 0.5, Y + 0.5));
        // Rounds down, since a plain cast would turn -0.4 into 0 and move a point just outside the
        // viewport onto its edge.
        QListWidgetItem* Item = List().itemAt(QPoint(int(std::floor(Local.x())), int(std::floor(Local.y()))));
        return Item ? child(List().row(Item)) : nullptr;
    }

private:
    ListBoxWidget& List() const { return *static_cast<ListBoxWidget*>(widget()); }

    // The words of a picture of the same form that the list's top edge
    // touches or overlaps from below: the list's heading.
    QString HeadingWords() const
    {
        auto* Window = dynamic_cast<FormWindow*>(List().parentWidget());
        if (!Window)
            return {};
        const QRect Own = List().geometry();
        for (TControl* Control : Window->Owner.Controls()) {
            auto* Picture = dynamic_cast<TImage*>(Control);
            if (!Picture || PictureWords(Picture->Picture).isEmpty())
                continue;
            const TRect B = Picture->Bounds();
            const QRect Heading(B.Left, B.Top, B.Width, B.Height);
            // bottom() is the last pixel inside, hence the + 1: a picture at 10 with height 30
            // heads a list starting at 40, but not one at 41. The first match in the form's
            // control order wins.
            if (Heading.top() < Own.top() && Heading.bottom() + 1 >= Own.top() && Heading.left() < Own.right()
                && Heading.right() > Own.left())
                return PictureWords(Picture->Picture);
        }
        return {};
    }

    mutable std::map<int, QAccessible::Id> Ids;
};

} // namespace

QAccessibleInterface* CreateListAccessible(ListBoxWidget* List) { return new ListAccessible(List); }
