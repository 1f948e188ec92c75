#include "NimboEditor.h"

#include "LabeledCombo.h"
#include "Presets.h"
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
constexpr int keyboardHeight = 74;  // pixels
constexpr int gridGap = 6;          // pixels between header and grid
constexpr int cellWidth = 86;       // pixels
constexpr int cellHeight = 90;      // pixels

// The grid in the parameters' creation order; only the choice parameters get choice boxes.
std::vector<NimboEditor::Cell> controlTable()
{
    return {
        { "morph1", "MORPH 1", false },   { "morph2", "MORPH 2", false },  { "o2coarse", "O2 CRS", false },
        { "o2level", "O2 LVL", false },   { "fm", "FM", false },           { "unison", "UNISON", false },
        { "detune", "DETUNE", false },    { "spread", "SPREAD", false },   { "cutoff", "CUTOFF", false },
        { "reso", "RESO", false },        { "fmode", "FILTER", true },     { "envamt", "ENV AMT", false },
        { "fatk", "F.ATK", false },       { "fdec", "F.DEC", false },      { "fsus", "F.SUS", false },
        { "frel", "F.REL", false },       { "aatk", "A.ATK", false },      { "adec", "A.DEC", false },
        { "asus", "A.SUS", false },       { "arel", "A.REL", false },      { "lforate", "LFO RATE", false },
        { "lfo2cut", "LFO>CUT", false },  { "lfo2morph", "LFO>MRPH", false }, { "glide", "GLIDE", false },
        { "drive", "DRIVE", false },      { "volume", "VOLUME", false },   { "arpon", "ARP", false },
        { "arpmode", "A.MODE", true },    { "arprate", "A.RATE", true },   { "arpoct", "A.OCT", false },
        { "arpgate", "A.GATE", false },
    };
}
} // namespace

NimboEditor::NimboEditor (NimboProcessor& p)
    : juce::AudioProcessorEditor (p),
      processorRef (p),
      presetBox (juce::String()),
      meter (p.meterLevels, 1, "OUT"),
      keyboard (p.keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard)
{
    setLookAndFeel (&lnf);

    cells = controlTable();

    for (const auto& cell : cells)
    {
        std::unique_ptr<juce::Component> control;

        if (cell.isCombo)
            control = std::make_unique<LabeledCombo> (processorRef.apvts, cell.paramId, cell.caption);
        else
            control = std::make_unique<lum::ui::LabeledKnob> (processorRef.apvts, cell.paramId, cell.caption);

        addAndMakeVisible (*control);
        controls.push_back (std::move (control));
    }

    addAndMakeVisible (presetBox);
    presetBox.clear (juce::dontSendNotification);

    const auto& presets = Presets::getFactoryPresets();
    for (size_t i = 0; i < presets.size(); ++i)
        presetBox.addItem (presets[i].name, (int) i + 1);

    // Selected silently and before the callback exists, so opening the window never loads a program.
    presetBox.setSelectedId (processorRef.getCurrentProgram() + 1, juce::dontSendNotification);
    presetBox.onChange = [this]
    {
        const auto id = presetBox.getSelectedId();
        if (id > 0)
            processorRef.setCurrentProgram (id - 1);
    };

    addAndMakeVisible (meter);

    keyboard.setKeyWidth (20.0f);
    keyboard.setLowestVisibleKey (36);
    addAndMakeVisible (keyboard);

    qualitySwitch.setOn (processorRef.getQuality() == NimboProcessor::Quality::high);
    qualitySwitch.onChange = [this] (bool high)
    { processorRef.setQuality (high ? NimboProcessor::Quality::high : NimboProcessor::Quality::standard); };
    addAndMakeVisible (qualitySwitch);
    processorRef.qualityChanges.addChangeListener (this);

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
    const auto& theme = lum::ui::mutableTheme();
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
