#include "NimboEditor.h"

#include "editor/ParameterControl.h"
#include "editor/ZoomSetting.h"
#include "params/ParamTable.h"
#include "ui/Theme.h"

namespace
{
constexpr int margin = 18;          // pixels around everything
constexpr int headerHeight = 56;    // pixels
constexpr int titleWidth = 180;     // pixels kept free for the painted title and the page switch
constexpr int pageSwitchWidth = 84; // pixels, at the title's right
constexpr int presetWidth = 160;    // pixels
constexpr int stepWidth = 22;       // pixels of the previous and next buttons
constexpr int browseWidth = 70;     // pixels
constexpr int meterWidth = 60;      // pixels
constexpr int switchWidth = 84;     // pixels
constexpr int mpeWidth = 40;        // pixels
constexpr int compareWidth = 60;    // pixels of the A|B switch and its copy arrow
constexpr int keyboardHeight = 74;  // pixels
constexpr int gridGap = 6;          // pixels between header and grid
constexpr int cellWidth = 86;       // pixels
constexpr int cellHeight = 90;      // pixels
constexpr int bandGap = 4;          // pixels above and below the band of pictures
} // namespace

juce::AudioProcessorEditor* NimboProcessor::createEditor()
{
    return new NimboEditor (*this);
}

NimboEditor::NimboEditor (NimboProcessor& p)
    : juce::AudioProcessorEditor (p),
      processorRef (p),
      presetBox (p.loadedPreset,
                 { [&p] (int program) { p.setCurrentProgram (program); },
                   [&p] (const juce::String& name, const Presets::Preset& preset) { p.loadUserPreset (name, preset); },
                   [&p] (const juce::String& name) { return p.currentSound (name); } },
                 history, dialog, browserMemory),
      meter (p.meterLevels.output, "OUT"),
      keyboard (p.keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard),
      band (p, p.apvts, p.scopeFeed, p.meterLevels.output),
      effectsPage (p.apvts, [&p] (int order) { p.parameterSetter.setPlain (Params::table()[Params::fxorder].id, (float) order); })
{
    // The grid in the parameters' order, up to the effects, which have a page of their own.
    for (int index = 0; index < Params::firstEffectIndex; ++index)
    {
        auto control = makeParameterControl (processorRef.apvts, Params::table()[(size_t) index]);
        canvas.addAndMakeVisible (*control);
        controls.push_back (std::move (control));
    }

    canvas.addAndMakeVisible (presetBox);
    presetBox.onBrowse = [this] { browser.open(); };
    browser.onLoad = [this] (const SoundCatalogue::Sound& sound)
    {
        if (sound.isFactory())
            presetBox.loadFactory (sound.factoryProgram);
        else
            presetBox.loadUser (sound.name);
    };
    canvas.addAndMakeVisible (meter);

    keyboard.setKeyWidth (20.0f);
    keyboard.setLowestVisibleKey (36);
    canvas.addAndMakeVisible (keyboard);
    canvas.addAndMakeVisible (band);
    sleepWhileStill();

    // After the children exist, so the knobs' value boxes are made again in the theme's colours.
    setLookAndFeel (&lnf);

    qualitySwitch.setOn (processorRef.getQuality() == NimboProcessor::Quality::high);
    qualitySwitch.onChange = [this] (bool high)
    { processorRef.setQuality (high ? NimboProcessor::Quality::high : NimboProcessor::Quality::standard); };
    canvas.addAndMakeVisible (qualitySwitch);
    processorRef.qualityChanges.addListener (this);

    canvas.addAndMakeVisible (settingsMenu);
    canvas.addAndMakeVisible (mpeMenu);

    browseButton.onClick = [this] { browser.isVisible() ? browser.close() : browser.open(); };
    previousButton.onClick = [this] { browser.step (-1); };
    nextButton.onClick = [this] { browser.step (1); };
    for (auto* button : { &browseButton, &previousButton, &nextButton })
        canvas.addAndMakeVisible (button);

    canvas.addAndMakeVisible (compareBar);
    pageSwitch.setTitle ("Page");
    pageSwitch.onChange = [this] (bool effects) { showPage (effects); };
    canvas.addAndMakeVisible (pageSwitch);
    canvas.addChildComponent (effectsPage);

    LearnOverlay::Controls learnable;
    for (size_t i = 0; i < controls.size(); ++i)
        learnable.emplace_back (controls[i].get(), Params::table()[i].id);
    for (auto& control : effectsPage.learnable())
        learnable.push_back (control);
    learnOverlay = std::make_unique<LearnOverlay> (processorRef.midiLearn, settingsMenu, dialog, std::move (learnable));
    canvas.addAndMakeVisible (*learnOverlay);
    addKeyListener (learnOverlay.get());

    // Over everything, shown only while they ask something: a refused file's message over the files.
    canvas.addChildComponent (browser);
    canvas.addChildComponent (filePanel);
    canvas.addChildComponent (dialog);
    setWantsKeyboardFocus (true);

    // Tab goes through the shown page's controls (the grid's in its order, the effects' in the chain's),
    // then the header's, and round again.
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    auto order = 1;
    for (auto& control : controls)
        control->setExplicitFocusOrder (order++);
    effectsPage.setExplicitFocusOrder (order++);
    for (auto* header : std::initializer_list<juce::Component*> { &pageSwitch, &settingsMenu, &mpeMenu, &compareBar, &qualitySwitch,
                                                                   &browseButton, &previousButton, &presetBox, &nextButton,
                                                                   &keyboard })
        header->setExplicitFocusOrder (order++);
    // The keyboard takes the focus as one control; its scroll buttons are for the mouse.
    keyboard.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);

    canvas.paintBehind = [this] (juce::Graphics& g)
    { background.draw (g, canvas.getLocalBounds(), [this] (juce::Graphics& bg) { paintBackground (bg); }); };
    addAndMakeVisible (canvas);
    layOut();
    addZoomMenu();

    // The window's corner resizes the whole design, keeping its shape, between the smallest and largest
    // zoom. The host's or the app's window frame does it: a corner of our own would cover the design.
    setResizable (true, false);
    getConstrainer()->setFixedAspectRatio ((double) designWidth / designHeight);
    const auto smallest = ZoomSetting::steps.front(), largest = ZoomSetting::steps.back();
    setResizeLimits (juce::roundToInt (designWidth * smallest), juce::roundToInt (designHeight * smallest),
                     juce::roundToInt (designWidth * largest), juce::roundToInt (designHeight * largest));
    setZoom (ZoomSetting::load(), false);
}

