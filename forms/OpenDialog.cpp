#include "forms/OpenDialog.h"

#include "forms/Form.h"
#include "forms/internal/Canvas.h"
#include "forms/internal/FormWindow.h"
#include "forms/internal/Hints.h"
#include "forms/internal/WindowSystem.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QSettings>

namespace {

QString FromFileSystem(const std::string& Path) { return QFile::decodeName(QByteArray::fromStdString(Path)); }

std::string ToFileSystem(const QString& Path) { return QFile::encodeName(Path).toStdString(); }

// "Label|pattern;pattern|..." becomes Qt's "Label (pattern pattern)". The
// label is shown alone (HideNameFilterDetails), so a label that already names
// its patterns, as "Files (*.jkb)" does, does not name them twice.
QStringList NameFilters(const std::string& Filter)
{
    const QStringList Parts = ToQString(Filter).split(QLatin1Char('|'));
    QStringList Result;
    for (qsizetype I = 0; I + 1 < Parts.size(); I += 2) {
        QString Patterns = Parts[I + 1];
        Patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        Result.append(Parts[I] + QStringLiteral(" (") + Patterns.simplified() + QLatin1Char(')'));
    }
    return Result;
}

void ApplyFilter(QFileDialog& Dialog, const std::string& Filter, int FilterIndex)
{
    const QStringList Filters = NameFilters(Filter);
    if (Filters.isEmpty())
        return;
    Dialog.setNameFilters(Filters);
    // FilterIndex counts from 1; one out of range falls back to the first.
    const bool InRange = FilterIndex >= 1 && FilterIndex <= Filters.size();
    Dialog.selectNameFilter(Filters[InRange ? FilterIndex - 1 : 0]);
}

void ApplyOptions(QFileDialog& Dialog, TOpenOptions Options)
{
    // Both modes accept only names of existing files; a typed folder opens
    // that folder instead. So the path and the file always exist.
    Dialog.setFileMode(Options & ofAllowMultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const bool Sizable = (Options & ofEnableSizing) != 0;
    Dialog.setSizeGripEnabled(Sizable);
    if (!Sizable)
        Dialog.setFixedSize(Dialog.sizeHint());
    // Qt's dialog has no read-only box, so ofHideReadOnly has nothing to hide.
}

void StartWith(QFileDialog& Dialog, const std::string& InitialDir, const std::string& FileName)
{
    if (!InitialDir.empty())
        Dialog.setDirectory(FromFileSystem(InitialDir));
    // A full path opens its folder with the file selected.
    if (!FileName.empty())
        Dialog.selectFile(FromFileSystem(FileName));
}

// Qt's dialog keeps a history of its own (the folders visited, the layout of
// its views) in the user's settings file, ~/.config/QtProject.conf, each time
// one closes. The program writes nothing outside its folder, and the folder a
// dialog starts in is the program's own (InitialDir, FileName): so Qt's store
// is pointed at a folder that can never exist, and that history is neither
// read nor written.
void KeepNoDialogHistory()
{
    static const bool Done = [] {
        for (const QSettings::Format Format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(Format, QSettings::UserScope, QStringLiteral("/dev/null/vorvik"));
        return true;
    }();
    (void)Done;
}

// Qt's own dialog, not the desktop's: it behaves the same on every desktop,
// and its modality and settings are ours to fix.
void SetUp(QFileDialog& Dialog, const TOpenDialog& Settings)
{
    Dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    Dialog.setWindowModality(Qt::ApplicationModal);
    ApplyFilter(Dialog, Settings.Filter, Settings.FilterIndex);
    Dialog.setDefaultSuffix(ToQString(Settings.DefaultExt));
    ApplyOptions(Dialog, Settings.Options);
    StartWith(Dialog, Settings.InitialDir, Settings.FileName);
}

} // namespace

TOpenDialog::TOpenDialog(TForm& DialogOwner) : Owner(DialogOwner) {}

bool TOpenDialog::Execute()
{
    Chosen.clear();
    Hints::Cancel();

    KeepNoDialogHistory();
    QFileDialog Dialog(&Owner.Window(), ToQString(Title));
    SetUp(Dialog, *this);

    QWidget* WasActive = QApplication::activeWindow();
    const bool Accepted = Dialog.exec() == QDialog::Accepted;
    WindowSystem::Reactivate(WasActive);
    if (!Accepted)
        return false;

    for (const QString& Path : Dialog.selectedFiles())
        Chosen.push_back(ToFileSystem(Path));
    if (Chosen.empty())
        return false;
    FileName = Chosen.front();
    return true;
}
