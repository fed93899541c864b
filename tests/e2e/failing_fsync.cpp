// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into the program under test with LD_PRELOAD: a disk that takes its time over the
// help page and then fails it. The first fsync() of a file whose name holds "hilfe.htm"
// waits until a line can be read from the FIFO that FAILING_FSYNC_RELEASE names; each
// such fsync() then fails with EIO and notes "failed" in the file FAILING_FSYNC_NOTE
// names, the first one "held" there too before it waits. Other files are flushed as ever.
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool isHelpFile(int fd) {
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n < 0)
        return false;
    path[n] = '\0';
    return std::strstr(path, "hilfe.htm") != nullptr;
}

void note(const char* line) {
    const char* name = std::getenv("FAILING_FSYNC_NOTE");
    if (!name)
        return;
    const int file = ::open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0)
        return;
    (void)!::write(file, line, std::strlen(line));
    ::close(file);
}

void awaitRelease() {
    const char* name = std::getenv("FAILING_FSYNC_RELEASE");
    if (!name)
        return;
    const int fifo = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fifo < 0)
        return;
    char byte;
    (void)!::read(fifo, &byte, 1);
    ::close(fifo);
}

std::atomic_flag held = ATOMIC_FLAG_INIT;

} // namespace

extern "C" int fsync(int fd) {
    if (!isHelpFile(fd))
        return int(::syscall(SYS_fsync, fd));
    if (!held.test_and_set()) {
        note("held\n");
        awaitRelease();
    }
    note("failed\n");
    errno = EIO;
    return -1;
}
