/*
 * Shows a modal error message, first ending hints and mouse captures, and afterwards reactivates
 * the window that was active.
 */
#include "ErrorBox.h"

#include "Application.h"
#include "Canvas.h"
#include "FormWindow.h"
#include "Hints.h"

#include <QApplication>
#include <QMessageBox>

std::string ErrorBoxText(const std::string& Message)
{
    // Compared unsigned, so bytes above 127 also count as greater: "Failed" gains a dot, while
    // "Failed." and "Failed!" stay unchanged.
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.')
        return Message + ".";
    return Message;
}

void ShowErrorBox(const std::string& Message)
{
    Hints::Cancel();
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (auto* Form = dynamic_cast<FormWindow*>(Window))
            Form->CancelCapture();

    QWidget* WasActive = QApplication::activeWindow();
    QMessageBox Box(QMessageBox::Critical, ToQString(Application ? Application->Title() : std::string()),
                    ToQString(ErrorBoxText(Message)), QMessageBox::Ok);
    Box.setTextFormat(Qt::PlainText);
    Box.setWindowModality(Qt::ApplicationModal);
    Box.exec();
    if (WasActive)
        WasActive->activateWindow();
}
