#include "opponent/opponent_model.h"

#include <cassert>
#include <cstdint>
#include <limits>

namespace velbrano {

OpponentModel::OpponentModel()
{
    for (ModelCell& cell : lblIniziali)
        cell.text = "2";
    for (ModelCell& cell : lblStato)
        cell.text = "2";
    static const char* const groupTexts[9] = {"V", "2", "3", "P", "5", "6", "S", "8", "9"};
    for (int g = 1; g <= 9; ++g)
        lblGruppo(g).text = groupTexts[g - 1];
    for (std::string& text : lblProvv)
        text = "0";
}

namespace {

int MoveNumber(const std::string& move)
{
    assert(move == "1" || move == "2" || move == "3");
    return move[0] - '0';
}

const std::string& MoveText(int move)
{
    static const std::string texts[4] = {"", "1", "2", "3"};
    return texts[move];
}


// Outcome number of a previous outcome letter; -1 for an empty field (first click of a match).
int OutcomeNumber(const std::string& letter)
{
    if (letter == "V")
        return 0;
    if (letter == "P")
        return 1;
    if (letter == "S")
        return 2;
    return -1;
}

int SubState(const std::string& volte)
{
    if (volte == "1")
        return 1;
    if (volte == "2")
        return 2;
    return 3;
}

// The relation codes by relation number: 1 ">" h beats c, 2 "=" the same move, 3 "<" c beats h.
constexpr const char* kRelations[4] = {"", ">", "=", "<"};

// Relation number of move h to move c.
int RelationNumber(int h, int c)
{
    if (h == Beating(c))
        return 1;
    return h == c ? 2 : 3;
}

// Reads the working counters: the saved-file reader guarantees whole numbers whose group sum
// lies in 1..2^31-1, and play only ever adds one to them.
std::int64_t Counter(const std::string& text) { return WholeNumber(text); }

// Which of the three consecutive intervals of 1..T the draw falls into: 1, 2 or 3.
int IntervalOf(std::int64_t draw, std::int64_t p1, std::int64_t p2)
{
    if (draw >= 1 && draw <= p1)
        return 1;
    if (draw >= p1 + 1 && draw <= p1 + p2)
        return 2;
    return 3;
}

// Draws one of the three working counters in proportion to its value, writing the total and the draw.
int DrawInterval(OpponentModel& model, const Picker& pick)
{
    const std::int64_t p1 = Counter(model.lblProvv(1));
    const std::int64_t p2 = Counter(model.lblProvv(2));
    const std::int64_t p3 = Counter(model.lblProvv(3));
    const std::int64_t total = p1 + p2 + p3;
    assert(total >= 1 && total <= std::numeric_limits<std::int32_t>::max());
    WriteWholeNumber(model.lblTotaleStato, total);
    const int draw = pick(static_cast<int>(total));
    WriteWholeNumber(model.lblNCas, draw);
    return IntervalOf(draw, p1, p2);
}

std::int64_t SumOf(const ModelCell& a, const ModelCell& b, const ModelCell& c)
{
    return Counter(a.text) + Counter(b.text) + Counter(c.text);
}

// Adds one to a counter of the group a, b, c, whose sum must stay a 32-bit number for the draw.
// Play would need two billion clicks to reach the limit; only a hand-edited file starts next to
// it, and then the counter stops growing instead of breaking the next draw.
void Count(ModelCell& counter, const ModelCell& a, const ModelCell& b, const ModelCell& c)
{
    // Three texts of at most eight digits sum far below the limit: no need to add them up.
    const bool farBelowLimit = a.text.size() <= 8 && b.text.size() <= 8 && c.text.size() <= 8;
    if (farBelowLimit || SumOf(a, b, c) < std::numeric_limits<std::int32_t>::max())
        AddPoint(counter.text);
    counter.back = colors::LightGreen;
}

} // namespace

std::string MoveRelation(const std::string& h, const std::string& c)
{
    return kRelations[RelationNumber(MoveNumber(h), MoveNumber(c))];
}

void ClearModelHighlights(OpponentModel& model)
{
    for (ModelCell& cell : model.lblIniziali)
        cell.back = colors::White;
    for (ModelCell& cell : model.lblStato)
        cell.back = colors::White;
    for (ModelCell& cell : model.lblGruppo)
        cell.back = colors::White;
}

void ChooseComputerMove(OpponentModel& model, MatchState& state, const Picker& pick)
{
    const int o = OutcomeNumber(state.lblEsitoVecchio);
    if (o >= 0) {
        const int v = SubState(state.lblVolte);
        model.lblGruppo(3 * o + v).back = colors::LightGreen;
        for (int r = 1; r <= 3; ++r)
            model.lblProvv(r) = model.lblStato(StatoIndex(o, v, r)).text;
        const int relation = DrawInterval(model, pick);
        model.lblSceltaFinale = kRelations[relation];
        // Undo the relation against the computer's previous move to predict the human's move.
        const int previous = MoveNumber(state.lblGiocoPCVecchio);
        const int predicted = relation == 1 ? Beating(previous) : relation == 2 ? previous : BeatenBy(previous);
        model.lblPrevista = MoveText(predicted);
    } else {
        // First click of a match: predict straight from how often each move was played.
        for (int k = 1; k <= 3; ++k)
            model.lblProvv(k) = model.lblIniziali(k).text;
        model.lblPrevista = MoveText(DrawInterval(model, pick));
    }
    model.lblGiocaPC = MoveText(Beating(MoveNumber(model.lblPrevista)));
    state.lblGiocoPC = model.lblGiocaPC;
}

void LearnFromClick(OpponentModel& model, MatchState& state, int h)
{
    assert(h >= 1 && h <= 3);
    Count(model.lblIniziali(h), model.lblIniziali(1), model.lblIniziali(2), model.lblIniziali(3));

    const int o = OutcomeNumber(state.lblEsitoVecchio);
    if (o < 0)
        return;
    state.lblGiocoH = MoveText(h);
    const int v = SubState(state.lblVolte);
    const int r = RelationNumber(h, MoveNumber(state.lblGiocoPCVecchio));
    Count(model.lblStato(StatoIndex(o, v, r)), model.lblStato(StatoIndex(o, v, 1)), model.lblStato(StatoIndex(o, v, 2)),
          model.lblStato(StatoIndex(o, v, 3)));
}

void PlayModel(OpponentModel& model, MatchState& state, int h, const Picker& pick)
{
    ClearModelHighlights(model);
    ChooseComputerMove(model, state, pick);
    LearnFromClick(model, state, h);
}

std::vector<std::string> PlayMoves(OpponentModel& model, MatchState& state, const std::vector<int>& moves,
                                   const Picker& pick)
{
    std::vector<std::string> answers;
    answers.reserve(moves.size());
    for (const int h : moves) {
        PlayModel(model, state, h, pick);
        RecordThrow(state, h);
        answers.push_back(state.lblGiocoPC);
    }
    return answers;
}

} // namespace velbrano
