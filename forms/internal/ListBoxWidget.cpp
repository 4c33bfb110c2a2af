/*
 * Carries out a double click without mouse events: one test of whether the list can be reached
 * guards both the request and its queued execution.
 */
#include "forms/internal/ListBoxWidget.h"

#include <QApplication>
#include <QPointer>

void ListBoxWidget::DoubleClickByAssistant(int Row)
{
    const auto Reaches = [](const ListBoxWidget* List, int At) {
        const QWidget* Modal = QApplication::activeModalWidget();
        // With 3 rows, At may be 0 to 2; -1 and 3 are refused.
        return List->isVisible() && List->isEnabled() && At >= 0 && At < List->count()
               && (!Modal || Modal == List->window());
    };
    if (!Reaches(this, Row))
        return;
    QPointer<ListBoxWidget> Guard(this);
    QMetaObject::invokeMethod(
        this,
        [Guard, Row, Reaches] {
            // Before this turn the list may have been destroyed, lost rows or been blocked by a
            // modal window.
            if (!Guard || !Reaches(Guard, Row))
                return;
            Guard->setCurrentRow(Row, QItemSelectionModel::ClearAndSelect);
            if (Guard->Owner.OnDblClick)
                Dispatch([&] { Guard->Owner.OnDblClick(&Guard->Owner); });
        },
        Qt::QueuedConnection);
}
