#include "forms/ErrorBox.h"

#include "forms/Application.h"
#include "forms/internal/Canvas.h"
#include "forms/internal/FormWindow.h"
#include "forms/internal/Hints.h"
#include "forms/internal/WindowSystem.h"

#include <QApplication>
#include <QMessageBox>

std::string ErrorBoxText(const std::string& Message)
{
    // Compared unsigned, so the bytes of Cyrillic letters count as above '.'. "A?" becomes "A?.",
    // while "A!" stays.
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

    // A modal window that has just closed may still count as active until the
    // window system has said otherwise: the box then gives the keyboard back
    // to the main window.
    QWidget* WasActive = QApplication::activeWindow();
    if ((!WasActive || !WasActive->isVisible()) && Application && Application->MainForm())
        WasActive = &Application->MainForm()->Window();
    QString Text = ToQString(ErrorBoxText(Message));
    Text.replace(QChar(0), QChar(QChar::ReplacementCharacter));
    QMessageBox Box(QMessageBox::Critical, ToQString(Application ? Application->Title() : std::string()), Text,
                    QMessageBox::Ok);
    Box.setTextFormat(Qt::PlainText);
    Box.setWindowModality(Qt::ApplicationModal);
    Box.exec();
    WindowSystem::Reactivate(WasActive);
}
