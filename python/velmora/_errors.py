"""The package's errors: the window's stop on the pairs, and a file that cannot be read."""

from __future__ import annotations


class AnalysisError(ValueError):
    """The window would stop on these pairs: the message is the window's error box text, `stage` the stage's name
    ("FindRanges", "DrawPoints", "ShowR2", "ShowCCC", "ShowIIC" or "ShowRmSquared")."""

    def __init__(self, message: str, stage: str):
        super().__init__(message)
        self.stage = stage


class ReadError(ValueError):
    """A file that cannot be read, with velmora-stats's message (the line and column of a bad value, or the
    system's words for a file that cannot be opened); `path` is the file."""

    def __init__(self, path: str, message: str):
        super().__init__(f"{path}: {message}")
        self.path = path
        self.message = message
