/*
 * Runs the text through expat once, before the framework's parser ever sees it. Callbacks track
 * element depth and refuse a document type or a processing instruction. The shared Checking state
 * carries the level limit, the running depth and the first problem found. Its parser handle lets a
 * callback stop parsing at once. problemIn returns that recorded problem if there is one,
 * otherwise expat's own error with its line, or an empty string when the text passes.
 */
#include "XmlCheck.h"

#include <expat.h>

#include <memory>

namespace XmlCheck
{
namespace
{
struct Checking
{
    XML_Parser parser;
    int maxLevels;
    // The current nesting: it rises on each start tag and falls on each end tag, so it is 1 inside
    // the root.
    int depth = 0;
    juce::String problem;

    void refuse (const juce::String& why)
    {
        // Only the first reason is kept, so a callback that fires later cannot overwrite it.
        if (problem.isEmpty())
            problem = "the file is damaged (" + why + ")";
        // A non-resumable stop makes XML_Parse return an error status, which sends problemIn to
        // the recorded reason.
        XML_StopParser (parser, XML_FALSE);
    }
};

Checking& checking (void* user) { return *static_cast<Checking*> (user); }

void XMLCALL elementStarts (void* user, const XML_Char*, const XML_Char**)
{
    // With maxLevels 1, the root brings depth to 1 and passes; any child brings it to 2 and is
    // refused.
    if (++checking (user).depth > checking (user).maxLevels)
        checking (user).refuse ("its elements are nested too deeply");
}

void XMLCALL elementEnds (void* user, const XML_Char*) { --checking (user).depth; }

void XMLCALL documentType (void* user, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    checking (user).refuse ("it declares a document type, which no NIMBO file has");
}

void XMLCALL instruction (void* user, const XML_Char*, const XML_Char*)
{
    checking (user).refuse ("a processing instruction, which no NIMBO file has");
}

struct ParserFree
{
    void operator() (XML_Parser parser) const { XML_ParserFree (parser); }
};
} // namespace

juce::String problemIn (const juce::String& text, int maxLevels, const juce::String& kind)
{
    // The text is handed over as UTF-8 whatever its declaration says, as the framework reads it.
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser (XML_ParserCreate ("UTF-8"));
    if (parser == nullptr)
        return "the file cannot be checked (out of memory)";

    Checking state { parser.get(), maxLevels, 0, {} };
    XML_SetUserData (parser.get(), &state);
    XML_SetElementHandler (parser.get(), elementStarts, elementEnds);
    XML_SetStartDoctypeDeclHandler (parser.get(), documentType);
    XML_SetProcessingInstructionHandler (parser.get(), instruction);

    const auto utf8 = text.toRawUTF8();
    // XML_TRUE marks this as the final buffer, so an unclosed element is reported as an error
    // instead of expat waiting for more input.
    if (XML_Parse (parser.get(), utf8, (int) text.getNumBytesAsUTF8(), XML_TRUE) == XML_STATUS_OK)
        return {};
    // A refusal from a callback takes precedence over the abort error that expat reports for the
    // stop.
    if (state.problem.isNotEmpty())
        return state.problem;
    return "the file is damaged or not " + kind + " (no readable XML: " + XML_ErrorString (XML_GetErrorCode (parser.get()))
         + " at line " + juce::String ((juce::int64) XML_GetCurrentLineNumber (parser.get())) + ")";
}
} // namespace XmlCheck
