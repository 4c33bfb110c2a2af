#include "forms/Form.h"

#include "forms/Application.h"
#include "forms/ErrorBox.h"
#include "forms/internal/AccessibilityObserver.h"
#include "forms/internal/Canvas.h"
#include "forms/internal/FormWindow.h"
#include "forms/internal/TitleBar.h"
#include "forms/internal/WindowSystem.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPalette>
#include <QWindow>

TForm::TForm() : Native(std::make_unique<FormWindow>(*this)) { SetBorderStyle(bsNone); }

TForm::~TForm() = default;

void TForm::SetCaption(const std::string& Caption)
{
    CaptionText = Caption;
    UpdateWindowName();
}

std::string TForm::WindowName() const
{
    if (Native->BorderStyle == bsNone)
        return Application ? Application->Title() : std::string();
    return CaptionText;
}

void TForm::SetDescription(const std::string& Text)
{
    if (Text == DescriptionText)
        return;
    DescriptionText = Text;
    if (TAccessibilityObserver* Observer = AccessibilityObserver())
        Observer->DescriptionChanged(*this);
}

void TForm::UpdateWindowName() { Native->setWindowTitle(ToQString(WindowName())); }

void TForm::SetBorderStyle(TBorderStyle Style)
{
    Native->BorderStyle = Style;
    ApplyWindowFlags();
    UpdateWindowName();
}

void TForm::SetOwnerForm(TForm* Owner)
{
    OwnerForm = Owner;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags()
{
    const bool Visible = Native->isVisible();
    if (Native->BorderStyle == bsNone) {
        Native->setWindowFlags((OwnerForm ? Qt::Dialog : Qt::Window) | Qt::FramelessWindowHint);
    } else if (TitleBar::Needed()) {
        // Where the window system draws no frame, Qt's own would offer
        // minimise and maximise: the window draws its title bar itself.
        Native->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    } else {
        // A dialog frame: a title and a close button, neither minimised nor
        // maximised (and, with its fixed size, not resized).
        Native->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                               | Qt::MSWindowsFixedSizeDialogHint);
    }
    const QSize Client = Native->ClientSize();
    Native->TitleHeight = Native->BorderStyle != bsNone && TitleBar::Needed() ? TitleBar::Height : 0;
    Native->SetClientSize(Client);
    if (Visible)
        Native->show();
}

void TForm::SetClientSize(int Width, int Height)
{
    // No form is ever resized by the user. Asking the window system for the
    // one size (minimum = maximum) is also what makes tiling window managers
    // (i3, sway) float the window at that size instead of stretching it over
    // the screen, where the controls would no longer lie over their pictures.
    Native->SetClientSize(QSize(Width, Height));
}

void TForm::SetColor(TColor Color)
{
    Native->Color = Color;
    QPalette Palette = Native->palette();
    Palette.setColor(QPalette::Window, ToQColor(Color));
    Native->setPalette(Palette);
    Native->update();
}

int TForm::Left() const { return Native->Origin().x(); }
int TForm::Top() const { return Native->Origin().y(); }
void TForm::SetLeft(int NewLeft) { Native->SetOrigin(QPoint(NewLeft, Native->Origin().y())); }
void TForm::SetTop(int NewTop) { Native->SetOrigin(QPoint(Native->Origin().x(), NewTop)); }
int TForm::ClientWidth() const { return Native->ClientSize().width(); }
int TForm::ClientHeight() const { return Native->ClientSize().height(); }
bool TForm::Visible() const { return Native->isVisible(); }

bool TForm::StartSystemMove()
{
    if (!QGuiApplication::platformName().startsWith(QStringLiteral("wayland")) || !Native->windowHandle())
        return false;
    Native->CancelCapture();
    return Native->windowHandle()->startSystemMove();
}

void TForm::Show()
{
    if (OnShow)
        Dispatch([&] { OnShow(this); });
    if (Application && Application->Terminated())
        return;
    if (!Native->Placed) {
        Native->Placed = true;
        if (Position == poDesktopCenter) {
            Native->CentreOnDesktop();
            // An X11 window manager frames the window only once it is mapped.
            Native->CentreByFrame = QGuiApplication::platformName() == QLatin1String("xcb")
                                    && Native->BorderStyle != bsNone
                                    && Native->frameGeometry().size() == Native->size();
        }
    }
    if (OwnerForm) {
        // A dialog belongs to the main window while that is on the screen.
        // Before (the first topic selection) it belongs to the program as a
        // whole: a window manager may never map a dialog of a window that it
        // has not seen mapped.
        Native->winId();
        const bool OwnerShown = OwnerForm->Native->isVisible();
        Native->windowHandle()->setTransientParent(OwnerShown ? OwnerForm->Native->windowHandle() : nullptr);
    }
    if (Application && Application->MainForm() == this)
        Application->LoadRemainingFonts();
    Native->show();
    WindowSystem::KeepExactSize(Native.get());
    Native->raise();
    Native->activateWindow();
    // A windowed control (the list box) takes the keyboard focus.
    QWidget* First = Native->nextInFocusChain();
    if (First && First != Native.get() && Native->isAncestorOf(First))
        First->setFocus(Qt::ActiveWindowFocusReason);
    else
        Native->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm::ShowModal()
{
    Native->setWindowModality(Qt::ApplicationModal);
    QWidget* WasActive = QApplication::activeWindow();
    QEventLoop Loop;
    Native->ModalLoop = &Loop;
    Show();
    if (Native->isVisible() && !(Application && Application->Terminated()))
        Loop.exec();
    Native->ModalLoop = nullptr;
    if (Application)
        Application->LoadRemainingFonts();
    if (WasActive != Native.get())
        WindowSystem::Reactivate(WasActive);
}

void TForm::Close()
{
    Native->CentreByFrame = false;
    Native->hide();
    if (Native->ModalLoop)
        Native->ModalLoop->quit();
    if (Application && Application->MainForm() == this)
        Application->Terminate(0);
}
