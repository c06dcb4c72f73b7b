#include "editor/EditorPoll.h"

#include "rendering/BadgeText.h"

namespace veldtone
{

EditorPoll::EditorPoll (juce::Component& editorComponent, VeldtoneAudioProcessor& processorToPoll, ControlPanel& controlPanel,
                        MidiLearnMenu& midiLearnMenu, BarRowInput& bars, WindowPicture& windowPicture, WindowSizeSaver& saver,
                        RepaintRequests& repaintRequests)
    : editor (editorComponent), processor (processorToPoll), controls (controlPanel), learnMenu (midiLearnMenu), barRow (bars),
      picture (windowPicture), sizeSaver (saver), repaints (repaintRequests)
{
}

void EditorPoll::start()
{
    picture.setLitBarsShown (barRow.litNow());
    shownTuningChange = processor.getTuningChangeCount();
    nameTuning (processor.getTuningDescription());

    lastPollTime = juce::Time::getMillisecondCounter();
    displayRefresh = juce::VBlankAttachment (&editor, [this] { onDisplayRefresh(); });
}

void EditorPoll::onDisplayRefresh()
{
    // Refreshes come every 7 to 17 ms and not exactly on time: a few
    // milliseconds of slack keep the polls at every second refresh at 60 Hz
    // and every third at 100 Hz, rather than one refresh later.
    constexpr juce::uint32 slackMs = 4;
    const auto now = juce::Time::getMillisecondCounter();

    if (now - lastPollTime + slackMs < intervalMs)
        return;

    lastPollTime = now;
    poll();
}

void EditorPoll::poll()
{
    ++polls;

    controls.showCurrentProgram();
    sizeSaver.poll();
    controls.updateValueLabels();
    learnMenu.showBindings();
    showTuningName();
    repaintChangedBars();
}

void EditorPoll::showTuningName()
{
    // A tuning loaded from the menu or restored by the host renames the badge,
    // which lives in the kept picture: the next paint remakes it. The count
    // says cheaply whether there is anything new to look at.
    const auto change = processor.getTuningChangeCount();
    if (change == shownTuningChange)
        return;

    shownTuningChange = change;
    if (const auto tuning = processor.getTuningDescription(); tuning != shownTuning)
    {
        nameTuning (tuning);
        repaints.requestAll();
    }
}

void EditorPoll::nameTuning (const juce::String& tuning)
{
    shownTuning = tuning;
    picture.scene().badgeSubtitle = tuning.isEmpty() ? BadgeText::defaultSubtitle() : tuning;
}

void EditorPoll::repaintChangedBars()
{
    const auto changed = picture.barsToRepaint (barRow.litNow());

    for (size_t i = 0; i < changed.size(); ++i)
        if (changed[i])
            repaints.request (picture.barRepaintArea ((int) i));
}

} // namespace veldtone
