#!/usr/bin/env python3
"""Writes every character the game can show: printable ASCII and each non-ASCII character in the
given folders' text files (content, the code's own texts), for the font subset."""
import os
import sys

out, *folders = sys.argv[1:]
letters = {chr(c) for c in range(0x20, 0x7F)}
for folder in folders:
    for root, _, files in os.walk(folder):
        for name in files:
            try:
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    letters.update(ch for ch in f.read() if ord(ch) > 0x7E and ch.isprintable())
            except (UnicodeDecodeError, OSError):
                continue
with open(out, "w", encoding="utf-8") as f:
    f.write("".join(sorted(letters)))
