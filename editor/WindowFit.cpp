#include "editor/WindowFit.h"

namespace veldtone
{

WindowFit::WindowFit (juce::AudioProcessorEditor& editorToFit)
    : editor (editorToFit)
{
}

WindowFit::~WindowFit()
{
    watch (nullptr, nullptr);
}

juce::ResizableWindow* WindowFit::window() const noexcept
{
    auto* top = dynamic_cast<juce::ResizableWindow*> (editor.getTopLevelComponent());

    if (top == nullptr || top == static_cast<juce::Component*> (&editor))
        return nullptr;

    auto* content = top->getContentComponent();
    return content == &editor || (content != nullptr && content == editor.getParentComponent()) ? top : nullptr;
}

juce::Point<int> WindowFit::windowExtras() const noexcept
{
    auto* w = window();

    if (w == nullptr)
        return {};

    // The window's frame and title bar, and whatever the content puts beside
    // the editor (the standalone's notice above it).
    const auto border = w->getContentComponentBorder();
    const auto offset = w->getContentComponent() == &editor ? juce::Point<int>() : editor.getPosition();
    return { border.getLeftAndRight() + offset.x, border.getTopAndBottom() + offset.y };
}

std::optional<WindowSizeHints> WindowFit::hints() const
{
    auto* constrainer = editor.getConstrainer();

    if (window() == nullptr || constrainer == nullptr)
        return std::nullopt;

    const auto extras = windowExtras();
    WindowSizeHints h;
    h.minimum = { 0, 0, constrainer->getMinimumWidth() + extras.x, constrainer->getMinimumHeight() + extras.y };
    h.maximum = { 0, 0, constrainer->getMaximumWidth() + extras.x, constrainer->getMaximumHeight() + extras.y };
    h.base = { 0, 0, extras.x, extras.y };
    h.aspectWidth = aspectWidth;
    h.aspectHeight = aspectHeight;
    return h;
}

void WindowFit::hierarchyChanged()
{
    auto* w = window();
    watch (w != nullptr && w->getContentComponent() != &editor ? editor.getParentComponent() : nullptr, w);
    triggerAsyncUpdate();
}

void WindowFit::painted()
{
    // The framework sets a new window's bounds once more at its first paint,
    // and with them its size hints: they go out again after it.
    auto* peer = editor.getPeer();

    if (peer != paintedPeer)
    {
        paintedPeer = peer;
        triggerAsyncUpdate();
    }
}

void WindowFit::limitsChanged (int newAspectWidth, int newAspectHeight)
{
    aspectWidth = newAspectWidth;
    aspectHeight = newAspectHeight;
    publishHints();
}

void WindowFit::watch (juce::Component* newParent, juce::Component* newWindow)
{
    if (watchedParent != nullptr)
        watchedParent->removeComponentListener (this);
    if (watchedWindow != nullptr)
        watchedWindow->removeComponentListener (this);

    watchedParent = newParent;
    watchedWindow = newWindow;

    if (watchedParent != nullptr)
        watchedParent->addComponentListener (this);
    if (watchedWindow != nullptr)
        watchedWindow->addComponentListener (this);
}

void WindowFit::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // The framework rewrites the window's size hints whenever it moves or
    // resizes the window itself: they go out again after every change.
    if (&component == watchedWindow)
        publishHints();

    if (wasResized)
        triggerAsyncUpdate();
}

void WindowFit::componentVisibilityChanged (juce::Component&)
{
    triggerAsyncUpdate();
}

void WindowFit::componentBeingDeleted (juce::Component&)
{
    watch (nullptr, nullptr);
}

void WindowFit::handleAsyncUpdate()
{
    publishHints();
    fitWindowToEditor();
}

void WindowFit::publishHints()
{
    if (auto* w = window())
        if (auto* peer = w->getPeer())
            if (const auto h = hints())
                publishSizeHints (*peer, *h);
}

void WindowFit::fitWindowToEditor()
{
    auto* w = window();

    if (w == nullptr || ! w->isShowing() || w->isFullScreen() || w->isMinimised() || w->isKioskMode())
        return;

    // By now the window has laid out its content and the editor has taken the
    // nearest size it allows: the window follows the editor.
    const auto extras = windowExtras();
    const juce::Point<int> wanted { editor.getWidth() + extras.x, editor.getHeight() + extras.y };

    if (wanted == juce::Point<int> (w->getWidth(), w->getHeight()))
    {
        timesAsked = 0;
        return;
    }

    timesAsked = wanted == askedFor ? timesAsked + 1 : 1;
    askedFor = wanted;

    if (timesAsked <= 2)
        w->setSize (wanted.x, wanted.y);
}

} // namespace veldtone
