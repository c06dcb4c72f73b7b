#pragma once

// A processor and its editor for one test, with the UI settings file kept in
// the test's own temporary home.

#include "UiSettingsSandbox.h"

#include "editor/VeldtoneAudioProcessorEditor.h"

#include <memory>

namespace veldtone::testing
{

class EditorFixture : public UiSettingsSandbox
{
protected:
    void SetUp() override
    {
        UiSettingsSandbox::SetUp();
        processor = std::make_unique<VeldtoneAudioProcessor>();
        editor = std::make_unique<VeldtoneAudioProcessorEditor> (*processor);
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
        UiSettingsSandbox::TearDown();
    }

    std::unique_ptr<VeldtoneAudioProcessor> processor;
    std::unique_ptr<VeldtoneAudioProcessorEditor> editor;
};

} // namespace veldtone::testing
