#pragma once
// Private to the forms layer: the accessible objects of a form window, of
// its light controls and of its list box.

#include "forms/Controls.h"

#include <QAccessibleWidget>

#include <map>

class FormWindow;
class ListBoxWidget;

// A form window: its light controls in creation order, then its windowed
// controls. Every place it and its parts tell, and every point they are
// asked about, is in the screen's device pixels, those the pointer moves in
// (Qt's bridge passes them through as they are).
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(FormWindow* Window);
    ~FormAccessible() override;

    QString text(QAccessible::Text Kind) const override;
    QAccessible::Role role() const override;
    // Where the window lies on the screen, in device pixels.
    QRect rect() const override;
    int childCount() const override;
    QAccessibleInterface* child(int Index) const override;
    int indexOfChild(const QAccessibleInterface* Child) const override;
    QAccessibleInterface* childAt(int X, int Y) const override;

    FormWindow& Window() const;
    QAccessibleInterface* Of(TControl* Control) const;
    // The form's place (see TForm::PlaceLabels), if it has place labels; a
    // new one replaces it at each change of place.
    QAccessibleInterface* Place() const;
    QAccessibleInterface* RenewPlace();

    // Captions changed since the last announcement, with the caption each had.
    std::map<TLabel*, std::string> Unannounced;

private:
    int LightCount() const;
    bool HasPlace() const;
    mutable std::map<TControl*, QAccessible::Id> Ids;
    mutable QAccessible::Id PlaceId = 0;
};

QAccessibleInterface* CreateListAccessible(ListBoxWidget* List);
