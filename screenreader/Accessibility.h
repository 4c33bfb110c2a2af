#pragma once
// The screen-reader bridge: what assistive technology (a screen reader) is
// told of the forms. Light controls are no windows, so the bridge describes
// each of them itself; the list box is described as its rows are shown.

#include <functional>
#include <string>

class QAccessibleEvent;
class TForm;
class TLabel;

// Makes the forms describe themselves and tell their changes; after the
// application object is made and before its first window.
void InstallAccessibility();

// A label's caption has changed: the change is told once the running handler
// has returned, with all the changes it made together, as they are drawn.
void AnnounceCaptionChange(TLabel& Label, const std::string& OldCaption);

// A label's caption was set to what it read already: a place label (see
// TForm::PlaceLabels) tells the place all the same.
void AnnounceCaptionKept(TLabel& Label);

// The form's description has changed.
void AnnounceDescriptionChange(TForm& Form);

// Where the announcements go: the accessibility bus, and this listener when
// one is set (tests record them).
void SetAnnouncementListener(std::function<void(QAccessibleEvent&)> Listener);
