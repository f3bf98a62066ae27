/*
 * Scores a throw, copies it into the previous-throw fields and reads and writes the state's number
 * texts. AddPoint chains WholeNumber and WriteWholeNumber. RecordThrow needs lblGiocoPC already
 * set by the computer's choice.
 */
#include "engine/match_state.h"

#include <cassert>
#include <charconv>
#include <stdexcept>

namespace velbrano {

CycleTimer& MatchState::timer(TimerId id)
{
    switch (id) {
    case TimerId::Gioca: return TmrGioca;
    case TimerId::Tempo: return TmrTempo;
    case TimerId::Riprendi: return TmrRiprendi;
    }
    throw std::logic_error("unknown timer");
}

std::string Outcome(const std::string& human, const std::string& computer)
{
    static const char* const table[3][3] = {
        // computer: "1"  "2"  "3"
        {"P", "S", "V"}, // human "1" scissors
        {"V", "P", "S"}, // human "2" rock
        {"S", "V", "P"}, // human "3" paper
    };
    // at(0) throws on an empty move before the assert is reached. Human "2" against computer "3"
    // reads table[1][2], "S".
    const int h = human.at(0) - '1';
    const int c = computer.at(0) - '1';
    assert(human.size() == 1 && computer.size() == 1 && h >= 0 && h < 3 && c >= 0 && c < 3);
    return table[h][c];
}

long long WholeNumber(const std::string& text)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts a leading minus but no plus or spaces, and ptr != end rejects trailing
    // text.
    if (ec != std::errc() || ptr != end || text.empty())
        throw std::logic_error("not a whole number: \"" + text + "\"");
    return value;
}

void WriteWholeNumber(std::string& text, long long value)
{
    // 24 characters hold any long long, sign included.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    assert(ec == std::errc());
    text.assign(digits, end);
}

void RecordThrow(MatchState& state, int h)
{
    assert(h >= 1 && h <= 3);
    state.lblGiocoH = std::to_string(h);
    state.lblEsito = Outcome(state.lblGiocoH, state.lblGiocoPC);
    state.lblVolte = "1";
    // After this call the previous-throw fields equal the latest throw.
    state.lblEsitoVecchio = state.lblEsito;
    state.lblGiocoPCVecchio = state.lblGiocoPC;
    state.lblGiocoHVecchio = state.lblGiocoH;
}

void AddPoint(std::string& counter) { WriteWholeNumber(counter, WholeNumber(counter) + 1); }

} // namespace velbrano
