/*
 * Routes errors either to the installed hook or, as a dashed block, to the log. A ClientError
 * takes its stack trace at construction, because the raising frames are gone once a catch block
 * runs; for other exceptions the trace is that of the reporting place. reportCurrentException
 * sorts out the exception type and ends in reportError, which picks the hook or the log.
 */
#include "base/error_hook.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

#include "base/log.h"

namespace {

ErrorHook gHook;
// True while the hook runs, so an error reported from inside it goes to the log instead of calling
// the hook again.
bool gInHook = false;

std::string demangleLine(const char* line) {
    // "binary(mangled+0x12) [0x...]" -> "binary(demangled+0x12) [0x...]"
    std::string s(line);
    // The search for '+' starts at the parenthesis, so a '+' in the binary's path is passed over.
    // "app(_Z3foov+0x12)" gives open 3 and plus 11, hence "_Z3foov" and finally "app(foo()+0x12)".
    size_t open = s.find('('), plus = s.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) return s;
    std::string mangled = s.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !name) return s;
    std::string out(s, 0, open + 1);
    out.append(name.get());
    out.append(s, plus, std::string::npos);
    return out;
}

}  // namespace

// The two skipped frames are captureStackTrace and this constructor.
ClientError::ClientError(const std::string& message)
    : std::runtime_error(message), trace_(captureStackTrace(2)) {}

ErrorHook setErrorHook(ErrorHook hook) {
    ErrorHook old = std::move(gHook);
    gHook = std::move(hook);
    return old;
}

std::string captureStackTrace(int skipFrames) {
    void* frames[48];
    int n = backtrace(frames, 48);
    // backtrace_symbols returns one malloc block for all lines, so a single free releases it; on
    // null each frame prints as "?".
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, n), std::free);
    std::string out = "stack traceback:";
    for (int i = skipFrames; i < n; ++i) {
        out += "\n\t";
        out += symbols ? demangleLine(symbols.get()[i]) : "?";
    }
    return out;
}

std::string errorBlock(std::string_view message, std::string_view trace) {
    const std::string dashes(41, '-');
    std::string out;
    out += "\n";
    out += dashes + "\n";
    out += "ERROR: ";
    out.append(message);
    out += "\n\n";
    out.append(trace);
    out += "\n";
    out += dashes + "\n";
    out += "\n";
    return out;
}

void reportError(std::string_view message, std::string_view trace) {
    // Declared outside the if because trace becomes a view into it.
    std::string captured;
    if (trace.empty()) {
        captured = captureStackTrace(2);
        trace = captured;
    }
    if (gHook && !gInHook) {
        gInHook = true;
        try {
            gHook(message, trace);
        } catch (...) {
            // Without this reset, one throwing hook would shut the hook out of all later reports.
            gInHook = false;
            logError("", errorBlock(std::string("error hook failed while reporting: ") +
                                        std::string(message),
                                    trace));
            return;
        }
        gInHook = false;
        return;
    }
    std::string block = errorBlock(message, trace);
    if (!block.empty() && block.back() == '\n') block.pop_back();
    logError("", block);
}

void reportCurrentException(std::string_view where) {
    std::string prefix = where.empty() ? std::string() : std::string(where) + ": ";
    try {
        // Rethrows to recover the type; outside a catch block this would terminate the program.
        // ClientError comes first because it is also a std::exception.
        throw;
    } catch (const ClientError& e) {
        reportError(prefix + e.what(), e.trace());
    } catch (const std::exception& e) {
        reportError(prefix + e.what());
    } catch (...) {
        reportError(prefix + "unknown error");
    }
}
