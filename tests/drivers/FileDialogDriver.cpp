/*
 * Operates a running Qt file dialog through its child widgets, which are found by Qt's internal
 * object names. InNextFileDialog polls with a timer until a file dialog is the active modal
 * widget, then runs the caller's steps inside that dialog's event loop on a handle that merely
 * borrows the dialog. Whatever reads or clicks rows first waits for the folder view to settle,
 * since the rows arrive while events are processed. PressOpen starts a second poll, because a
 * message box raised by the click would otherwise block it. File names are converted between bytes
 * and QString by QFile; other texts are UTF-8.
 */
#include "tests/drivers/FileDialogDriver.h"

#include "forms/internal/FormWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace FileDialogDriver {
namespace {

// The dialog reads folders on a thread of its own; a test that gives it
// longer than this has found a fault, not a slow machine.
constexpr int LoadTimeoutMs = 3000;

// The dialog has a list view and a detail view and shows one of them at a time. The object names
// keep other item views, such as the side bar, from being taken. Callers treat null as nothing
// listed.
QAbstractItemView* VisibleView(QFileDialog& Dialog)
{
    for (QAbstractItemView* View : Dialog.findChildren<QAbstractItemView*>())
        if (View->isVisible() && (View->objectName() == "listView" || View->objectName() == "treeView"))
            return View;
    return nullptr;
}

std::vector<std::string> NamesIn(const QAbstractItemView& View)
{
    std::vector<std::string> Names;
    const QAbstractItemModel& Model = *View.model();
    // The file system model is a tree, so rows are counted under the view's root, which is the
    // folder shown. Disabled rows are left out, as the user can't choose them.
    for (int Row = 0; Row < Model.rowCount(View.rootIndex()); ++Row) {
        const QModelIndex Index = Model.index(Row, 0, View.rootIndex());
        if (Model.flags(Index) & Qt::ItemIsEnabled)
            Names.push_back(QFile::encodeName(Index.data().toString()).toStdString());
    }
    return Names;
}

// The rows come in batches; the folder is read once they stop changing.
void WaitUntilRead(const QAbstractItemView& View)
{
    // Clock limits the whole wait, while Stable measures the time since the row count last
    // changed. Rows starts at -1, so the first pass counts as a change even at zero rows. If the
    // count goes 0, 40, 75, the wait ends about 100 ms after 75 was seen.
    QElapsedTimer Clock;
    Clock.start();
    int Rows = -1;
    QElapsedTimer Stable;
    Stable.start();
    while (Clock.elapsed() < LoadTimeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const int Now = View.model()->rowCount(View.rootIndex());
        if (Now != Rows) {
            Rows = Now;
            Stable.restart();
        } else if (Rows > 0 && Stable.elapsed() > 100) {
            // Zero rows may mean that reading has not begun, so an empty folder is waited for
            // until LoadTimeoutMs. Running out of time is not reported; callers go on with the
            // rows present.
            return;
        }
    }
}

// Compares the whole shown name and returns an invalid index when there is none. Unlike NamesIn,
// it also finds disabled rows.
QModelIndex IndexOf(const QAbstractItemView& View, const QString& Name)
{
    const QAbstractItemModel& Model = *View.model();
    for (int Row = 0; Row < Model.rowCount(View.rootIndex()); ++Row) {
        const QModelIndex Index = Model.index(Row, 0, View.rootIndex());
        if (Index.data().toString() == Name)
            return Index;
    }
    return {};
}

// Closes the next message box that comes up, keeping its text.
QTimer* CloseComplaint(std::shared_ptr<std::string> Complaint)
{
    // The caller must stop and delete the timer. The lambda shares ownership of the text, so a
    // tick can't write to a string that is gone.
    auto* Poll = new QTimer;
    Poll->setInterval(5);
    QObject::connect(Poll, &QTimer::timeout, [Poll, Complaint] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box || !Box->isVisible())
            return;
        *Complaint = Box->text().toStdString();
        // Ends the box's own event loop, so the click that raised the box can return. The text is
        // copied before this, while the box surely exists.
        Box->done(QMessageBox::Ok);
        Poll->stop();
    });
    Poll->start();
    return Poll;
}

} // namespace

std::string TFileDialogHandle::Title() const { return Dialog.windowTitle().toStdString(); }

std::vector<std::string> TFileDialogHandle::Filters() const
{
    std::vector<std::string> Shown;
    if (auto* Box = Dialog.findChild<QComboBox*>("fileTypeCombo"))
        for (int I = 0; I < Box->count(); ++I)
            Shown.push_back(Box->itemText(I).toStdString());
    return Shown;
}

std::string TFileDialogHandle::DefaultSuffix() const { return Dialog.defaultSuffix().toStdString(); }

bool TFileDialogHandle::MultiSelect() const { return Dialog.fileMode() == QFileDialog::ExistingFiles; }

bool TFileDialogHandle::ExistingOnly() const
{
    // ExistingFiles is the multiple-choice form of ExistingFile, so both modes count.
    return Dialog.fileMode() == QFileDialog::ExistingFiles || Dialog.fileMode() == QFileDialog::ExistingFile;
}

