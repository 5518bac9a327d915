// The threaded host (native only): a render thread of the host's own calls the plug-in's frame
// callback continuously, as a game's Direct3D thread would, while the thread that made it goes on
// with main-loop passes, chat commands and changes of the scene.
//
// The render thread reads the registrations under the host's lock. A change of the game's state
// (changeScene, GAME going away after start-up) runs on the render thread between two frames
// while the main thread waits, as a game changes its state between the frames it presents; so
// change the scene through changeScene, never by writing scene() while frames run. The trace
// must stay off: its lines would come from two threads at once.
#pragma once

#include <memory>

#include "sim/host/standin.h"

namespace standin {

class STANDIN_API RenderThread {
public:
    // Starts the thread. Once the plug-in has registered its frame callback, the thread presents
    // up to `frames` frames, one after the other, until stopped. Throws std::logic_error when the
    // trace is on or calls are observed.
    explicit RenderThread(long frames);
    // Stops the thread as stop() does.
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // The scene from the next frame on; returns once it is in place.
    void changeScene(const Scene& next);
    // Returns once one more frame has been presented, or at once when no more will be.
    void waitForFrame();
    // The main thread has nothing more to do: returns once all the frames have been presented
    // (or, when the frame callback was never registered, at once) and the thread has ended.
    void finish();
    // Ends the thread after the frame it is presenting.
    void stop();

    long framesPresented() const;
    // The number of frames whose onPresent returned false.
    long framesFalse() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace standin
