// The engine's log: information, warning and error lines with a game-time stamp, and sinks for capture.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    double time;
    std::string text;
};

// Text from outside (a file, a command line) as it is put into a log line: in double quotes, with
// control characters, quotes and backslashes escaped so that it cannot forge a line of its own, and
// cut after maxBytes bytes (at a character boundary) with the size of what was left out.
std::string Quoted(std::string_view text, size_t maxBytes = 80);

// Formats a line the way the console and the headless runner print it: "[t=12.340] info: text".
std::string FormatLogLine(const LogLine& line);

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // The console sink prints formatted lines to a stream (stderr by default, nullptr turns it off).
    static void SetConsole(std::FILE* stream);

    // The stamp of every line; the world installs its real-time clock here.
    static void SetTimeSource(std::function<double()> source);

    static void ResetForTests();
};

// Collects every line logged while it lives; tests read the lines back.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    int id_;
    std::vector<LogLine> lines_;
};

} // namespace engine
