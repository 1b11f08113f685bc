// InputTape: the run-length lists of a recorded run and the hooks the systems call.
#include "engine/InputTape.h"

#include "engine/ProcessState.h"

namespace engine {

namespace {
// Stores the timing and size of frames, input readings and JSON events of a run, and hands the
// same values back when not recording. Frame, Exchange and Reading branch on mode_: while
// recording they keep what the caller passes in, otherwise they overwrite the caller's variables
// from the lists. Frames and readings are packed as runs of equal values and read through cursors
// that only move forward, so playback has to ask in ascending order. ToJson and FromJson carry the
// lists to and from a document.
InputTape* currentTape = nullptr;
// The constant exists for its initializer, which registers the reset during static initialization.
[[maybe_unused]] const bool tapeReset = RegisterProcessStateReset([] { currentTape = nullptr; });
} // namespace

InputTape* InputTape::Current() {
    return currentTape;
}

// Only the pointer is kept, so the tape has to outlive its time as the current one.
void InputTape::SetCurrent(InputTape* tape) {
    currentTape = tape;
}

template <class R>
void InputTape::Append(std::vector<R>& runs, const R& value) {
    // Merging relies on an equality that leaves count out: Frame passes 0 there, while a stored
    // run holds at least 1. The values 5, 5, 7 become runs of 2 and 1.
    if (!runs.empty() && runs.back() == value) {
        ++runs.back().count;
        return;
    }
    runs.push_back(value);
    runs.back().count = 1;
}

// base is the index of the first item in the run at cursor. With counts 3 and 2, index 4 passes
// the first run, base becomes 3, and the walk stops in the second because 4 < 3 + 2. The caller
// keeps both, so the next call resumes there.
template <class R>
const R* InputTape::At(const std::vector<R>& runs, int64_t index, size_t* cursor, int64_t* base) {
    while (*cursor < runs.size() && index >= *base + runs[*cursor].count) {
        *base += runs[*cursor].count;
        ++*cursor;
    }
    // The cursor does not step back, so an index before base gives null just like one past the
    // last run.
    if (*cursor >= runs.size() || index < *base) return nullptr;
    return &runs[*cursor];
}

void InputTape::Frame(int64_t frame, double* seconds, int* width, int* height) {
    if (mode_ == Mode::Recording) {
        // Runs hold no frame numbers; this offset is what ties them to frames. Negative means
        // nothing is recorded yet.
        if (firstFrame_ < 0) firstFrame_ = frame;
        ++frameCount_;
        Append(frames_, FrameRun{*seconds, *width, *height, 0});
        return;
    }
    const FrameRun* f = At(frames_, frame - firstFrame_, &frameCursor_, &frameBase_);
    if (!f) return;
    *seconds = f->seconds;
    *width = f->width;
    *height = f->height;
}

bool InputTape::HasFrame(int64_t frame) const {
    return frame >= firstFrame_ && frame - firstFrame_ < frameCount_;
}

void InputTape::Exchange(int64_t frame, const std::string& channel, nlohmann::json* payload) {
    if (mode_ == Mode::Recording) {
        // Playback gives null for a channel without an event, so a null needs no entry.
        if (payload->is_null()) return;
        // Lines of a script between two frames add up into one list.
        if (payload->is_array() && !events_.empty() && events_.back()[0] == frame &&
            events_.back()[1] == channel && events_.back()[2].is_array()) {
            // Added one by one, [1] followed by [2] becomes [1, 2]; pushing the payload whole
            // would give [1, [2]].
            for (const auto& item : *payload)
                events_.back()[2].push_back(item);
            return;
        }
        events_.push_back(nlohmann::json::array({frame, channel, *payload}));
        return;
    }
    *payload = nullptr;
    // The systems of one frame ask in the same order as they recorded.
    while (eventCursor_ < events_.size() && events_[eventCursor_][0].get<int64_t>() < frame)
        ++eventCursor_;
    // The scan uses its own index and leaves eventCursor_ at the frame's first event, so a later
    // call for the same frame still finds the earlier channels.
    for (size_t i = eventCursor_; i < events_.size() && events_[i][0].get<int64_t>() == frame; ++i)
        if (events_[i][1] == channel) {
            *payload = events_[i][2];
            return;
        }
}

void InputTape::Reading(float values[4]) {
    if (mode_ == Mode::Recording) {
        ReadingRun r;
        std::copy(values, values + 4, r.values);
        Append(readings_, r);
        return;
    }
    const ReadingRun* r = At(readings_, readingIndex_++, &readingCursor_, &readingBase_);
    if (!r) {
        // Playback asked for more readings than the tape holds; values stays as the caller set it.
        ranOut_ = true;
        return;
    }
    std::copy(std::begin(r->values), std::end(r->values), values);
}

nlohmann::json InputTape::ToJson() const {
    nlohmann::json frames = nlohmann::json::array();
    for (const FrameRun& f : frames_)
        frames.push_back({f.count, f.seconds, f.width, f.height});
    nlohmann::json readings = nlohmann::json::array();
    for (const ReadingRun& r : readings_)
        readings.push_back({r.count, r.values[0], r.values[1], r.values[2], r.values[3]});
    return {{"firstFrame", firstFrame_}, {"frames", frames}, {"readings", readings}, {"events", events_}};
}

// Members are replaced as the parts are checked, so after false the tape can hold a mix; use it
// only after true.
bool InputTape::FromJson(const nlohmann::json& j, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!j.is_object() || !j.contains("firstFrame") || !j["firstFrame"].is_number_integer())
        return fail("no first frame");
    firstFrame_ = j["firstFrame"].get<int64_t>();
    // Each run is [count, values...], every value a number.
    auto runs = [](const nlohmann::json& list, size_t values, auto&& add) {
        if (!list.is_array()) return false;
        for (const auto& r : list) {
            // Type and size are settled before r[0] is read. A count is at least 1, as Append
            // writes it.
            if (!r.is_array() || r.size() != values + 1 || !r[0].is_number_integer() ||
                r[0].get<int64_t>() < 1)
                return false;
            for (size_t i = 1; i <= values; ++i)
                if (!r[i].is_number()) return false;
            add(r);
        }
        return true;
    };
    frames_.clear();
    frameCount_ = 0;
    const bool framesOk =
        j.contains("frames") && runs(j["frames"], 3, [this](const nlohmann::json& r) {
            frames_.push_back({r[1].get<double>(), r[2].get<int>(), r[3].get<int>(), r[0].get<int64_t>()});
            // The document has no total, so it is summed here for HasFrame: counts 3 and 2 give 5.
            frameCount_ += r[0].get<int64_t>();
        });
    if (!framesOk) return fail("its frames are not runs of [count, seconds, width, height]");
    readings_.clear();
    const bool readingsOk = j.contains("readings") && runs(j["readings"], 4, [this](const nlohmann::json& r) {
                                ReadingRun run;
                                for (int i = 0; i < 4; ++i)
                                    run.values[i] = r[static_cast<size_t>(i + 1)].get<float>();
                                run.count = r[0].get<int64_t>();
                                readings_.push_back(run);
                            });
    if (!readingsOk) return fail("its readings are not runs of [count, throttle, brake, steer, handbrake]");
    if (!j.contains("events") || !j["events"].is_array()) return fail("it has no list of events");
    // Exchange reads these fields without checking them again, so the shape has to be settled
    // here.
    for (const auto& e : j["events"])
        if (!e.is_array() || e.size() != 3 || !e[0].is_number_integer() || !e[1].is_string())
            return fail("an event is not [frame, channel, payload]");
    events_ = j["events"].get<std::vector<nlohmann::json>>();
    return true;
}

} // namespace engine
