// The per-user UI settings file: where it lives, how it is read (defaults,
// clamping, fallback to the older location) and how it is rewritten.

#include "support/UiSettingsSandbox.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace veldtone;
using veldtone::testing::UiSettingsSandbox;
using veldtone::testing::writeText;

juce::String document (const juce::String& element)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n" + element + "\r\n";
}

class UiSettings : public UiSettingsSandbox {};

TEST_F (UiSettings, LivesBelowTheApplicationDataFolderOfTheTemporaryHome)
{
    const juce::File home (std::getenv ("HOME"));
    EXPECT_EQ (settingsFile().getFullPathName(), home.getFullPathName() + "/.config/Farrowlight/Veldtone/ui-settings.xml");
    EXPECT_EQ (legacySettingsFile().getFullPathName(), home.getFullPathName() + "/.config/Farrowlight Audio/Veldtone/ui-settings.xml");
}

TEST_F (UiSettings, NoFileGivesCosmicAtTheDefaultSize)
{
    EXPECT_EQ (loadDefaultSkin(), Skins::cosmic);
    EXPECT_EQ (loadWindowSize(), (WindowSize { 1280, 768 }));
}

TEST_F (UiSettings, FirstSaveCreatesBothFoldersAndHoldsOnlyWhatWasSaved)
{
    saveWindowSize (1300, 800);
    ASSERT_TRUE (settingsFile().existsAsFile());
    EXPECT_EQ (settingsFile().loadFileAsString(), document ("<VeldtoneUI windowWidth=\"1300\" windowHeight=\"800\"/>"));
    EXPECT_FALSE (legacySettingsFile().exists());
    EXPECT_EQ (loadWindowSize(), (WindowSize { 1300, 800 }));
    EXPECT_EQ (loadDefaultSkin(), Skins::cosmic);
}

TEST_F (UiSettings, AttributesKeepTheOrderTheyWereFirstAddedIn)
{
    saveDefaultSkin (Skins::wooden);
    saveWindowSize (1100, 700);
    saveDefaultSkin (Skins::cosmic);
    saveWindowSize (1200, 650);
    EXPECT_EQ (settingsFile().loadFileAsString(),
               document ("<VeldtoneUI defaultSkin=\"cosmic\" windowWidth=\"1200\" windowHeight=\"650\"/>"));

    saveDefaultSkin (Skins::wooden);
    EXPECT_EQ (loadDefaultSkin(), Skins::wooden);
    EXPECT_EQ (loadWindowSize(), (WindowSize { 1200, 650 }));
}

TEST_F (UiSettings, SavedSizesAreClampedToTheLimits)
{
    const std::pair<WindowSize, WindowSize> cases[] = {
        { { 1700, 500 }, { 1600, 570 } }, { { 100, 2000 }, { 960, 960 } }, { { -5, 0 }, { 960, 570 } }, { { 1000, 600 }, { 1000, 600 } },
    };

    for (const auto& [saved, expected] : cases)
    {
        saveWindowSize (saved.width, saved.height);
        const auto element = juce::XmlDocument::parse (settingsFile());
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (element->getIntAttribute ("windowWidth"), expected.width);
        EXPECT_EQ (element->getIntAttribute ("windowHeight"), expected.height);
    }
}

TEST_F (UiSettings, OtherAttributesAndTheRootsLetterCaseSurviveARewrite)
{
    writeText (settingsFile(), "<?xml version=\"1.0\"?>\n<veldtoneUI theme=\"x\" windowHeight=\"700\"/>\n");
    EXPECT_EQ (loadWindowSize(), (WindowSize { 1280, 700 }));

    saveDefaultSkin (Skins::wooden);
    EXPECT_EQ (settingsFile().loadFileAsString(),
               document ("<veldtoneUI theme=\"x\" windowHeight=\"700\" defaultSkin=\"wooden\"/>"));
}

struct ReadCase
{
    const char* text;
    bool usable;
    Skin skin;
    int width, height;
};

void PrintTo (const ReadCase& c, std::ostream* os)
{
    *os << juce::String (c.text).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 =+-").quoted();
}

class Reading : public ::testing::TestWithParam<ReadCase> {};

TEST_P (Reading, GivesTheseValues)
{
    const auto& c = GetParam();
    const auto reading = readUiSettings (juce::String::fromUTF8 (c.text));
    EXPECT_EQ (reading.usable, c.usable);
    EXPECT_EQ (reading.defaultSkin, c.skin);
    EXPECT_EQ (reading.windowSize, (WindowSize { c.width, c.height }));
}

