#include "AppSettingsFile.h"
#include "DesktopScale.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <X11/Xlib.h>

#include <iostream>

namespace
{
// The X server's resource text, where desktops keep Xft.dpi; empty without a display.
juce::String xResources()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};
    const juce::String text (juce::CharPointer_UTF8 (XResourceManagerString (display)));
    XCloseDisplay (display);
    return text;
}

// The Standalone app: the framework's window around the instrument, with the settings file the
// framework keeps checked before it is read. Same file, same place as ever.
class NimboApp : public juce::JUCEApplication
{
public:
    NimboApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.folderName = "~/.config";

        if (const auto problem = AppSettingsFile::setAsideIfUnreadable (options.getDefaultFile()); problem.isNotEmpty())
            std::cerr << problem << std::endl;
        settings.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
        window = std::make_unique<juce::StandaloneFilterWindow> (getApplicationName(), background, settings.getUserSettings(), false);
        followDesktopScale();
        window->setVisible (true);
    }

    void shutdown() override
    {
        window = nullptr;
        settings.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->pluginHolder->savePluginState();

        // An open menu is a modal component: it is closed first, and the request comes again once it has gone.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            juce::Timer::callAfterDelay (100, [] { if (auto* app = JUCEApplicationBase::getInstance()) app->systemRequestedQuit(); });
        else
            quit();
    }

private:
    // The window is drawn at the framework's whole-number scale; the editor makes up the rest, as it
    // does for a plug-in host's scale.
    void followDesktopScale()
    {
        const auto dpi = DesktopScale::xftDpiIn (xResources());
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        auto* editor = window->pluginHolder->processor->getActiveEditor();
        if (dpi.has_value() && display != nullptr && display->scale > 0.0 && editor != nullptr)
            editor->setScaleFactor ((float) (*dpi / 96.0 / display->scale));
    }

    juce::ApplicationProperties settings;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new NimboApp(); }
