/*
 * Sends report and debug lines to the sink installed for each, or to stderr when there is none,
 * and holds the build's version text that every Application copies when it is made.
 */
#include "Application.hpp"

#include <cstdio>

namespace verdel::platform {

namespace {

void WriteLine(const char* prefix, const std::string& line) {
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
    // Flushed after each line, so a line already written is not lost if the process dies next.
    std::fflush(stderr);
}

}  // namespace

void Application::ReportToStderr(const std::string& line) { WriteLine("", line); }

const std::string& Application::BuildVersion() {
    static const std::string version = VERDEL_VERSION;
    return version;
}

Application::Application() : version_(BuildVersion()) {}

void Application::Report(const std::string& line) const {
    if (reportSink)
        reportSink(line);
    else
        ReportToStderr(line);
}

void Application::DebugLog(const std::string& message) const {
    if (debugSink)
        debugSink(message);
    else
        WriteLine("debug: ", message);
}

}  // namespace verdel::platform
