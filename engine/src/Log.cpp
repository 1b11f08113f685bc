// The engine's log: one lock so service threads may log, sinks called in registration order.
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

namespace engine {

// Formats log lines, prints them and passes them on to listeners. Info, Warning and Error go
// through Write, which stamps the line, prints it if a console stream is set and then calls the
// registered sinks. The shared settings sit in one LogState, whose mutex is held for the whole of
// Write, so threads log one after another. LogCapture is a sink for as long as it exists and lets
// its owner search the lines. Quoted needs none of this state: it escapes quotes, backslashes and
// control bytes and notes how many bytes it cut off.
std::string Quoted(std::string_view text, size_t maxBytes) {
    size_t keep = std::min(text.size(), maxBytes);
    // Never split a UTF-8 sequence: back up over continuation bytes.
    while (keep < text.size() && keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
        --keep;
    std::string out = "\"";
    for (size_t i = 0; i < keep; ++i) {
        // As a signed char, a byte from 0x80 up would be negative, pass the test for control bytes
        // and break UTF-8 text.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    if (keep < text.size()) out += "... (" + std::to_string(text.size() - keep) + " more bytes)";
    return out;
}
namespace {

struct LogState {
    // Recursive, because Write calls the sinks under the lock: one that logs or removes itself
    // locks again on the same thread.
    std::recursive_mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    // Null turns console output off; sinks still get their lines.
    std::FILE* console = stderr;
    std::function<double()> timeSource;
};

LogState& LogGlobals() {
    // Built on first use, so logging already works during static initialization elsewhere.
    static LogState state;
    return state;
}

} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

std::string FormatLogLine(const LogLine& line) {
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "[t=%.3f] %s: ", line.time, LogLevelName(line.level));
    return stamp + line.text;
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = LogGlobals();
    std::lock_guard lock(s.mutex);
    LogLine line{level, s.timeSource ? s.timeSource() : 0.0, std::string(text)};
    if (s.console) {
        std::string formatted = FormatLogLine(line);
        std::fprintf(s.console, "%s\n", formatted.c_str());
        // Flushed per line, so the text is out even if the process crashes next.
        std::fflush(s.console);
    }
    // A sink may remove itself while it runs, so walk a copy.
    auto sinks = s.sinks;
    // A sink removed by an earlier one during this walk still gets the line; one added meanwhile
    // does not.
    for (auto& [id, sink] : sinks)
        sink(line);
}

int Log::AddSink(Sink sink) {
    auto& s = LogGlobals();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

// Waits for a Write on another thread to finish, so the sink is not running there once this
// returns. An unknown id does nothing.
void Log::RemoveSink(int id) {
    auto& s = LogGlobals();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetConsole(std::FILE* stream) {
    auto& s = LogGlobals();
    std::lock_guard lock(s.mutex);
    s.console = stream;
}

void Log::SetTimeSource(std::function<double()> source) {
    auto& s = LogGlobals();
    std::lock_guard lock(s.mutex);
    s.timeSource = std::move(source);
}

// Drops the time source only, so stamps read 0 again; sinks and console stay.
void Log::ResetForTests() {
    auto& s = LogGlobals();
    std::lock_guard lock(s.mutex);
    s.timeSource = nullptr;
}

LogCapture::LogCapture() {
    // The sink holds this, so the capture has to stay at its address until the destructor removes
    // it.
    id_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (auto& l : lines_)
        out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_)
        n += l.level == level;
    return n;
}

} // namespace engine
