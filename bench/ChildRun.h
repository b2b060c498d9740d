// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// Programs started by a benchmark and timed to their end, with the peak memory the kernel
// counted for them, on the offscreen platform or an X server of the benchmark's own.
#pragma once

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace bench {

/** An X server of the benchmark's own, for the whole run; empty display when none is had. */
class OwnXServer
{
public:
    OwnXServer()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            m_why = "no Xvfb on the path";
            return;
        }
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        const std::string program = xvfb.toStdString();
        const std::string fd = std::to_string(ready[1]);
        std::vector<std::string> words { program, "-displayfd", fd, "-screen", "0", "1280x900x24",
            "-nolisten", "tcp" };
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned
            = ::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        if (spawned != 0) {
            m_pid = -1;
            ::close(ready[0]);
            m_why = "Xvfb did not start";
            return;
        }
        // Xvfb writes its display number once it accepts clients.
        char number[16] = {};
        const ssize_t got = ::read(ready[0], number, sizeof number - 1);
        ::close(ready[0]);
        if (got > 0)
            m_display = QStringLiteral(":") + QString::fromLatin1(number).trimmed();
        else
            m_why = "Xvfb gave no display";
    }
    ~OwnXServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    OwnXServer(const OwnXServer &) = delete;
    OwnXServer &operator=(const OwnXServer &) = delete;

    QString display() const { return m_display; }
    const char *why() const { return m_why; }

private:
    pid_t m_pid = -1;
    QString m_display;
    const char *m_why = "";
};

inline OwnXServer &xServer()
{
    static OwnXServer server;
    return server;
}

enum class Platform { offscreen, xvfb };

