"""What reaches the private PulseAudio's null sink, and typing that does not
lose Chinese characters. Shared by the conversation end-to-end cases and the
headless demo (tools/demo_driver.py); used inside a case's session.
"""

import time

from harness.audio import SinkRecording
from harness.checks import CaseFailed, check, pump, wait_for
from harness.commands import run
from harness.x11 import key

RATE = 22050  # the null sink "speaker" and espeak-ng's output
WINDOW = RATE // 50  # 20 ms
# A 20 ms window louder than this (RMS of s16 samples, about -40 dBFS) is sound.
LOUD_RMS = 300
# A reply is over once this much silence follows its last sound.
QUIET_AFTER = 0.8
# espeak-ng may need more than a second from a request to its first sample.
SPEECH_START_TIMEOUT = 10.0
SPEECH_TIMEOUT = 25.0

class Recorder(SinkRecording):
    """parec on the null sink's monitor into a raw s16le mono file, read back
    as it grows."""

    def __init__(self, path):
        super().__init__(path)
        self._windows = {}  # from_sample -> loudness of each whole window after it

    def windows_from(self, from_sample=0):
        """Whether each whole 20 ms window from from_sample on is loud (as
        loud_windows judges). The windows already judged are kept, so
        polling while a reply plays costs only the new ones."""
        pcm = self.samples()
        flags = self._windows.setdefault(from_sample, [])
        start = from_sample + len(flags) * WINDOW
        while start + WINDOW <= len(pcm):
            flags.append(rms(pcm[start:start + WINDOW]) > LOUD_RMS)
            start += WINDOW
        return list(flags)

    def loud_windows(self, from_sample=0):
        return [index for index, loud in enumerate(self.windows_from(from_sample)) if loud]


def rms(pcm):
    return (sum(s * s for s in pcm) / len(pcm)) ** 0.5 if pcm else 0.0


def loud_windows(pcm):
    """Indices of the 20 ms windows louder than LOUD_RMS."""
    return [start // WINDOW for start in range(0, len(pcm) - WINDOW + 1, WINDOW)
            if rms(pcm[start:start + WINDOW]) > LOUD_RMS]


def wait_for_speech(recorder, from_sample):
    """Waits until sound has started after from_sample and then stopped for
    QUIET_AFTER seconds. Gives the first and the last loud window."""
    started = time.monotonic()
    while True:
        windows = recorder.windows_from(from_sample)
        loud = [index for index, is_loud in enumerate(windows) if is_loud]
        waited = time.monotonic() - started
        if loud:
            quiet = len(windows) - 1 - loud[-1]
            if quiet * WINDOW / RATE >= QUIET_AFTER:
                first = from_sample // WINDOW + loud[0]
                return first, from_sample // WINDOW + loud[-1]
            check(waited < SPEECH_TIMEOUT, f"the reply still sounds after {waited:.0f} s")
        else:
            check(waited < SPEECH_START_TIMEOUT,
                  f"nothing heard {SPEECH_START_TIMEOUT:.0f} s after the notice was dismissed")
        time.sleep(0.1)


def type_phrase(program, phrase):
    """Types the phrase on the keyboard one character at a time. xdotool
    remaps a spare keycode for each Chinese character, and now and then the
    program reads the key after the remap is gone: such a key is taken back
    and typed again."""
    for char in phrase:
        before = program.edit_text()
        for attempt in range(3):
            result = run("xdotool", "type", "--delay", "120", char)
            check(result.returncode == 0, f"xdotool type: {result.stderr}")
            try:
                wait_for(f"{char!r} in 编辑框1",
                         lambda: program.edit_text() == before + char, 2.0)
                break
            except CaseFailed:
                check(attempt < 2, f"{char!r} did not arrive: 编辑框1 holds {program.edit_text()!r}")
            # Take back whatever arrived instead.
            while program.edit_text() != before and program.edit_text().startswith(before):
                key("BackSpace")
                pump(0.05)
            check(program.edit_text() == before, f"编辑框1 holds {program.edit_text()!r}")



def heard_score(recording, reference):
    """How well a recording holds the reference (both s16 arrays at RATE),
    0 to 1: the reference is cut into 100 ms pieces, each piece is found by
    normalised cross-correlation near where the previous one ended, and the
    correlations are averaged weighted by the pieces' energy. Unlike one
    correlation of the whole, a short dropout in playback (the sink plays
    silence while the player is late) costs only the piece it falls in.
    Gives (score, the number of pieces that matched poorly)."""
    import numpy as np

    rec = np.asarray(recording, dtype=np.float64)
    ref = np.asarray(reference, dtype=np.float64)
    piece, slack = RATE // 10, RATE // 20
    if len(ref) < piece or len(rec) < len(ref):
        return 0.0, 0

    def best_match(chunk, lo, hi):
        lo, hi = max(0, lo), min(len(rec) - len(chunk), hi)
        if hi < lo:
            return 0.0, lo
        window = rec[lo:hi + len(chunk)]
        size = 1 << (len(window) + len(chunk)).bit_length()
        dots = np.fft.irfft(np.fft.rfft(window, size) * np.conj(np.fft.rfft(chunk, size)), size)
        dots = dots[:len(window) - len(chunk) + 1]
        squares = np.concatenate(([0.0], np.cumsum(window * window)))
        norms = np.sqrt(squares[len(chunk):] - squares[:-len(chunk)]) * np.linalg.norm(chunk)
        scores = np.divide(dots, norms, out=np.zeros_like(dots), where=norms > 0)
        at = int(np.argmax(scores))
        return float(scores[at]), lo + at

    # Where the reference starts: its loudest piece, searched everywhere.
    energies = [float(np.dot(ref[i:i + piece], ref[i:i + piece]))
                for i in range(0, len(ref) - piece + 1, piece)]
    anchor = int(np.argmax(energies)) * piece
    _, found = best_match(ref[anchor:anchor + piece], 0, len(rec))
    start = found - anchor
    total = weight = 0.0
    poor = 0
    expected = start
    for index, energy in enumerate(energies):
        chunk = ref[index * piece:(index + 1) * piece]
        score, at = best_match(chunk, expected - slack, expected + slack)
        expected = at + piece
        if energy / piece < LOUD_RMS * LOUD_RMS:
            continue  # silence matches anything
        total += score * energy
        weight += energy
        poor += score < 0.8
    return (total / weight if weight else 0.0), poor
