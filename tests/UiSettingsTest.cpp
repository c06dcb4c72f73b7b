// The per-user UI settings file: where it lives, how it is read (defaults,
// clamping, fallback to the older location) and how it is rewritten.

#include "support/UiSettingsSandbox.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace UiSettingsTest
{
namespace
{

namespace
{
using namespace veldtone;
using veldtone::testing::UiSettingsSandbox;
using veldtone::testing::writeText;

// Builds the exact file text a save is expected to leave: declaration, blank line, one element,
// CRLF line ends. Comparing whole files against it pins attribute order and spacing as well as the
// values.
juce::String document (const juce::String& element)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n" + element + "\r\n";
}

class UiSettings : public UiSettingsSandbox {};

TEST_F (UiSettings, LivesBelowTheApplicationDataFolderOfTheTemporaryHome)
{
    const juce::File home (std::getenv ("HOME"));
    // The paths are spelled out in full, so a change to any folder name fails here. The current
    // and older locations differ only in the vendor folder.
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
    // Both numbers lie within the limits and are stored unchanged. No defaultSkin may be written
    // along with them: the cosmic loaded at the end comes from the default, not from the file.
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
    // Saving a value that is already present changes it in place. defaultSkin was added first, so
    // it stays ahead of the window size even though it is written again later.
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
    // Width is held to 960..1600 and height to 570..960, each on its own: 1700x500 becomes
    // 1600x570, while 100x2000 becomes 960x960.
    const std::pair<WindowSize, WindowSize> cases[] = {
        { { 1700, 500 }, { 1600, 570 } }, { { 100, 2000 }, { 960, 960 } }, { { -5, 0 }, { 960, 570 } }, { { 1000, 600 }, { 1000, 600 } },
    };

    for (const auto& [saved, expected] : cases)
    {
        saveWindowSize (saved.width, saved.height);
        // The file is parsed directly because loading clamps too; loadWindowSize() would hide an
        // unclamped number on disk.
        const auto element = juce::XmlDocument::parse (settingsFile());
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (element->getIntAttribute ("windowWidth"), expected.width);
        EXPECT_EQ (element->getIntAttribute ("windowHeight"), expected.height);
    }
}

TEST_F (UiSettings, OtherAttributesAndTheRootsLetterCaseSurviveARewrite)
{
    writeText (settingsFile(), "<?xml version=\"1.0\"?>\n<veldtoneUI theme=\"x\" windowHeight=\"700\"/>\n");
    // The root matches despite its small v. The absent width takes its default of 1280, while the
    // height comes from the file.
    EXPECT_EQ (loadWindowSize(), (WindowSize { 1280, 700 }));

    // The new attribute goes after the existing ones, and the unknown theme is carried along. Only
    // the declaration and line ends take the writer's own form.
    saveDefaultSkin (Skins::wooden);
    EXPECT_EQ (settingsFile().loadFileAsString(),
               document ("<veldtoneUI theme=\"x\" windowHeight=\"700\" defaultSkin=\"wooden\"/>"));
}

// One input text and the whole reading expected from it. In the rows where usable is false, the
// other fields are the defaults, so nothing from a rejected text may leak through.
struct ReadCase
{
    const char* text;
    bool usable;
    Skin skin;
    int width, height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. The filter drops markup, quotes and control bytes from the printed parameter.
void PrintTo (const ReadCase& c, std::ostream* os)
{
    *os << juce::String (c.text).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 =+-").quoted();
}

// Uses no settings sandbox, since readUiSettings() takes the text itself and these cases need no
// file.
class Reading : public ::testing::TestWithParam<ReadCase> {};

TEST_P (Reading, GivesTheseValues)
{
    const auto& c = GetParam();
    const auto reading = readUiSettings (juce::String::fromUTF8 (c.text));
    EXPECT_EQ (reading.usable, c.usable);
    EXPECT_EQ (reading.defaultSkin, c.skin);
    EXPECT_EQ (reading.windowSize, (WindowSize { c.width, c.height }));
}

// An absent size takes its default, but one without a leading number counts as 0 and is clamped:
// "wide" gives 960, not 1280. Oversized numbers must saturate, not wrap: 4294968000 wrapped to 32
// bits would be 704, a plausible height, whereas saturating gives 960. Skin names match as a
// whole, ignoring case but not spaces, so "WoOdEn" is accepted while "wood" and " wooden" give
// cosmic.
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
    // The skin's closing quote is missing, so its value runs on to the quote before 1000 and the
    // remainder is not well-formed XML.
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
    // The current file is valid again and ends the fallback. It holds no skin, so the default
    // applies and the older file's wooden no longer shows.
    EXPECT_EQ (loadDefaultSkin(), Skins::cosmic);
}

TEST_F (UiSettings, MissingCurrentFileTakesOverTheLegacyAttributesOnSave)
{
    const auto legacy = "<VeldtoneUI defaultSkin=\"wooden\" windowWidth=\"1111\"/>";
    writeText (legacySettingsFile(), legacy);

    EXPECT_EQ (loadDefaultSkin(), Skins::wooden);
    EXPECT_EQ (loadWindowSize(), (WindowSize { 1111, 768 }));

    // Unlike a corrupt current file, a missing one lets the older file seed the update: wooden is
    // copied, 1111 becomes 1500 in place and the height is appended. The older file itself stays
    // untouched.
    saveWindowSize (1500, 900);
    EXPECT_EQ (settingsFile().loadFileAsString(),
               document ("<VeldtoneUI defaultSkin=\"wooden\" windowWidth=\"1500\" windowHeight=\"900\"/>"));
    EXPECT_EQ (legacySettingsFile().loadFileAsString(), juce::String (legacy));
}

TEST_F (UiSettings, AForeignRootCountsAsAbsent)
{
    // Well-formed XML, but with the wrong root. Its values must not mix with the fallback: the
    // older file names no skin, so the result is cosmic, not the wooden given here.
    writeText (settingsFile(), "<Other defaultSkin=\"wooden\" windowWidth=\"1000\"/>");
    writeText (legacySettingsFile(), "<VeldtoneUI windowWidth=\"1400\"/>");
    EXPECT_EQ (loadDefaultSkin(), Skins::cosmic);
    EXPECT_EQ (loadWindowSize(), (WindowSize { 1400, 768 }));
}

TEST_F (UiSettings, ADirectoryInPlaceOfTheFileIsIgnoredAndNothingCrashes)
{
    ASSERT_TRUE (settingsFile().createDirectory());
    // The child keeps the directory from being empty, so a plain delete could not clear the way
    // for the file either.
    writeText (settingsFile().getChildFile ("keep"), "something of the user's");
    writeText (legacySettingsFile(), "<VeldtoneUI defaultSkin=\"wooden\"/>");

    EXPECT_EQ (loadDefaultSkin(), Skins::wooden);

    // The write cannot replace a directory; it fails silently.
    saveWindowSize (1000, 600);
    saveDefaultSkin (Skins::cosmic);
    EXPECT_TRUE (settingsFile().isDirectory());
    // Still wooden after saving cosmic, so the failed save did not go to the older file instead.
    EXPECT_EQ (loadDefaultSkin(), Skins::wooden);
}

TEST_F (UiSettings, AFolderThatCannotBeCreatedMakesSavesDoNothing)
{
    // A plain file where the vendor folder belongs.
    const auto blocker = settingsFile().getParentDirectory().getParentDirectory();
    // Two levels above the file is the vendor folder; with a plain file there, the folder below it
    // cannot be made.
    writeText (blocker, "not a folder");

    saveWindowSize (1000, 600);
    saveDefaultSkin (Skins::wooden);

    EXPECT_TRUE (blocker.existsAsFile());
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");
    EXPECT_EQ (loadDefaultSkin(), Skins::cosmic);
    EXPECT_EQ (loadWindowSize(), (WindowSize { 1280, 768 }));
}

/** Files may grow to no more than a few bytes while this lives: writes beyond
    that fail (as on a full disk), for every user, root included. */
class FileSizeLimit
{
public:
    // The limit applies to the whole process, not just the settings file, so keep the object's
    // scope down to the writes under test.
    explicit FileSizeLimit (rlim_t bytes)
    {
        // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write returns an error instead.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        getrlimit (RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        limited.rlim_cur = bytes;
        applied = setrlimit (RLIMIT_FSIZE, &limited) == 0;
    }

    ~FileSizeLimit()
    {
        // The limit is lifted before the handler returns, so the signal's default action is never
        // in force together with the small limit.
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    bool applied = false;

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};

TEST_F (UiSettings, AFailedWriteLeavesTheValidFileAsItWas)
{
    saveWindowSize (1440, 900);
    saveDefaultSkin (Skins::wooden);
    const auto before = settingsFile().loadFileAsString();
    // Makes sure the text is well over the 16 bytes allowed below, so that a write straight into
    // this file would visibly cut it short.
    ASSERT_GT (before.length(), 40);

    {
        // Every new file is cut off after 16 bytes, well inside the element.
        FileSizeLimit limit (16);
        // Without the limit the saves would simply succeed, and the checks below would say nothing
        // about failed writes.
        ASSERT_TRUE (limit.applied);
        saveWindowSize (1000, 600);
        saveDefaultSkin (Skins::cosmic);
    }

    EXPECT_EQ (settingsFile().loadFileAsString(), before);
    EXPECT_EQ (loadDefaultSkin(), Skins::wooden);
    EXPECT_EQ (loadWindowSize(), (WindowSize { 1440, 900 }));

    // Nothing half-written is left beside it.
    EXPECT_EQ (settingsFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    // Counts again with hidden files included, so a leftover temporary file with a dot name is
    // caught too. The one entry is the settings file.
    EXPECT_EQ (settingsFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (UiSettings, AnUnreadableCurrentFileFallsBackToTheLegacyOne)
{
    // Ways the current file cannot be read that hold for every user, root
    // included: a plain file where its folder belongs (the path does not
    // lead anywhere), and a link to a file that is there but whose every
    // read fails (this process's own memory, read from address 0).
    const auto folder = settingsFile().getParentDirectory();
    const std::pair<const char*, std::function<void()>> cases[] = {
        { "a file where the folder belongs", [&] { writeText (folder, "not a folder"); } },
        { "a file whose reads fail",
          [&]
          {
              (void) folder.createDirectory();
              // A failed ASSERT leaves only this lambda: the test is marked as failed, but the
              // loop carries on.
              ASSERT_EQ (symlink ("/proc/self/mem", settingsFile().getFullPathName().toRawUTF8()), 0);
              ASSERT_TRUE (settingsFile().existsAsFile());
          } },
    };

    for (const auto& [what, makeUnreadable] : cases)
    {
        SCOPED_TRACE (what);
        // The first case leaves a plain file where the second needs a folder, so each round clears
        // up before it writes the older file and sets up its own obstacle.
        veldtone::testing::removeUiSettings();
        writeText (legacySettingsFile(), "<VeldtoneUI defaultSkin=\"wooden\" windowWidth=\"1200\"/>");
        makeUnreadable();
        // Confirms that the setup works: the read yields no text, which counts as unusable just
        // like the empty string in the table above.
        ASSERT_TRUE (settingsFile().loadFileAsString().isEmpty());

        EXPECT_EQ (loadDefaultSkin(), Skins::wooden);
        EXPECT_EQ (loadWindowSize(), (WindowSize { 1200, 768 }));
    }
}

TEST (UiSettingsText, LeadingIntegerFollowsTheCRules)
{
    // Leading white space is skipped, one sign may stand directly before the digits, and reading
    // stops at the first other character: "- 5" gives 0 and "1e3" gives 1. Values out of range
    // stop at the nearest int limit. The lowest int is written as a subtraction because 2147483648
    // does not fit an int literal.
    const std::pair<const char*, int> cases[] = {
        { "123", 123 }, { "  42abc", 42 }, { "\n\t-17", -17 }, { "+8", 8 }, { "abc", 0 }, { "", 0 },
        { "- 5", 0 }, { "1e3", 1 }, { "2147483647", 2147483647 }, { "2147483648", 2147483647 },
        { "-2147483648", -2147483647 - 1 }, { "-99999999999999999999999", -2147483647 - 1 },
    };

    for (auto [text, value] : cases)
        EXPECT_EQ (leadingInteger (text), value) << "'" << text << "'";
}

} // namespace

} // namespace
} // namespace UiSettingsTest