NimboEditor::~NimboEditor()
{
    processorRef.editorWake.stopListening();
    processorRef.qualityChanges.removeListener (this);
    removeKeyListener (learnOverlay.get());
    setLookAndFeel (nullptr);
}

// The meter, the pictures and the keyboard stop their clocks while what they show holds still, and
// the processor wakes them: an idle window costs the message thread nothing.
void NimboEditor::sleepWhileStill()
{
    auto& wake = processorRef.editorWake;
    meter.onSleep = [&wake] { wake.sleep (EditorWake::levelClock); };
    band.onSleep = [&wake] { wake.sleep (EditorWake::pictureClock); };
    wake.listen ([this, &wake]
    {
        meter.wake();
        band.wake();
        // Asleep before it looks, so that a key changed meanwhile wakes it again.
        wake.sleep (EditorWake::keyClock);
        keyboard.timerCallback();
    });
    wake.sleep (EditorWake::keyClock);
}

void NimboEditor::resized()
{
    canvas.fitParent();
}

void NimboEditor::setScaleFactor (float hostScale)
{
    juce::AudioProcessorEditor::setScaleFactor (hostScale);
    setZoom (chosen, false);
    // The VST3 wrapper puts back the size it had before the scale changed: the fit is applied again after.
    triggerAsyncUpdate();
}

void NimboEditor::setZoom (float zoom, bool remember)
{
    chosen = ZoomSetting::nearest (zoom);
    // A file that cannot be written only means the next editor opens at its own default.
    if (remember)
        ZoomSetting::save (chosen);
    const auto shown = juce::jmin (chosen, largestZoomThatFits());
    setSize (juce::roundToInt (designWidth * shown), juce::roundToInt (designHeight * shown));
}

// The screen's work area, in the same logical pixels as the window, holds the design at the zoom
// times the host's scale.
float NimboEditor::largestZoomThatFits() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = isShowing() ? displays.getDisplayForRect (getScreenBounds()) : displays.getPrimaryDisplay();
    if (display == nullptr)
        return ZoomSetting::steps.back();

    const auto hostScale = juce::Component::getApproximateScaleFactorForComponent (this);
    const auto area = display->userArea.toFloat() / hostScale;
    auto fits = ZoomSetting::steps.front();
    for (auto step : ZoomSetting::steps)
        if (designWidth * step <= area.getWidth() && designHeight * step <= area.getHeight())
            fits = step;
    return fits;
}

