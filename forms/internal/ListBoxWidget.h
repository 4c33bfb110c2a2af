#pragma once
// Private to the forms layer: the Qt list behind a TListBox.

#include "forms/ErrorBox.h"
#include "forms/ListBox.h"

#include <QListWidget>
#include <QMouseEvent>

#include <utility>

class ListBoxWidget : public QListWidget {
public:
    ListBoxWidget(QWidget* Parent, TListBox& owner) : QListWidget(Parent), Owner(owner) {}

    TListBox& Owner;
    TAlign Align = alNone;
    int ItemHeight = 13;

    // A double click on a row asked for by assistive technology: the row is
    // selected, as the first click of a double click selects it, and the
    // double click is reported, on the next turn of the event loop (the
    // asking call returns first, though the handler may close the window).
    // Nothing happens where a click could not reach the list.
    void DoubleClickByAssistant(int Row);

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
