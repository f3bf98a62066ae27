# Lists the one-line mutants of the C++ files given as arguments, one a line:
#   file <US> line <US> kind <US> the mutated line (for "swap": empty, the line swaps with the next)
# <US> is the ASCII unit separator, so any text of the source passes through unharmed.
# Each operator makes at most one mutant a line, at its first match outside strings, comments
# and character literals.

function mask(s,    out, i, c, inString, inChar) {
    # Same length as s, with the inside of string and character literals and any // comment
    # blanked, so operators are only ever found in code.
    out = ""; inString = 0; inChar = 0
    for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1)
        if (inString) {
            if (c == "\\") { out = out "__"; i++; continue }
            if (c == "\"") { inString = 0; out = out c } else out = out "_"
        } else if (inChar) {
            if (c == "\\") { out = out "__"; i++; continue }
            if (c == "'") { inChar = 0; out = out c } else out = out "_"
        } else if (c == "/" && substr(s, i + 1, 1) == "/") {
            while (i <= length(s)) { out = out " "; i++ }
        } else {
            if (c == "\"") inString = 1
            else if (c == "'" && substr(s, i - 1, 1) !~ /[0-9]/) inChar = 1
            out = out c
        }
    }
    return out
}

function emit(kind, text) { printf "%s\037%d\037%s\037%s\n", FILENAME, FNR, kind, text }

# Replaces the first match of re in the code of the line by rep.
function replaceFirst(kind, re, rep,    m) {
    m = masked[FNR]
    if (match(m, re)) emit(kind, substr(line, 1, RSTART - 1) rep substr(line, RSTART + RLENGTH))
}

function simpleStatement(s, prev,    t) {
    t = s; sub(/^[ \t]+/, "", t); sub(/[ \t]+$/, "", t)
    if (t !~ /;$/ || t ~ /[{}]/) return 0
    if (t ~ /^(return|const|constexpr|static|using|auto|int|float|double|bool|char|long|unsigned|std::|case|break|continue|default|namespace|template|class|struct|enum|typedef|friend|public|private|protected|virtual|explicit|inline|extern|#|\/\/|\*|\/\*)/) return 0
    if (t ~ /^[A-Za-z_][A-Za-z0-9_:<>,]*[ \t&*]+[A-Za-z_][A-Za-z0-9_]*[ \t]*(=|;|\(|\{)/ && t !~ /^[A-Za-z_][A-Za-z0-9_]*[ \t]*(=|\(|\.|->|\[)/) return 0 # a declaration
    return prev ~ /[;{}:][ \t]*$/ || prev ~ /^[ \t]*$/
}

FNR == 1 { prevCode = ""; delete lines; delete masked; delete simple }

{
    line = $0
    lines[FNR] = line
    masked[FNR] = mask(line)
    code = masked[FNR]
    trimmed = code; sub(/^[ \t]+/, "", trimmed)
    simple[FNR] = 0
    if (trimmed ~ /^#/ || trimmed ~ /^\*/ || trimmed ~ /^\/\*/ || trimmed ~ /^$/) next
    if (code ~ /static_assert|assert\(/) { prevCode = code; next } # checks are not behaviour

    replaceFirst("==", "==", "!=")
    replaceFirst("!=", "!=", "==")
    replaceFirst("<=", "<=", "<")
    replaceFirst(">=", ">=", ">")
    replaceFirst("<", " < ", " <= ")
    replaceFirst(">", " > ", " >= ")
    replaceFirst("&&", "&&", "||")
    replaceFirst("||", "\\|\\|", "&&")
    replaceFirst("+", " \\+ ", " - ")
    replaceFirst("-", " - ", " + ")
    replaceFirst("*", " \\* ", " / ")
    replaceFirst("/", " / ", " * ")
    replaceFirst("%", " % ", " / ")
    if (code !~ /for \(/) replaceFirst("++", "\\+\\+", "--") # in a loop header: a loop without end

    # true <-> false, keeping what surrounds the word
    if (match(code, /(^|[^A-Za-z0-9_])(true|false)($|[^A-Za-z0-9_])/)) {
        w = substr(line, RSTART, RLENGTH)
        if (w ~ /true/) sub(/true/, "false", w); else sub(/false/, "true", w)
        emit("bool", substr(line, 1, RSTART - 1) w substr(line, RSTART + RLENGTH))
    }

    # A whole number: 0 and 1 swap, any other grows by one.
    if (match(code, /(^|[^A-Za-z0-9_.])[0-9]+($|[^A-Za-z0-9_.x])/)) {
        s = RSTART; l = RLENGTH
        seg = substr(line, s, l)
        match(seg, /[0-9]+/)
        n = substr(seg, RSTART, RLENGTH) + 0
        rep = (n == 0 ? 1 : n == 1 ? 0 : n + 1)
        emit("number", substr(line, 1, s - 1) substr(seg, 1, RSTART - 1) rep substr(seg, RSTART + RLENGTH) substr(line, s + l))
    }

    # Negated condition: if (c) and while (c) become if (!(c)).
    if (match(code, /(if|while) \(/)) {
        open = RSTART + RLENGTH - 1; depth = 0
        for (i = open; i <= length(code); i++) {
            c = substr(code, i, 1)
            if (c == "(") depth++
            else if (c == ")" && --depth == 0) {
                emit("negate", substr(line, 1, open) "!(" substr(line, open + 1, i - open - 1) ")" substr(line, i))
                break
            }
        }
    }

    # Table entries: neighbours in a list of texts swapped, and the first two numbers of a
    # list in braces.
    nstr = 0; rest = code; off = 0
    while (match(rest, /"[^"]*"/)) {
        nstr++; sstart[nstr] = off + RSTART; slen[nstr] = RLENGTH
        off += RSTART + RLENGTH - 1; rest = substr(rest, RSTART + RLENGTH)
    }
    for (k = 1; k < nstr; k++) {
        a = substr(line, sstart[k], slen[k]); b = substr(line, sstart[k + 1], slen[k + 1])
        if (a == b || substr(line, sstart[k] + slen[k], sstart[k + 1] - sstart[k] - slen[k]) != ", ") continue
        emit("swap-strings", substr(line, 1, sstart[k] - 1) b substr(line, sstart[k] + slen[k], sstart[k + 1] - sstart[k] - slen[k]) a substr(line, sstart[k + 1] + slen[k + 1]))
    }

    if (match(code, /\{-?[0-9][0-9.]*f?, -?[0-9][0-9.]*f?[,}]/)) {
        seg = substr(line, RSTART + 1, RLENGTH - 2)
        split(seg, pair, ", ")
        if (pair[1] != pair[2])
            emit("swap-numbers", substr(line, 1, RSTART) pair[2] ", " pair[1] substr(line, RSTART + RLENGTH - 1))
    }

    # Removed statement, and a statement swapped with the one before it.
    simple[FNR] = simpleStatement(code, prevCode)
    if (simple[FNR]) {
        ind = line; sub(/[^ \t].*$/, "", ind)
        emit("remove", ind ";")
        if (FNR > 1 && simple[FNR - 1] && lines[FNR - 1] != line)
            printf "%s\037%d\037%s\037%s\n", FILENAME, FNR - 1, "swap-lines", ""
    }
    prevCode = code
}