void NimboEditor::addZoomMenu()
{
    settingsMenu.sections.push_back ([this] (juce::PopupMenu& menu)
    {
        menu.addSectionHeader ("Zoom");
        const auto fits = largestZoomThatFits();
        for (auto step : ZoomSetting::steps)
            menu.addItem (ZoomSetting::percent (step), step <= fits, step == chosen, [this, step] { setZoom (step, true); });
        if (zoom() < chosen)
            menu.addItem ("Shown at " + ZoomSetting::percent (zoom()) + ", the largest the screen holds", false, false, nullptr);
    });
}

// The design's fixed layout, in design pixels.
void NimboEditor::layOut()
{
    auto area = canvas.getLocalBounds().reduced (margin);

    auto header = area.removeFromTop (headerHeight);
    pageSwitch.setBounds (header.removeFromLeft (titleWidth).removeFromRight (pageSwitchWidth).reduced (4, 16));
    nextButton.setBounds (header.removeFromRight (stepWidth).reduced (0, 14));
    presetBox.setBounds (header.removeFromRight (presetWidth).reduced (2, 14));
    previousButton.setBounds (header.removeFromRight (stepWidth).reduced (0, 14));
    browseButton.setBounds (header.removeFromRight (browseWidth).reduced (4, 14));
    meter.setBounds (header.removeFromRight (meterWidth).reduced (4, 6));
    qualitySwitch.setBounds (header.removeFromRight (switchWidth).reduced (4, 16));
    mpeMenu.setBounds (header.removeFromRight (mpeWidth).reduced (0, 16));
    compareBar.setBounds (header.removeFromRight (compareWidth).reduced (4, 16));
    settingsMenu.setBounds (header.reduced (4, 16));
    learnOverlay->setBounds (canvas.getLocalBounds());
    filePanel.setBounds (canvas.getLocalBounds());
    dialog.setBounds (canvas.getLocalBounds());

    browser.setBounds (area);

    keyboard.setBounds (area.removeFromBottom (keyboardHeight).reduced (0, 6));
    area.removeFromTop (gridGap);

    // The grid ignores the height left above the keyboard: the design's size always fits it.
    const auto columns = juce::jmax (1, area.getWidth() / cellWidth);
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const auto column = (int) i % columns;
        const auto row = (int) i / columns;
        controls[i]->setBounds (area.getX() + cellWidth * column, area.getY() + cellHeight * row, cellWidth, cellHeight);
    }

    // The band fills what the grid leaves above the keyboard; the effects take the place of both.
    const auto rows = ((int) controls.size() + columns - 1) / columns;
    band.setBounds (area.withTrimmedTop (cellHeight * rows + bandGap).withTrimmedBottom (bandGap));
    effectsPage.setBounds (area.withTrimmedBottom (bandGap));
}

void NimboEditor::showPage (bool effects)
{
    // The new page first: the focus of a control that goes is handed to the first control it shows.
    effectsPage.setVisible (effects);
    for (auto& control : controls)
        control->setVisible (! effects);
    band.setVisible (! effects);
    // A control waiting for a controller is outlined only on its own page.
    learnOverlay->repaint();
}

bool NimboEditor::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    if (! modifiers.isCommandDown() || modifiers.isAltDown())
        return false;

    // Hosts and window systems differ on whether a letter with Ctrl arrives upper or lower case.
    const auto isKey = [&key] (char letter)
    { return juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode()) == (juce::juce_wchar) letter; };

    if (key.getKeyCode() == '=' || key.getKeyCode() == '+' || key.getKeyCode() == juce::KeyPress::numberPadAdd)
        setZoom (ZoomSetting::step (chosen, 1), true);
    else if (key.getKeyCode() == '-' || key.getKeyCode() == juce::KeyPress::numberPadSubtract)
        setZoom (ZoomSetting::step (chosen, -1), true);
    else if (key.getKeyCode() == '0' || key.getKeyCode() == juce::KeyPress::numberPad0)
        setZoom (1.0f, true);
    else if (isKey ('z') && ! modifiers.isShiftDown())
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

// The canvas paints the design; a corner drag between two sizes may leave a pixel's edge uncovered.
// Fill, glow and titles never change: the controls' repaints copy them from the canvas's cache.
void NimboEditor::paint (juce::Graphics& g)
{
    g.fillAll (lum::ui::currentTheme().background);
}

void NimboEditor::paintBackground (juce::Graphics& g) const
{
    const auto& theme = lum::ui::currentTheme();
    const auto width = (float) canvas.getWidth();

    g.fillAll (theme.background);

    g.setGradientFill (juce::ColourGradient (theme.accent2.withAlpha ((juce::uint8) 0x1a), width * 0.5f, 110.0f,
                                             theme.background.withAlpha ((juce::uint8) 0), width * 0.5f, 380.0f,
                                             true));
    g.fillRect (canvas.getLocalBounds());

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
