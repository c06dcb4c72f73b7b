#pragma once

// The UI settings file lives below the user's application-data folder. Test
// programs run with HOME pointing at a fresh temporary folder (see
// ScratchFolder.h); these helpers make sure of that and clear the file between
// tests.

#include "editor/UiSettings.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace veldtone::testing
{

inline bool homeIsTemporary()
{
    const char* home = std::getenv ("HOME");
    return homeIsScratch() && settingsFile().isAChildOf (juce::File (home));
}

/** Removes both settings locations, current and legacy. */
inline void removeUiSettings()
{
    if (! homeIsTemporary())
        return;

    settingsFile().getParentDirectory().getParentDirectory().deleteRecursively();
    legacySettingsFile().getParentDirectory().getParentDirectory().deleteRecursively();
}

inline void writeText (const juce::File& file, const juce::String& text)
{
    (void) file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (text));
}

/** Every test that can touch the settings file starts from none. */
class UiSettingsSandbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (homeIsTemporary()) << "tests must never touch the real user's settings";
        removeUiSettings();
    }

    void TearDown() override { removeUiSettings(); }
};

} // namespace veldtone::testing
