#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace veldtone
{

/** Every repaint the editor asks for itself goes through here, so that an
    observer (a test checking that the partial repaints build up the full
    picture) sees each area asked for. */
class RepaintRequests
{
public:
    explicit RepaintRequests (juce::Component& componentToRepaint) noexcept : component (componentToRepaint) {}

    /** Asks for area (in the component's coordinates) to be repainted; an empty area asks for nothing. */
    void request (juce::Rectangle<int> area)
    {
        if (area.isEmpty())
            return;

        if (observer)
            observer (area);

        component.repaint (area);
    }

    /** The whole component. */
    void requestAll() { request (component.getLocalBounds()); }

    void setObserver (std::function<void (juce::Rectangle<int>)> newObserver) { observer = std::move (newObserver); }

private:
    juce::Component& component;
    std::function<void (juce::Rectangle<int>)> observer;
};

} // namespace veldtone
