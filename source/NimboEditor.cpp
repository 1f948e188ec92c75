#include "NimboEditor.h"

#include "params/ParamTable.h"
#include "ui/LabeledCombo.h"
#include "ui/LabeledKnob.h"
#include "ui/Theme.h"

namespace
{
constexpr int margin = 18;          // pixels around everything
constexpr int headerHeight = 56;    // pixels
constexpr int titleWidth = 250;     // pixels kept free for the painted title
constexpr int presetWidth = 160;    // pixels
constexpr int meterWidth = 60;      // pixels
constexpr int switchWidth = 96;     // pixels
constexpr int mpeWidth = 40;        // pixels
constexpr int keyboardHeight = 74;  // pixels
constexpr int gridGap = 6;          // pixels between header and grid
constexpr int cellWidth = 86;       // pixels
constexpr int cellHeight = 90;      // pixels
constexpr int bandGap = 4;          // pixels above and below the band of pictures
} // namespace

NimboEditor::NimboEditor (NimboProcessor& p)
    : juce::AudioProcessorEditor (p),
      processorRef (p),
      presetBox (p, history, dialog),
      meter (p.meterLevels.output, "OUT"),
      keyboard (p.keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard),
      band (p, p.apvts, p.scopeFeed)
{
    // The grid in the parameters' order; only the choice parameters get choice boxes.
    for (const auto& spec : Params::table())
    {
        std::unique_ptr<juce::Component> control;

        if (spec.kind == Params::Kind::choice)
            control = std::make_unique<lum::ui::LabeledCombo> (processorRef.apvts, spec.id, spec.caption);
        else
            control = std::make_unique<lum::ui::LabeledKnob> (processorRef.apvts, spec.id, spec.caption);

        addAndMakeVisible (*control);
        controls.push_back (std::move (control));
    }

    addAndMakeVisible (presetBox);
    addAndMakeVisible (meter);

    keyboard.setKeyWidth (20.0f);
    keyboard.setLowestVisibleKey (36);
    addAndMakeVisible (keyboard);
    addAndMakeVisible (band);

    // After the children exist, so the knobs' value boxes are made again in the theme's colours.
    setLookAndFeel (&lnf);

    qualitySwitch.setOn (processorRef.getQuality() == NimboProcessor::Quality::high);
    qualitySwitch.onChange = [this] (bool high)
    { processorRef.setQuality (high ? NimboProcessor::Quality::high : NimboProcessor::Quality::standard); };
    addAndMakeVisible (qualitySwitch);
    processorRef.qualityChanges.addChangeListener (this);

    addAndMakeVisible (settingsMenu);
    addAndMakeVisible (mpeMenu);

    // Over everything, shown only while they ask something: a refused file's message over the files.
    addChildComponent (filePanel);
    addChildComponent (dialog);
    setWantsKeyboardFocus (true);

    // Last, so the first layout finds every child in place.
    setSize (900, 660);
}

NimboEditor::~NimboEditor()
{
    processorRef.qualityChanges.removeChangeListener (this);
    setLookAndFeel (nullptr);
}

void NimboEditor::resized()
{
    auto area = getLocalBounds().reduced (margin);

    auto header = area.removeFromTop (headerHeight);
    header.removeFromLeft (titleWidth);
    presetBox.setBounds (header.removeFromRight (presetWidth).reduced (4, 14));
    meter.setBounds (header.removeFromRight (meterWidth).reduced (4, 6));
    qualitySwitch.setBounds (header.removeFromRight (switchWidth).reduced (4, 16));
    mpeMenu.setBounds (header.removeFromRight (mpeWidth).reduced (0, 16));
    settingsMenu.setBounds (header.reduced (4, 16));
    filePanel.setBounds (getLocalBounds());
    dialog.setBounds (getLocalBounds());

    keyboard.setBounds (area.removeFromBottom (keyboardHeight).reduced (0, 6));
    area.removeFromTop (gridGap);

    // The grid ignores the height left above the keyboard: the window's fixed size always fits it.
    const auto columns = juce::jmax (1, area.getWidth() / cellWidth);
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const auto column = (int) i % columns;
        const auto row = (int) i / columns;
        controls[i]->setBounds (area.getX() + cellWidth * column, area.getY() + cellHeight * row, cellWidth, cellHeight);
    }

    // The band fills what the grid leaves above the keyboard.
    const auto rows = ((int) controls.size() + columns - 1) / columns;
    band.setBounds (area.withTrimmedTop (cellHeight * rows + bandGap).withTrimmedBottom (bandGap));
}

bool NimboEditor::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    if (! modifiers.isCommandDown() || modifiers.isAltDown())
        return false;

    // Hosts and window systems differ on whether a letter with Ctrl arrives upper or lower case.
    const auto isKey = [&key] (char letter)
    { return juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode()) == (juce::juce_wchar) letter; };

    if (isKey ('z') && ! modifiers.isShiftDown())
        history.undo();
    else if ((isKey ('z') && modifiers.isShiftDown()) || (isKey ('y') && ! modifiers.isShiftDown()))
        history.redo();
    else
        return false;
    return true;
}

// A restored state can change the quality while the window is open.
void NimboEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    qualitySwitch.setOn (processorRef.getQuality() == NimboProcessor::Quality::high);
}

// Fill, glow and titles never change: the controls' repaints copy them from the cache.
void NimboEditor::paint (juce::Graphics& g)
{
    background.draw (g, getLocalBounds(), [this] (juce::Graphics& bg) { paintBackground (bg); });
}

void NimboEditor::paintBackground (juce::Graphics& g) const
{
    const auto& theme = lum::ui::currentTheme();
    const auto width = (float) getWidth();

    g.fillAll (theme.background);

    g.setGradientFill (juce::ColourGradient (theme.accent2.withAlpha ((juce::uint8) 0x1a), width * 0.5f, 110.0f,
                                             theme.background.withAlpha ((juce::uint8) 0), width * 0.5f, 380.0f,
                                             true));
    g.fillRect (getLocalBounds());

    const auto drawLine = [&g] (const juce::String& text, juce::Colour colour, const juce::Font& font,
                                juce::Rectangle<float> area)
    {
        g.setColour (colour);
        g.setFont (font);
        g.drawText (text, area, juce::Justification::left, true);
    };

    drawLine ("LUM", theme.accent, lum::ui::monoFont (theme.smallSize + 1.0f), { 20.0f, 16.0f, 60.0f, 14.0f });
    drawLine ("NIMBO", theme.text, lum::ui::sansFont (theme.titleSize, true), { 20.0f, 28.0f, 380.0f, 30.0f });
    drawLine ("Flagship hybrid synth (WT+FM+unison)", theme.textMuted,
              lum::ui::sansFont (theme.smallSize + 1.0f, false), { 20.0f, 58.0f, 380.0f, 16.0f });
}
