"""The layer check on a small tree with one break of each kind: every break is named, exit status 1."""
import subprocess
import sys

checker, tree = sys.argv[1], sys.argv[2]
run = subprocess.run([sys.executable, checker, tree], capture_output=True, text=True)
expected = [
    "src/crossword/Board.h:3: crossword includes quiz/Quiz.h; crossword and quiz share a layer",
    "src/hud/Bar.h:5: hud includes quiz/Quiz.h, a layer above it (quiz)",
    "src/hud/Bar.h:4: hud includes platform/sdl/Window.h; only app/ sees platform/",
    "hud includes <SDL2/SDL.h>, which only platform/ may use",
    "gv_hud (hud) links gv_quiz (quiz), not a layer below",
]
missing = [line for line in expected if line not in run.stdout]
if run.returncode != 1 or missing:
    print(run.stdout, run.stderr, sep="\n")
    print("exit status", run.returncode, "; missing:", missing)
    sys.exit(1)
