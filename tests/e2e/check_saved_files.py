#!/usr/bin/env python3
"""Checks what the end-to-end matches leave in the two saved files of a fresh data folder.

    check_saved_files.py <folder> <clicks> <difference>...

One <difference> per match played, in order: the final point difference the match must have
left ("-10" for a match that ran out), or "any" for one whose winner depends on the opponent.
<clicks> is the number of scissors clicked, all in the first match, or the clicks of each match
in order, joined by "+" ("12+9"): a match's first click follows no throw of its own, so the
model counts no transition for it. A match whose throws were not all scissors gives its moves
as scissors:rock:paper ("5:4:4"). Both files must hold
exactly their lines ended by CR LF; the history holds those matches and no others, the model
those clicks. Exit status 1 with the reason when anything differs.
"""
import sys


def lines(folder, name, count):
    data = open(f"{folder}/{name}", "rb").read()
    parts = data.split(b"\r\n")
    assert parts[-1] == b"" and len(parts) - 1 == count, f"{name}: {len(parts) - 1} lines ended by CR LF"
    return [p.decode("ascii") for p in parts[:-1]]


def check(folder, clicks, expected):
    h = lines(folder, "Partite.txt", 83)
    played = len(expected)
    assert h[0] == f'"{played}"', f"match number {h[0]}"
    won_h = 0
    for k, want in enumerate(expected):
        flag, diff, colour, caption = h[1 + 4 * k], int(h[2 + 4 * k].strip('"')), int(h[3 + 4 * k]), h[4 + 4 * k]
        assert flag == "#TRUE#" and 1 <= abs(diff) <= 10, (k + 1, flag, diff)
        assert want == "any" or diff == int(want), f"match {k + 1}: difference {diff}, not {want}"
        assert colour == (49152 if diff > 0 else 255), (k + 1, diff, colour)
        assert caption == f'"{k + 1}"', (k + 1, caption)
        won_h += diff > 0
    assert all(h[1 + 4 * k] == "#FALSE#" for k in range(played, 20)), "markers beyond the matches played"
    assert h[81] == f'"{played - won_h}"' and h[82] == f'"{won_h}"', (h[81], h[82])

    m = [int(v.strip('"')) for v in lines(folder, "MemoriaVelbrano.txt", 30)]
    moves = [sum(match[s] for match in clicks) for s in range(3)]
    assert m[0:3] == [2 + n for n in moves], f"move counts {m[0:3]} after {moves} scissors, rocks and papers"
    transitions = sum(sum(match) - 1 for match in clicks if sum(match) > 0)
    assert sum(m[3:]) == 27 * 2 + transitions, f"transition counters grew by {sum(m[3:]) - 54}, not {transitions}"
    if moves[1] == moves[2] == 0:
        # Scissors alone can grow only these counters.
        grown = [i + 1 for i, v in enumerate(m[3:]) if v != 2]
        assert set(grown) <= {1, 2, 3, 10, 11, 12, 19, 20, 21}, grown
    return int(h[2].strip('"'))


def moves_of(match):
    """A match's clicks as [scissors, rock, paper]: "12" is twelve scissors."""
    counts = [int(n) for n in match.split(":")]
    return counts + [0] * (3 - len(counts))


if __name__ == "__main__":
    try:
        first = check(sys.argv[1], [moves_of(match) for match in sys.argv[2].split("+")], sys.argv[3:])
    except AssertionError as e:
        print(f"saved files: {e}", file=sys.stderr)
        sys.exit(1)
    print(f"saved files hold {len(sys.argv) - 3} match(es): first difference {first}, {sys.argv[2]} clicks counted")
