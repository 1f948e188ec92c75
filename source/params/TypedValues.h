#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Typed text read as a parameter's plain value, in the unit the text names: "350 ms", "1,5 kHz",
// "50 %", "-9 dB". A bare number is the plain value in the parameter's own unit. Upper or lower case,
// with or without a space, with a point or a comma as decimal separator. Nothing comes back when
// the text is not a value (empty, a word, a unit the parameter does not have); the range is the
// parameter's business.
namespace TypedValues
{
std::optional<float> percent (const juce::String& text);  // 0 to 1 scale: "50 %" is 0.5
std::optional<float> seconds (const juce::String& text);  // "ms" or "s"
std::optional<float> plainNumber (const juce::String& text);  // no unit
std::optional<float> hertz (const juce::String& text);    // "Hz" or "kHz"
std::optional<float> decibels (const juce::String& text); // "dB"

// Whole numbers take the whole part, as the framework's own reader did.
std::optional<float> wholeNumber (const juce::String& text);

// "On", "yes", "true", "Off", "no", "false", or a number: anything but 0 is on.
std::optional<float> onOff (const juce::String& text);

// A choice by its name (spaces and dashes aside) or by its index.
std::optional<float> choice (const juce::String& text, const juce::StringArray& choices);
} // namespace TypedValues
