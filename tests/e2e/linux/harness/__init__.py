"""The end-to-end harness of the Linux program: checks and waits (checks),
commands and started processes (commands), X input and windows (x11),
accessible trees (atspi), the program (program), what the cases do with its
window (actions), sound (audio, listening), URLs (urls), what the window
shows (layout, texts) and the case runner (run)."""
