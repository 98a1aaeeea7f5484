#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "wordplay/WordData.h"

namespace Quillhaven::Crossword {

class BoardController;
class StageModel;

// Which words of one puzzle are solved and which are open, keyed by word text. With a board (the
// stage it shows) it also counts words whose every cell was fixed through crossing words. It
// compares no letters: the answer check is StageModel::EndMatch.
class AnswerChecker {
public:
    AnswerChecker(const std::vector<WordDataForGamePtr>& wordDataForGames, const BoardController* boardController);
    AnswerChecker(const std::vector<WordDataForGamePtr>& wordDataForGames, const StageModel* stage);
    // Without a board (the quiz's questions).
    AnswerChecker(const std::vector<WordDataForGamePtr>& wordDataForGames, std::nullptr_t)
        : AnswerChecker(wordDataForGames, static_cast<const StageModel*>(nullptr)) {}

    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    const int MAX_ANSWER_COUNT;

    // Marks the word solved (and every word completed by it); true when the puzzle is finished.
    bool AddMatchedWord(const std::string& word);
    bool IsMatchedWord(const WordDataForGame& word) const { return matchedWords.count(word.word) > 0; }
    // Moves every open word whose cells are all fixed to the solved words (the name is spelled so).
    void MatchCheckAllUnmachedWord();
    // The first open word in the order the words were given; nullptr when all are solved.
    WordDataForGamePtr GetUnMatchedWord() const;
    // The open word whose first letter is nearest (city-block) to the cell; ties by word order.
    WordDataForGamePtr GetUnMatchedWordOrderByRange(CellIndex index) const;
    // The first open word crossing the given one, by letter position (the name is spelled so).
    WordDataForGamePtr GetUnMatchedWordByConnecte(const WordDataForGame& word, const BoardController* boardController) const;
    WordDataForGamePtr GetUnMatchedWordByConnecte(const WordDataForGame& word, const StageModel* stage) const;
    WordDataForGamePtr GetUnMatchedWordByConnecte(const WordDataForGame& word, std::nullptr_t) const {
        return GetUnMatchedWordByConnecte(word, static_cast<const StageModel*>(nullptr));
    }

    const std::unordered_set<std::string>& MatchedWords() const { return matchedWords; }
    int UnmatchedCount() const { return openCount; }
    bool IsUnmatched(std::string_view word) const;

private:
    void RemoveUnmatched(const std::string& word);
    template <class F>
    void ForEachOpen(F&& f) const {
        for (const auto& e : unmatchedWords)
            if (e.open && !f(e.word)) return;
    }

    struct Entry {
        WordDataForGamePtr word;
        bool open = true;
    };
    std::unordered_set<std::string> matchedWords;
    // The open words in constructor order; a solved word is only flagged, so the rest keep their order.
    std::vector<Entry> unmatchedWords;
    std::unordered_map<std::string, std::size_t> unmatchedIndex;
    int openCount = 0;
    const StageModel* stage;
};

}  // namespace Quillhaven::Crossword
