// Damaged UI settings files left on disk: truncated, random, huge, not valid
// UTF-8, another root or values out of range. Reading them gives the
// defaults (or the older location's values), never crashes, and never
// changes the file; only a save rewrites it.
#include "support/BrokenUtf8.h"
#include "support/DeepXml.h"
#include "support/EditorTestAccess.h"
#include "support/UiSettingsSandbox.h"

#include "editor/UiSettings.h"
#include "processor/VeldtoneAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

//==============================================================================
namespace
{
using veldtone::testing::writeText;

std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data.isEmpty() ? std::string() : std::string (static_cast<const char*> (data.getData()), data.getSize());
}

void writeBytes (const juce::File& file, const void* data, size_t size)
{
    (void) file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithData (data, size));
}

struct BadSettings
{
    const char* what;
    std::string bytes;
};

std::vector<BadSettings> unusableSettings()
{
    const std::string real = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                             "<VeldtoneUI defaultSkin=\"wooden\" windowWidth=\"1440\" windowHeight=\"900\"/>\r\n";
    std::vector<BadSettings> cases;

    for (size_t length : { (size_t) 0, (size_t) 1, (size_t) 20, (size_t) 50, (size_t) 60 })
        cases.push_back ({ "truncated", real.substr (0, length) });

    juce::Random random (77);
    for (int length : { 3, 64, 5000, 1 << 20 })
    {
        std::string noise ((size_t) length, '\0');
        random.fillBitsRandomly (noise.data(), noise.size());
        cases.push_back ({ "random bytes", noise });
    }

    // Found by fuzzing the reader: text that is not valid UTF-8 made the
    // framework's XML reader run past the end of its buffer.
    cases.push_back ({ "not valid UTF-8",
                       "<?\xb9\xb9\xb9\xb9\xb9\xb9\xb9\xb9\xb9\xb9\xb9\xb9\xb9\xb9\xb9\xb9\xb9xmld vers\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
                       "'\xff\xff\xff\xff\xff\xff\xff<<<<<<<<<<<<<<<<<<<<\xffnoi\"=1.0\"?>\r\"/>\r\n" });
    // Found by fuzzing: a processing instruction followed by text inside an
    // element made the framework's XML reader loop forever.
    cases.push_back ({ "processing instruction inside the root",
                       "<VeldtoneUI defaultSkin=\"wooden\"><?x?>text</VeldtoneUI>" });
    cases.push_back ({ "fuzzer input that hung the reader",
                       "<6xml version=\"\">\n10.\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9<?xml version\xcc\"5.0\"0?>\rion\xe9\xe9\xe9\xe9\xe9$\xe9\xe9\xe9\xe9\xe9\xe9\xe9\r?Se<tx\x9b\x96\xc1\x91\xd0\x9b\xf2\xee" "coding=\"Uxmc" });
    // Found by fuzzing: a hexadecimal character reference cut off by the end
    // of the text made the reader step over the end of its buffer.
    cases.push_back ({ "character reference cut off by the end", "<VeldtoneUI defaultSkin=\"wooden\">&#x" });
    cases.push_back ({ "fuzzer input that overran the reader",
                       std::string ("<We>\n\xff\xff\xff\xff\xff\xff\xff\xff&0&#x\0\0\0\xb8&", 23) });
    // Found by fuzzing: an unknown entity is parsed by the reader as XML of
    // its own, and a character reference cut off at the end of its name made
    // the reader step over the end of that string.
    cases.push_back ({ "fuzzer input with an entity holding markup",
                       "<Velel><c>ofen\"DDDDD<#xn:>&<Vexn:>&#x;<D:#x;<D:>&#x;<DDL><c>ofen\"DDDDD<#xn:>&xn:>&#x;<D:#x;<D:>&#x;<DDLD" });
    cases.push_back ({ "an entity holding markup", "<VeldtoneUI defaultSkin=\"wooden\">&<a>&#x4;</VeldtoneUI>" });
    cases.push_back ({ "an entity the reader does not know", "<VeldtoneUI defaultSkin=\"wooden&nbsp;\"/>" });
    cases.push_back ({ "another root", "<Settings defaultSkin=\"wooden\" windowWidth=\"1440\"/>" });
    // Text that is not strictly UTF-8 (the framework would take most of it
    // for UTF-8, and the rest for Windows-1252), and references to what is
    // not a character; everything else about these files is usable.
    const std::string usable = "<VeldtoneUI defaultSkin=\"wooden\" windowWidth=\"1440\" windowHeight=\"900\"/>";
    const auto withNote = [] (const std::string& note)
    { return "<VeldtoneUI defaultSkin=\"wooden\" note=\"" + note + "\" windowWidth=\"1440\" windowHeight=\"900\"/>"; };

    for (const auto& bad : veldtone::testing::brokenUtf8())
        cases.push_back ({ bad.name, bad.atEnd ? usable + bad.bytes : withNote ("a" + bad.bytes + "z") });

    for (const auto* reference : { "&#xD800;", "&#56320;", "&#x110000;", "&#0;" })
        cases.push_back ({ reference, withNote (reference) });

    // A few ten thousand levels ran the framework's reader out of stack, at
    // every start of the program.
    for (const auto& deep : veldtone::testing::deepDocuments ("<VeldtoneUI defaultSkin=\"wooden\">", "</VeldtoneUI>",
                                                              veldtone::maximumXmlNestingDepth))
        cases.push_back ({ deep.what, deep.text });
    cases.push_back ({ "huge and unterminated", "<VeldtoneUI defaultSkin=\"wooden\" windowWidth=\"" + std::string (8 << 20, '9') });
    return cases;
}