/** The environment both programs start in: a home of the benchmark's own, never the user's. */
inline std::vector<std::string> environmentFor(Platform platform)
{
    static const QTemporaryDir home;
    const QString top = home.path();
    std::vector<std::string> env;
    const std::vector<std::string> replaced { "HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=",
        "XDG_CACHE_HOME=", "XDG_RUNTIME_DIR=", "QELVO_CLOUD_DIR=", "QT_QPA_PLATFORM=", "DISPLAY=",
        "WAYLAND_DISPLAY=" };
    for (char **entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        if (std::none_of(replaced.begin(), replaced.end(),
                [&line](const std::string &name) { return line.rfind(name, 0) == 0; }))
            env.push_back(line);
    }
    auto add = [&env](const char *name, const QString &value) {
        env.push_back(std::string(name) + '=' + value.toStdString());
    };
    add("HOME", top);
    add("XDG_CONFIG_HOME", top + QStringLiteral("/config"));
    add("XDG_DATA_HOME", top + QStringLiteral("/data"));
    add("XDG_CACHE_HOME", top + QStringLiteral("/cache"));
    add("QELVO_CLOUD_DIR", top + QStringLiteral("/cloud"));
    // A runtime folder of its own (the temporary folder is the user's alone, as a session's
    // runtime folder is): the starts never hand over to a Qelvo the user runs.
    add("XDG_RUNTIME_DIR", top);
    if (platform == Platform::xvfb) {
        add("QT_QPA_PLATFORM", QStringLiteral("xcb"));
        add("DISPLAY", xServer().display());
    } else {
        add("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
    }
    return env;
}

/** Runs the program to its end; its peak resident set in KiB, or -1 when it failed. */
inline long runOnce(const std::string &path, std::vector<std::string> arguments,
    std::vector<std::string> &environment)
{
    std::vector<char *> argv { const_cast<char *>(path.c_str()) };
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &line : environment)
        envp.push_back(line.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned
        = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage {};
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

/**
 * Starts `program` of the benchmarks' folder once per iteration and waits for its end (a start
 * counts only when it ends with status 0); reports its mean peak memory as peak_KiB.
 */
inline void startEachIteration(benchmark::State &state, const char *program,
    const std::vector<std::string> &arguments, Platform platform)
{
    if (platform == Platform::xvfb && xServer().display().isEmpty()) {
        state.SkipWithError(
            (std::string("no X server for the Xvfb case: ") + xServer().why()).c_str());
        return;
    }
    std::vector<std::string> env = environmentFor(platform);
    const std::string path = QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QLatin1String(program))
                                 .toStdString();
    double peak = 0;
    for ([[maybe_unused]] auto _ : state) {
        const long kib = runOnce(path, arguments, env);
        if (kib < 0) {
            state.SkipWithError("the program did not start and quit cleanly");
            return;
        }
        peak += double(kib);
    }
    state.counters["peak_KiB"] = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
}

/**
 * Starts `program` and the reference program `reference` as a pair in each iteration, one
 * right after the other and in turns first, so that both meet the same spell of the machine
 * (others share it). The iteration's time is the program's start (manual time); the counters
 * are the medians over the pairs: program_ms, reference_ms, pair_ratio (the program's time over the
 * reference's) with its quartiles pair_ratio_q1 and pair_ratio_q3, peak_KiB and
 * reference_peak_KiB, and peak_ratio.
 */
inline void startPairs(benchmark::State &state, const char *program,
    const std::vector<std::string> &arguments, const char *reference, Platform platform)
{
    if (platform == Platform::xvfb && xServer().display().isEmpty()) {
        state.SkipWithError(
            (std::string("no X server for the Xvfb case: ") + xServer().why()).c_str());
        return;
    }
    std::vector<std::string> env = environmentFor(platform);
    const QDir folder(QCoreApplication::applicationDirPath());
    const std::string ours = folder.filePath(QLatin1String(program)).toStdString();
    const std::string theirs = folder.filePath(QLatin1String(reference)).toStdString();
    struct Run
    {
        double seconds = 0;
        long kib = -1;
    };
    const auto timed = [&env](const std::string &path, const std::vector<std::string> &args) {
        const auto start = std::chrono::steady_clock::now();
        Run run;
        run.kib = runOnce(path, args, env);
        run.seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return run;
    };
    std::vector<double> programMs, referenceMs, ratios, peaks, referencePeaks, peakRatios;
    bool oursFirst = false;
    for ([[maybe_unused]] auto _ : state) {
        oursFirst = !oursFirst;
        Run mine;
        Run other;
        if (oursFirst) {
            mine = timed(ours, arguments);
            other = timed(theirs, {});
        } else {
            other = timed(theirs, {});
            mine = timed(ours, arguments);
        }
        if (mine.kib < 0 || other.kib < 0) {
            state.SkipWithError("a program did not start and quit cleanly");
            return;
        }
        state.SetIterationTime(mine.seconds);
        programMs.push_back(mine.seconds * 1e3);
        referenceMs.push_back(other.seconds * 1e3);
        ratios.push_back(mine.seconds / other.seconds);
        peaks.push_back(double(mine.kib));
        referencePeaks.push_back(double(other.kib));
        peakRatios.push_back(double(mine.kib) / double(other.kib));
    }
    // The value a fraction `at` of the way through the sorted values.
    const auto quantile = [](std::vector<double> values, double at) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[size_t(at * double(values.size() - 1) + 0.5)];
    };
    state.counters["program_ms"] = quantile(programMs, 0.5);
    state.counters["reference_ms"] = quantile(referenceMs, 0.5);
    state.counters["pair_ratio"] = quantile(ratios, 0.5);
    state.counters["pair_ratio_q1"] = quantile(ratios, 0.25);
    state.counters["pair_ratio_q3"] = quantile(ratios, 0.75);
    state.counters["peak_KiB"] = quantile(peaks, 0.5);
    state.counters["reference_peak_KiB"] = quantile(referencePeaks, 0.5);
    state.counters["peak_ratio"] = quantile(peakRatios, 0.5);
}

/** The same for a program that starts others: with the application they need. */
inline int runInterleaved(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarksInterleaved(argc, argv);
}

} // namespace bench
