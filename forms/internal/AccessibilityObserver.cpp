/*
 * Holds one program-wide observer pointer, null until set and never deleted here.
 */
#include "forms/internal/AccessibilityObserver.h"

namespace {

TAccessibilityObserver* Observer = nullptr;

} // namespace

void SetAccessibilityObserver(TAccessibilityObserver* NewObserver) { Observer = NewObserver; }

TAccessibilityObserver* AccessibilityObserver() { return Observer; }