void writeUsableLegacyFile()
{
    writeText (veldtone::legacySettingsFile(), "<VeldtoneUI defaultSkin=\"wooden\" windowWidth=\"1000\" windowHeight=\"600\"/>");
}

class UnusableSettingsFile : public veldtone::testing::UiSettingsSandbox,
                             public testing::WithParamInterface<size_t> {};
} // namespace

TEST_P (UnusableSettingsFile, ReadsAsDefaultsOrTheLegacyFileAndIsLeftAsItWas)
{
    static const auto cases = unusableSettings();
    const auto& bad = cases[GetParam()];
    SCOPED_TRACE (bad.what);

    const auto current = veldtone::settingsFile();
    writeBytes (current, bad.bytes.data(), bad.bytes.size());

    EXPECT_EQ (veldtone::loadDefaultSkin(), Skins::cosmic);
    EXPECT_EQ (veldtone::loadWindowSize(), (veldtone::WindowSize { 1280, 768 }));

    // With a usable legacy file, reading falls back to it.
    writeUsableLegacyFile();
    EXPECT_EQ (veldtone::loadDefaultSkin(), Skins::wooden);
    EXPECT_EQ (veldtone::loadWindowSize(), (veldtone::WindowSize { 1000, 600 }));

    EXPECT_EQ (bytesOf (current), bad.bytes);
}

INSTANTIATE_TEST_SUITE_P (Cases, UnusableSettingsFile, testing::Range ((size_t) 0, unusableSettings().size()));

// An editor that opens and closes without a resize or a skin choice writes
// nothing: each damaged file is still exactly what it was. All the files in
// one test: the first editor of a program decodes the skins' pictures, which
// costs far more than all the rest of a case. An editor reads the settings
// anew from the files (nothing is remembered from one editor to the next),
// and each case starts from none.
class UnusableSettingsFiles : public veldtone::testing::UiSettingsSandbox {};

TEST_F (UnusableSettingsFiles, AreLeftAsTheyWereByAnEditorThatOpensAndCloses)
{
    for (const auto& bad : unusableSettings())
    {
        SCOPED_TRACE (bad.what);
        veldtone::testing::removeUiSettings();
        writeBytes (veldtone::settingsFile(), bad.bytes.data(), bad.bytes.size());
        writeUsableLegacyFile();

        {
            VeldtoneAudioProcessor processor;
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
            ASSERT_NE (editor, nullptr);
            juce::Image canvas (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
            juce::Graphics g (canvas);
            editor->paintEntireComponent (g, true);
        }

        EXPECT_EQ (bytesOf (veldtone::settingsFile()), bad.bytes);
    }
}

class SettingsValues : public veldtone::testing::UiSettingsSandbox {};

TEST_F (SettingsValues, ChildrenNestedAsDeepAsIsReadAreAcceptedAndKept)
{
    const auto below = veldtone::maximumXmlNestingDepth - 1;
    writeText (veldtone::settingsFile(), "<VeldtoneUI defaultSkin=\"wooden\">"
                                             + veldtone::testing::nestedElements ("<kept>", "</kept>", below) + "</VeldtoneUI>");
    EXPECT_EQ (veldtone::loadDefaultSkin(), Skins::wooden);

    veldtone::saveWindowSize (1000, 600);
    const auto saved = juce::parseXML (veldtone::settingsFile());
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("defaultSkin"), "wooden");

    int levels = 0;
    for (auto* element = saved->getChildByName ("kept"); element != nullptr; element = element->getChildByName ("kept"))
        ++levels;
    EXPECT_EQ (levels, below);
    EXPECT_EQ (veldtone::loadWindowSize(), (veldtone::WindowSize { 1000, 600 }));
}

TEST_F (SettingsValues, OutOfRangeValuesAreClampedAndTheFileIsNotRewrittenByReading)
{
    const juce::String text = "<VeldtoneUI defaultSkin=\"WoOdEn\" windowWidth=\"99999999999999999999\" windowHeight=\"-2147483649\" extra=\"kept\"/>";
    writeText (veldtone::settingsFile(), text);
    const auto before = bytesOf (veldtone::settingsFile());

    EXPECT_EQ (veldtone::loadDefaultSkin(), Skins::wooden);
    EXPECT_EQ (veldtone::loadWindowSize(), (veldtone::WindowSize { 1600, 570 }));
    EXPECT_EQ (bytesOf (veldtone::settingsFile()), before);

    // A later save keeps what it does not know about and stores values inside the limits.
    veldtone::saveWindowSize (5000, 10);
    const auto saved = juce::parseXML (veldtone::settingsFile());
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("extra"), "kept");
    EXPECT_EQ (saved->getStringAttribute ("defaultSkin"), "WoOdEn");
    EXPECT_EQ (saved->getIntAttribute ("windowWidth"), 1600);
    EXPECT_EQ (saved->getIntAttribute ("windowHeight"), 570);
}
