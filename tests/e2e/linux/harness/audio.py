"""The private sound server: recording what the program plays, comparing it
with the program's voice, its streams, and feeding the microphone."""

import array
import os
import re
import signal
import subprocess
import sys

from harness.checks import check, wait_for
from harness.commands import run, started_processes


SPEECH_PROBE = os.environ.get("QIDUO_SPEECH_PROBE", "")
SPEECH_RATE = 22050
# Recordings of real speech, never synthesised, played into the mic_feed sink
# whose monitor is the default source (tests/support/with-pulse-session.sh).
SPEECH_DATA = "/usr/share/pocketsphinx/test/data"


def recording_streams():
    result = run("pactl", "list", "short", "source-outputs", timeout=5)
    check(result.returncode == 0, f"pactl: {result.stderr}")
    return len([line for line in result.stdout.splitlines() if line.strip()])


def play_into_microphone(name):
    player = subprocess.Popen(["paplay", "-d", "mic_feed", "--raw", "--format=s16le",
                               "--rate=16000", "--channels=1", f"{SPEECH_DATA}/{name}"])
    started_processes.append(player)
    return player


class SinkRecording:
    """Records the null sink "speaker" (raw s16le mono) while it is open."""

    def __init__(self, path):
        self.path = path
        self._file = open(path, "wb")
        self.proc = subprocess.Popen(
            ["parec", "-d", "speaker.monitor", "--latency-msec=20", "--format=s16le",
             f"--rate={SPEECH_RATE}", "--channels=1", "--raw"],
            stdout=self._file, stderr=subprocess.DEVNULL)
        started_processes.append(self.proc)
        # What has been read of the file so far, and what is known of it: the
        # cases poll the recording every 10 ms while a reply plays, and
        # reading and scanning all of it each time kept most of a core busy
        # beside the program and the sound server.
        self._pcm = array.array("h")
        self._bytes_read = 0
        self._loud_samples = 0
        self._last_loud = None
        # Recording once the first block is in the file (the sink's monitor
        # delivers one every 20 ms): a fixed pause could miss the start of a
        # reply from a program that is quicker than parec on a loaded machine.
        wait_for("the recorder's first block",
                 lambda: self.proc.poll() is None and os.path.getsize(path) > 0, 10)

    def stop(self):
        # What the sink has played is still on its way through the monitor:
        # the recording ends once 300 ms more have reached the file, however
        # slowly the machine hands them over.
        target = os.path.getsize(self.path) + SPEECH_RATE * 2 * 3 // 10
        wait_for("the recorder's last blocks",
                 lambda: self.proc.poll() is not None or os.path.getsize(self.path) >= target, 10)
        self.proc.terminate()
        self.proc.wait(5)
        self._file.close()

    def _read_new(self):
        """Reads what the recorder added since the last call."""
        with open(self.path, "rb") as raw:
            raw.seek(self._bytes_read)
            data = raw.read()
        data = data[:len(data) // 2 * 2]
        self._bytes_read += len(data)
        new = array.array("h")
        new.frombytes(data)
        if sys.byteorder == "big":
            new.byteswap()
        start = len(self._pcm)
        self._pcm.extend(new)
        for i, sample in enumerate(new):
            if abs(sample) > 1000:
                self._loud_samples += 1
                self._last_loud = start + i

    def samples(self):
        """Everything recorded so far (a copy)."""
        self._read_new()
        return array.array("h", self._pcm)

    def loud_seconds(self):
        self._read_new()
        return self._loud_samples / SPEECH_RATE

    def wait_until_quiet(self, quiet=0.5, timeout=15):
        """Until something was heard and the recording has been silent for
        QUIET seconds since: a reply has played to its end and reached the
        file. (A fixed pause after the first sound cut the end of replies off
        under PipeWire, whose 2048-sample quanta delay the monitor.)"""
        def ended():
            self._read_new()
            last = self._last_loud
            return last is not None and (len(self._pcm) - 1 - last) / SPEECH_RATE >= quiet
        wait_for(f"{quiet} s of silence after the reply", ended, timeout)


def speech_match(recording, texts):
    """Best normalised cross-correlation of each text, as the program's voice
    says it, with the recording (speech_probe capture + match)."""
    references = []
    for i, text in enumerate(texts):
        path = f"{recording}.ref{i}"
        result = run(SPEECH_PROBE, "capture", text, path)
        check(result.returncode == 0, f"capture of {text!r} failed: {result.stderr}")
        references.append(path)
    result = run(SPEECH_PROBE, "match", recording, *references, timeout=30)
    check(result.returncode == 0, f"match failed: {result.stderr}")
    scores = [float(line.split()[1]) for line in result.stdout.splitlines()]
    print(f"correlations {dict(zip(texts, scores))}")
    return scores


def speech_workdir():
    return os.environ.get("XDG_RUNTIME_DIR", "/tmp")


def pulse_streams(program, kind):
    """The program's PulseAudio streams of a kind: sink-inputs (playing) or
    source-outputs (recording)."""
    out = run("pactl", "list", kind).stdout
    return len(re.findall(rf'application\.process\.id = "{program.proc.pid}"', out))


def pulse_server_pid():
    with open(os.environ["QIDUO_E2E_PULSE_PID_FILE"], encoding="ascii") as f:
        return int(f.read().split()[0])


def kill_sound_server():
    pid = pulse_server_pid()
    os.kill(pid, signal.SIGKILL)
    wait_for("the sound server to end", lambda: not os.path.exists(f"/proc/{pid}"), 5)