INSTANTIATE_TEST_SUITE_P (UiSettings, Reading, ::testing::Values (
    ReadCase { "<VeldtoneUI/>", true, Skins::cosmic, 1280, 768 },
    ReadCase { "<VeldtoneUI windowWidth=\"2000\" windowHeight=\"100\"/>", true, Skins::cosmic, 1600, 570 },
    ReadCase { "<VeldtoneUI windowWidth=\"wide\" windowHeight=\"tall\"/>", true, Skins::cosmic, 960, 570 },
    ReadCase { "<VeldtoneUI windowWidth=\"1100\"/>", true, Skins::cosmic, 1100, 768 },
    ReadCase { "<VeldtoneUI windowWidth=\"  +1200px\" windowHeight=\"\t800.9\"/>", true, Skins::cosmic, 1200, 800 },
    ReadCase { "<VeldtoneUI windowWidth=\"-1200\" windowHeight=\"-\"/>", true, Skins::cosmic, 960, 570 },
    ReadCase { "<VeldtoneUI windowWidth=\"99999999999999999999\" windowHeight=\"4294968000\"/>", true, Skins::cosmic, 1600, 960 },
    ReadCase { "<VeldtoneUI windowWidth=\"-99999999999999999999\"/>", true, Skins::cosmic, 960, 768 },
    ReadCase { "<VeldtoneUI defaultSkin=\"wooden\"/>", true, Skins::wooden, 1280, 768 },
    ReadCase { "<VeldtoneUI defaultSkin=\"WoOdEn\"/>", true, Skins::wooden, 1280, 768 },
    ReadCase { "<VeldtoneUI defaultSkin=\"wood\"/>", true, Skins::cosmic, 1280, 768 },
    ReadCase { "<VeldtoneUI defaultSkin=\"\"/>", true, Skins::cosmic, 1280, 768 },
    ReadCase { "<VeldtoneUI defaultSkin=\" wooden\"/>", true, Skins::cosmic, 1280, 768 },
    ReadCase { "<VELDTONEUI defaultSkin=\"wooden\" windowWidth=\"1000\"/>", true, Skins::wooden, 1000, 768 },
    ReadCase { "<VeldtoneState defaultSkin=\"wooden\" windowWidth=\"1000\"/>", false, Skins::cosmic, 1280, 768 },
    ReadCase { "<VeldtoneUI defaultSkin=\"wooden/>", false, Skins::cosmic, 1280, 768 },
    ReadCase { "<VeldtoneUI defaultSkin=\"wooden\" %/>", false, Skins::cosmic, 1280, 768 },
    ReadCase { "", false, Skins::cosmic, 1280, 768 },
    ReadCase { "\xff\xfe garbage \x01", false, Skins::cosmic, 1280, 768 },
    ReadCase { "<VeldtoneUI defaultSkin=\"wooden\"><child/></VeldtoneUI>", true, Skins::wooden, 1280, 768 }));

TEST_F (UiSettings, CorruptCurrentFileFallsBackToTheLegacyOneAndIsReplacedOnSave)
{
    const auto legacy = "<?xml version=\"1.0\"?>\n<VeldtoneUI defaultSkin=\"wooden\" windowWidth=\"1111\" windowHeight=\"666\"/>\n";
    writeText (settingsFile(), "<VeldtoneUI defaultSkin=\"cosmic windowWidth=\"1000\"/>");
    writeText (legacySettingsFile(), legacy);
    const auto legacyBefore = legacySettingsFile().loadFileAsString();

    EXPECT_EQ (loadDefaultSkin(), Skins::wooden);
    EXPECT_EQ (loadWindowSize(), (WindowSize { 1111, 666 }));

    // The corrupt current file decides the update: its content is dropped
    // and the legacy file is not consulted.
    saveWindowSize (1000, 600);
    EXPECT_EQ (settingsFile().loadFileAsString(), document ("<VeldtoneUI windowWidth=\"1000\" windowHeight=\"600\"/>"));
    EXPECT_EQ (legacySettingsFile().loadFileAsString(), legacyBefore);
    EXPECT_EQ (loadDefaultSkin(), Skins::cosmic);
}

TEST_F (UiSettings, MissingCurrentFileTakesOverTheLegacyAttributesOnSave)
{
    const auto legacy = "<VeldtoneUI defaultSkin=\"wooden\" windowWidth=\"1111\"/>";
    writeText (legacySettingsFile(), legacy);

    EXPECT_EQ (loadDefaultSkin(), Skins::wooden);
    EXPECT_EQ (loadWindowSize(), (WindowSize { 1111, 768 }));

    saveWindowSize (1500, 900);
    EXPECT_EQ (settingsFile().loadFileAsString(),
               document ("<VeldtoneUI defaultSkin=\"wooden\" windowWidth=\"1500\" windowHeight=\"900\"/>"));
    EXPECT_EQ (legacySettingsFile().loadFileAsString(), juce::String (legacy));
}

