# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
"""A Chromium-family browser driven over its DevTools pipe, as the program drives it: the
browser reads commands on descriptor 3 and writes replies and events on 4, each message
JSON ended by a NUL byte. Used by the end-to-end tests and the benchmarks."""
import fcntl
import json
import os
import select
import signal
import subprocess
import sys


class DevToolsPipe:
    """Starts the browser with `args` (which must ask for --remote-debugging-pipe) and
    talks to it. With `own_session` it leads a session and process group of its own, and
    end() ends its helpers with it."""

    def __init__(self, args, own_session=False):
        self.name = os.path.basename(sys.argv[0])
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def browser_ends():
            # Raised above 4 first, so that neither dup2 overwrites the other end.
            reading = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 10)
            writing = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 10)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self.own_session = own_session
        self.process = subprocess.Popen(args, preexec_fn=browser_ends, pass_fds=(3, 4),
                                        start_new_session=own_session,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.last_id = 0

    def send(self, method, params=None, session=None):
        """Sends a command, in the page `session` if given; returns its id."""
        self.last_id += 1
        message = {"id": self.last_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        return self.last_id

    def messages(self, timeout=60):
        """Every message from the browser, as it comes; ends the script when the browser
        ends or stays silent for `timeout` seconds."""
        while True:
            while b"\0" in self.buffer:
                raw, self.buffer = self.buffer.split(b"\0", 1)
                yield json.loads(raw)
            if not select.select([self.from_browser], [], [], timeout)[0]:
                sys.exit(f"{self.name}: the browser did not answer within {timeout} s")
            chunk = os.read(self.from_browser, 65536)
            if not chunk:
                sys.exit(f"{self.name}: the browser ended")
            self.buffer += chunk

    def reply(self, wanted):
        """The result of command `wanted`; ends the script when it failed."""
        for message in self.messages():
            if message.get("id") == wanted:
                if "error" in message:
                    sys.exit(f"{self.name}: {message['error']}")
                return message["result"]

    def end(self):
        if self.own_session:
            os.killpg(self.process.pid, signal.SIGKILL)
        else:
            self.process.kill()
        self.process.wait()
