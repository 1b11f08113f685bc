// InputTape: everything that reaches the game from outside, frame by frame, so that a run can be
// played again exactly: each frame's length and screen size, what the input systems apply in each
// frame's input step, and every reading of the driving controls. While a tape records, the systems
// hand it what they are about to apply; while one plays, they apply what it hands back instead of
// what came in live (the simulation does the rest: the same inputs and seed give the same run).
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class InputTape {
public:
    enum class Mode { Recording, Playing };

    explicit InputTape(Mode mode) : mode_(mode) {}

    // The tape in use (recording or playing), or nullptr. The caller keeps it alive meanwhile.
    static InputTape* Current();
    static void SetCurrent(InputTape* tape);

    Mode mode() const { return mode_; }

    // --- the hooks ---
    // A frame starts: its length and the screen's size are recorded, or replaced by the recorded ones.
    void Frame(int64_t frame, double* seconds, int* width, int* height);
    // A system's input for this frame (`channel` names the system; null when it has none): recorded
    // when there is some, or replaced by what was recorded (null when nothing was).
    void Exchange(int64_t frame, const std::string& channel, nlohmann::json* payload);
    // One reading of the driving controls, in the order they are read: recorded, or replaced.
    // values: throttle, brake, steer, handbrake.
    void Reading(float values[4]);

    // Playing: the frame's length recorded for `frame` (false past the end of the tape).
    bool HasFrame(int64_t frame) const;
    // Playing: a reading was asked for that the tape does not hold (the run went otherwise).
    bool RanOut() const { return ranOut_; }

    nlohmann::json ToJson() const;
    // False with a reason when the JSON is not a tape.
    bool FromJson(const nlohmann::json& j, std::string* error);

    // Frames recorded so far.
    int64_t FrameCount() const { return frameCount_; }

private:
    // Run-length lists: a value and how many frames (or readings) in a row it held for.
    struct FrameRun {
        double seconds = 0;
        int width = 0;
        int height = 0;
        int64_t count = 0;
        bool operator==(const FrameRun& o) const {
            return seconds == o.seconds && width == o.width && height == o.height;
        }
    };
    struct ReadingRun {
        float values[4] = {0, 0, 0, 0};
        int64_t count = 0;
        bool operator==(const ReadingRun& o) const {
            return std::equal(std::begin(values), std::end(values), std::begin(o.values));
        }
    };
    template <class R>
    static void Append(std::vector<R>& runs, const R& value);
    // The run holding the index-th value (null past the end); asked in order, the cursor moves on.
    template <class R>
    static const R* At(const std::vector<R>& runs, int64_t index, size_t* cursor, int64_t* base);

    Mode mode_;
    int64_t firstFrame_ = -1; // the frame the tape starts at
    int64_t frameCount_ = 0;
    std::vector<FrameRun> frames_;
    std::vector<ReadingRun> readings_;
    // Per frame, the systems' inputs: [frame, channel, payload], in order.
    std::vector<nlohmann::json> events_;
    // Playing: where each list has got to.
    size_t frameCursor_ = 0;
    int64_t frameBase_ = 0;
    size_t readingCursor_ = 0;
    int64_t readingBase_ = 0;
    int64_t readingIndex_ = 0;
    size_t eventCursor_ = 0;
    bool ranOut_ = false;
};

} // namespace engine
