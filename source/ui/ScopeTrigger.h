#pragma once

namespace lum::ui
{
// Where the scope's window starts in its history: at a rising zero crossing that leaves a whole window
// after it. A wave may rise through zero more than once a period (and a unison stack's crossings wander
// as its copies beat), so the crossing taken is the one whose window looks most like the window shown
// last: the picture then stands still on any periodic wave. With nothing shown, the latest crossing;
// with no crossing, the newest window.
int scopeTrigger (const float* history, int historySize, int windowSize, const float* shown) noexcept;
} // namespace lum::ui
