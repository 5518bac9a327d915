// The render thread of the threaded host, and the hand-over of game state changes to it.
#include "sim/host/render_thread.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "sim/host/host_lock.h"
#include "sim/host/host_state.h"

namespace standin {

struct RenderThread::State {
    long frames = 0;
    // All below are guarded by the host's lock.
    long presented = 0;
    long returnedFalse = 0;
    bool mainDone = false;  // finish(): stop waiting for a registration
    bool stopping = false;  // stop(): no frame after the current one
    bool ended = false;
    const std::function<void()>* pendingChange = nullptr;
    std::condition_variable changed;  // the render thread ran a change, presented or ended
    std::thread thread;

    void runPendingChange() {
        if (pendingChange == nullptr) return;
        (*pendingChange)();
        pendingChange = nullptr;
        changed.notify_all();
    }

    void present() {
        std::unique_lock<std::mutex> lock(hostMutex());
        while (true) {
            runPendingChange();
            if (stopping || presented >= frames) break;
            const PluginCallback callback = hostState().present;
            if (callback == nullptr) {
                if (mainDone) break;
                // Registration does not signal: look again shortly.
                changed.wait_for(lock, std::chrono::milliseconds(1));
                continue;
            }
            lock.unlock();
            const bool result = presentFrame(callback);
            lock.lock();
            ++presented;
            if (!result) ++returnedFalse;
            changed.notify_all();
        }
        ended = true;
        runPendingChange();
        changed.notify_all();
    }

    // On the main thread: the change runs on the render thread between two frames, or here when
    // no frame will come.
    void betweenFrames(const std::function<void()>& change) {
        std::unique_lock<std::mutex> lock(hostMutex());
        if (ended) {
            change();
            return;
        }
        pendingChange = &change;
        changed.wait(lock, [this] { return pendingChange == nullptr; });
    }

    void join() {
        if (thread.joinable()) thread.join();
        hostState().betweenFrames = nullptr;
    }
};

RenderThread::RenderThread(long frames) : state_(std::make_unique<State>()) {
    HostState& host = hostState();
    if (host.traceLevel != TraceLevel::off || host.observer) {
        throw std::logic_error("the render thread needs the trace off and no call observer");
    }
    state_->frames = frames;
    State* state = state_.get();
    host.betweenFrames = [state](const std::function<void()>& change) {
        state->betweenFrames(change);
    };
    state_->thread = std::thread([state] { state->present(); });
}

RenderThread::~RenderThread() { stop(); }

void RenderThread::changeScene(const Scene& next) {
    changeGame([&next] {
        hostState().scene = next;
        publishGame();
    });
}

void RenderThread::waitForFrame() {
    std::unique_lock<std::mutex> lock(hostMutex());
    const long target = state_->presented + 1;
    state_->changed.wait(lock, [&] { return state_->presented >= target || state_->ended; });
}

void RenderThread::finish() {
    {
        const std::lock_guard<std::mutex> lock(hostMutex());
        state_->mainDone = true;
    }
    state_->join();
}

void RenderThread::stop() {
    {
        const std::lock_guard<std::mutex> lock(hostMutex());
        state_->mainDone = true;
        state_->stopping = true;
    }
    state_->join();
}

long RenderThread::framesPresented() const {
    const std::lock_guard<std::mutex> lock(hostMutex());
    return state_->presented;
}

long RenderThread::framesFalse() const {
    const std::lock_guard<std::mutex> lock(hostMutex());
    return state_->returnedFalse;
}

}  // namespace standin
