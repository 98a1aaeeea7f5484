/*
 * Keeps the solved and open words of a puzzle apart and finds the next open word for a caller.
 * Solved texts sit in a set; open words sit in a list that keeps its order, with an index from
 * text to list position. Where a stage is given, solving one word also looks for others whose
 * cells are now complete. The stage is held by plain pointer and not owned, so it has to outlive
 * the checker.
 */
#include "wordplay/AnswerChecker.h"

#include <cstdlib>

#include "wordplay/BoardController.h"
#include "wordplay/StageModel.h"

namespace Quillhaven::Crossword {

AnswerChecker::AnswerChecker(const std::vector<WordDataForGamePtr>& words, const BoardController* board)
    : AnswerChecker(words, board ? &board->Stage() : nullptr) {}

AnswerChecker::AnswerChecker(const std::vector<WordDataForGamePtr>& words, const StageModel* model)
    : MAX_ANSWER_COUNT(static_cast<int>(words.size())), stage(model) {
    for (const auto& w : words) {
        if (!w) continue;
        // Words the stage already has complete start out solved and do not enter the open list.
        if (stage && stage->IsCompletedWord(*w)) {
            matchedWords.insert(w->word);
        } else if (unmatchedIndex.emplace(w->word, unmatchedWords.size()).second) {
            unmatchedWords.push_back({w, true});
            ++openCount;
        }
    }
}

bool AnswerChecker::IsUnmatched(std::string_view word) const {
    auto it = unmatchedIndex.find(std::string(word));
    return it != unmatchedIndex.end() && unmatchedWords[it->second].open;
}

void AnswerChecker::RemoveUnmatched(const std::string& word) {
    auto it = unmatchedIndex.find(word);
    if (it == unmatchedIndex.end()) return;
    // Flagged rather than erased: erasing would shift later entries and break the positions kept
    // in unmatchedIndex.
    unmatchedWords[it->second].open = false;
    unmatchedIndex.erase(it);
    --openCount;
}

bool AnswerChecker::AddMatchedWord(const std::string& word) {
    // Removed before the stage is scanned, so nested calls no longer find this word and the
    // recursion ends.
    RemoveUnmatched(word);
    matchedWords.insert(word);
    if (stage) MatchCheckAllUnmachedWord();
    return static_cast<int>(matchedWords.size()) >= MAX_ANSWER_COUNT;
}

void AnswerChecker::MatchCheckAllUnmachedWord() {
    if (!stage) return;
    std::vector<std::string> completed;
    ForEachOpen([&](const WordDataForGamePtr& w) {
        if (stage->IsCompletedWord(*w)) completed.push_back(w->word);
        return true;
    });
    // Nested calls may already have solved a later text in this list; adding it again changes
    // nothing.
    for (const auto& text : completed) AddMatchedWord(text);
}

WordDataForGamePtr AnswerChecker::GetUnMatchedWord() const {
    WordDataForGamePtr first;
    ForEachOpen([&](const WordDataForGamePtr& w) {
        first = w;
        return false;
    });
    return first;
}

WordDataForGamePtr AnswerChecker::GetUnMatchedWordOrderByRange(CellIndex index) const {
    WordDataForGamePtr best;
    int bestDistance = 0;
    // Strictly smaller only, so the earliest of equal distances wins (a stable sort's first).
    ForEachOpen([&](const WordDataForGamePtr& w) {
        // For a word starting at (2,1) and the cell (4,4) this is 2 + 3 = 5.
        int d = std::abs(w->x - index.x) + std::abs(w->y - index.y);
        if (!best || d < bestDistance) {
            best = w;
            bestDistance = d;
        }
        return true;
    });
    return best;
}

WordDataForGamePtr AnswerChecker::GetUnMatchedWordByConnecte(const WordDataForGame& word, const BoardController* board) const {
    return GetUnMatchedWordByConnecte(word, board ? &board->Stage() : nullptr);
}

WordDataForGamePtr AnswerChecker::GetUnMatchedWordByConnecte(const WordDataForGame& word, const StageModel* model) const {
    if (openCount == 0 || !model) return nullptr;
    bool across = word.direction == Direction::Horizontal;
    int n = word.Length();
    for (int i = 0; i < n; ++i) {
        const StageModel::Cell* cell = model->At(word.CellOf(i));
        if (!cell) continue;
        // An across word is crossed by the down word of the same cell, and the other way round.
        const WordDataForGamePtr& crossing = across ? cell->down : cell->across;
        if (crossing && IsUnmatched(crossing->word)) return crossing;
    }
    return nullptr;
}

}  // namespace Quillhaven::Crossword