bool TFileDialogHandle::Resizable() const
{
    // A window of fixed size has equal minimum and maximum sizes.
    return Dialog.isSizeGripEnabled() && Dialog.minimumSize() != Dialog.maximumSize();
}

bool TFileDialogHandle::NativeDialog() const { return !Dialog.testOption(QFileDialog::DontUseNativeDialog); }

bool TFileDialogHandle::ApplicationModal() const { return Dialog.windowModality() == Qt::ApplicationModal; }

TForm* TFileDialogHandle::Owner() const
{
    // The cast gives null both for a dialog without a parent and for a parent that is not a form's
    // window.
    auto* Window = dynamic_cast<FormWindow*>(Dialog.parentWidget());
    return Window ? &Window->Owner : nullptr;
}

std::string TFileDialogHandle::Folder() const
{
    return QFile::encodeName(Dialog.directory().absolutePath()).toStdString();
}

std::vector<std::string> TFileDialogHandle::Selected() const
{
    std::vector<std::string> Paths;
    for (const QString& Path : Dialog.selectedFiles())
        Paths.push_back(QFile::encodeName(Path).toStdString());
    return Paths;
}

std::vector<std::string> TFileDialogHandle::Listed() const
{
    QAbstractItemView* View = VisibleView(Dialog);
    if (!View)
        return {};
    WaitUntilRead(*View);
    return NamesIn(*View);
}

std::string TFileDialogHandle::TypeShown(const std::string& Name) const
{
    QAbstractItemView* View = VisibleView(Dialog);
    if (!View)
        return {};
    WaitUntilRead(*View);
    const QModelIndex Index = IndexOf(*View, QFile::decodeName(QByteArray::fromStdString(Name)));
    // The columns of the detail view: name, size, type, date.
    return Index.isValid() ? Index.siblingAtColumn(2).data().toString().toStdString() : std::string();
}

void TFileDialogHandle::Type(const std::string& Text)
{
    if (auto* Edit = Dialog.findChild<QLineEdit*>("fileNameEdit"))
        Edit->setText(QFile::decodeName(QByteArray::fromStdString(Text)));
}

void TFileDialogHandle::Click(const std::vector<std::string>& Names)
{
    QAbstractItemView* View = VisibleView(Dialog);
    if (!View)
        return;
    WaitUntilRead(*View);
    // Stays true until a name is really clicked. With {"gone", "a", "b"} and no row "gone", "a"
    // gets the plain click that starts a new selection and "b" the Ctrl-click that adds to it.
    bool First = true;
    for (const std::string& Name : Names) {
        const QModelIndex Index = IndexOf(*View, QFile::decodeName(QByteArray::fromStdString(Name)));
        if (!Index.isValid())
            continue;
        // The click position is in viewport coordinates, so the row must be scrolled into view
        // before its rectangle is taken.
        View->scrollTo(Index);
        QTest::mouseClick(View->viewport(), Qt::LeftButton, First ? Qt::NoModifier : Qt::ControlModifier,
                          View->visualRect(Index).center());
        First = false;
    }
}

std::string TFileDialogHandle::PressOpen()
{
    auto* Buttons = Dialog.findChild<QDialogButtonBox*>("buttonBox");
    QPushButton* Open = Buttons ? Buttons->button(QDialogButtonBox::Open) : nullptr;
    if (!Open)
        return "no Open button";
    auto Complaint = std::make_shared<std::string>();
    // Must run before the click, which does not return while a message box is open.
    QTimer* Poll = CloseComplaint(Complaint);
    QTest::mouseClick(Open, Qt::LeftButton);
    // When no box came up the timer is still running, and it would close some later, unrelated
    // message box.
    Poll->stop();
    Poll->deleteLater();
    // Covers a click that neither closed the dialog nor raised a box, for instance on a disabled
    // button. A complaint takes precedence, though the dialog is still open then too.
    if (Complaint->empty() && Dialog.isVisible())
        return "the dialog stayed open";
    return *Complaint;
}

void TFileDialogHandle::Cancel() { Dialog.reject(); }

void InNextFileDialog(std::function<void(TFileDialogHandle&)> Steps)
{
    // Returns at once, so it must be called before the code that opens the dialog and blocks in
    // its modal loop.
    auto* Poll = new QTimer;
    Poll->setInterval(5);
    QObject::connect(Poll, &QTimer::timeout, [Poll, Steps] {
        auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!Dialog || !Dialog->isVisible())
            return;
        // Stopped before the steps run, because they process events and a further tick would start
        // them again. Deletion is deferred, as this lambda, which holds Steps, belongs to the
        // timer's connection.
        Poll->stop();
        Poll->deleteLater();
        TFileDialogHandle Handle(*Dialog);
        Steps(Handle);
        // A test whose steps did not end the dialog fails instead of hanging.
        if (Dialog->isVisible())
            Dialog->reject();
    });
    Poll->start();
}

} // namespace FileDialogDriver
