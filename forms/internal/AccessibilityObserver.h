#pragma once
// What the forms tell a screen-reader bridge of their own changes. The bridge
// sets itself here when it is installed; the forms know nothing more of it,
// and with none set they tell nobody.

#include <string>

class TForm;
class TLabel;

class TAccessibilityObserver {
public:
    virtual ~TAccessibilityObserver() = default;
    // A label's caption has changed from OldCaption.
    virtual void CaptionChanged(TLabel& Label, const std::string& OldCaption) = 0;
    // A label's caption was set to what it read already.
    virtual void CaptionKept(TLabel& Label) = 0;
    // A form's description has changed.
    virtual void DescriptionChanged(TForm& Form) = 0;
};

void SetAccessibilityObserver(TAccessibilityObserver* Observer);
// The observer set, or nullptr.
TAccessibilityObserver* AccessibilityObserver();