TEST_F (UiSettings, AForeignRootCountsAsAbsent)
{
    writeText (settingsFile(), "<Other defaultSkin=\"wooden\" windowWidth=\"1000\"/>");
    writeText (legacySettingsFile(), "<VeldtoneUI windowWidth=\"1400\"/>");
    EXPECT_EQ (loadDefaultSkin(), Skins::cosmic);
    EXPECT_EQ (loadWindowSize(), (WindowSize { 1400, 768 }));
}

TEST_F (UiSettings, ADirectoryInPlaceOfTheFileIsIgnoredAndNothingCrashes)
{
    ASSERT_TRUE (settingsFile().createDirectory());
    writeText (settingsFile().getChildFile ("keep"), "something of the user's");
    writeText (legacySettingsFile(), "<VeldtoneUI defaultSkin=\"wooden\"/>");

    EXPECT_EQ (loadDefaultSkin(), Skins::wooden);

    // The write cannot replace a directory; it fails silently.
    saveWindowSize (1000, 600);
    saveDefaultSkin (Skins::cosmic);
    EXPECT_TRUE (settingsFile().isDirectory());
    EXPECT_EQ (loadDefaultSkin(), Skins::wooden);
}

TEST_F (UiSettings, AFolderThatCannotBeCreatedMakesSavesDoNothing)
{
    // A plain file where the vendor folder belongs.
    const auto blocker = settingsFile().getParentDirectory().getParentDirectory();
    writeText (blocker, "not a folder");

    saveWindowSize (1000, 600);
    saveDefaultSkin (Skins::wooden);

    EXPECT_TRUE (blocker.existsAsFile());
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");
    EXPECT_EQ (loadDefaultSkin(), Skins::cosmic);
    EXPECT_EQ (loadWindowSize(), (WindowSize { 1280, 768 }));
}

TEST_F (UiSettings, AFailedWriteLeavesTheValidFileAsItWas)
{
    saveDefaultSkin (Skins::wooden);
    const auto before = settingsFile().loadFileAsString();

    // A folder that cannot be written to: the replacement is never made.
    const auto folder = settingsFile().getParentDirectory();
    ASSERT_EQ (chmod (folder.getFullPathName().toRawUTF8(), 0555), 0);

    if (access (folder.getFullPathName().toRawUTF8(), W_OK) == 0)
    {
        chmod (folder.getFullPathName().toRawUTF8(), 0755);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }

    saveWindowSize (1000, 600);
    saveDefaultSkin (Skins::cosmic);
    chmod (folder.getFullPathName().toRawUTF8(), 0755);

    EXPECT_EQ (settingsFile().loadFileAsString(), before);
    EXPECT_EQ (loadDefaultSkin(), Skins::wooden);
}

TEST_F (UiSettings, AnUnreadableCurrentFileFallsBackToTheLegacyOne)
{
    writeText (settingsFile(), "<VeldtoneUI defaultSkin=\"cosmic\" windowWidth=\"1000\"/>");
    writeText (legacySettingsFile(), "<VeldtoneUI defaultSkin=\"wooden\" windowWidth=\"1200\"/>");
    ASSERT_EQ (chmod (settingsFile().getFullPathName().toRawUTF8(), 0), 0);

    if (access (settingsFile().getFullPathName().toRawUTF8(), R_OK) == 0)
    {
        chmod (settingsFile().getFullPathName().toRawUTF8(), 0644);
        GTEST_SKIP() << "running with rights that ignore file permissions";
    }

    EXPECT_EQ (loadDefaultSkin(), Skins::wooden);
    EXPECT_EQ (loadWindowSize(), (WindowSize { 1200, 768 }));
    chmod (settingsFile().getFullPathName().toRawUTF8(), 0644);
}

TEST (UiSettingsText, LeadingIntegerFollowsTheCRules)
{
    const std::pair<const char*, int> cases[] = {
        { "123", 123 }, { "  42abc", 42 }, { "\n\t-17", -17 }, { "+8", 8 }, { "abc", 0 }, { "", 0 },
        { "- 5", 0 }, { "1e3", 1 }, { "2147483647", 2147483647 }, { "2147483648", 2147483647 },
        { "-2147483648", -2147483647 - 1 }, { "-99999999999999999999999", -2147483647 - 1 },
    };

    for (auto [text, value] : cases)
        EXPECT_EQ (leadingInteger (text), value) << "'" << text << "'";
}

} // namespace
