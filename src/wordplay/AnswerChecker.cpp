#include "wordplay/AnswerChecker.h"

#include <cstdlib>

#include "wordplay/BoardController.h"

namespace Quillhaven::Crossword {

AnswerChecker::AnswerChecker(const std::vector<WordDataForGamePtr>& words, const BoardController* board)
    : MAX_ANSWER_COUNT(static_cast<int>(words.size())), boardController(board) {
    for (const auto& w : words) {
        if (!w) continue;
        if (boardController && boardController->IsCompletedWord(*w)) {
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
    unmatchedWords[it->second].open = false;
    unmatchedIndex.erase(it);
    --openCount;
}

bool AnswerChecker::AddMatchedWord(const std::string& word) {
    RemoveUnmatched(word);
    matchedWords.insert(word);
    if (boardController) MatchCheckAllUnmachedWord();
    return static_cast<int>(matchedWords.size()) >= MAX_ANSWER_COUNT;
}

void AnswerChecker::MatchCheckAllUnmachedWord() {
    if (!boardController) return;
    std::vector<std::string> completed;
    ForEachOpen([&](const WordDataForGamePtr& w) {
        if (boardController->IsCompletedWord(*w)) completed.push_back(w->word);
        return true;
    });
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
    if (openCount == 0 || !board) return nullptr;
    bool across = word.direction == Direction::Horizontal;
    int n = word.Length();
    for (int i = 0; i < n; ++i) {
        const BoardCell* cell = board->GetBoardCell(word.CellOf(i));
        if (!cell) continue;
        const WordDataForGamePtr& crossing = across ? cell->VerticalWordData() : cell->HorizontalWordData();
        if (crossing && IsUnmatched(crossing->word)) return crossing;
    }
    return nullptr;
}

}  // namespace Quillhaven::Crossword
