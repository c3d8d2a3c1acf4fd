// SPDX-License-Identifier: MIT
// stages.cpp: stages 2 to 4, the list work from candidates to the ordered results.
#include "solver.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <utility>

namespace zorvanta {

namespace {

// Works out Percentage(done, all) for done = 1, 2, ... all. The extended
// division and rounding cost more than the rest of a stage's step, but the
// value never falls as done grows, so it is worked out again only where it
// changes, and that point is found by halving: some twenty quotients for each
// of the 101 values instead of one for each of the hundreds of thousands of
// words. The values are exactly those of Percentage.
class PercentageSteps {
public:
    explicit PercentageSteps(std::int64_t all) : all_(all) { assert(all > 0); }

    int at(std::int64_t done)
    {
        assert(done >= lastDone_);
        lastDone_ = done;
        if (done >= nextChange_) {
            value_ = Percentage(done, all_);
            // The first m after done with a larger value, or all + 1 if none.
            std::int64_t same = done;
            std::int64_t larger = all_ + 1;
            while (larger - same > 1) {
                const std::int64_t middle = same + (larger - same) / 2;
                if (Percentage(middle, all_) > value_)
                    larger = middle;
                else
                    same = middle;
            }
            nextChange_ = larger;
        }
        return value_;
    }

private:
    std::int64_t all_;
    std::int64_t lastDone_ = 0;
    std::int64_t nextChange_ = 0;
    int value_ = 0;
};

// A word as ten 6-bit symbols, first byte highest: 0 past its end, 1 for
// "*", 2 to 33 for А..Я. Shorter words are padded with the lowest symbol, so
// a word orders before every longer word it begins, as in byte order.
constexpr int SymbolBits = 6;
// Above every key of ten symbols: the mark of a word that has no key.
constexpr std::uint64_t NoKey = ~std::uint64_t{0};

// The symbol of each byte; NoSymbol for the bytes no candidate holds.
constexpr std::uint64_t NoSymbol = 64;
constexpr std::array<std::uint64_t, 256> Symbols = [] {
    std::array<std::uint64_t, 256> symbols{};
    symbols.fill(NoSymbol);
    symbols[Star] = 1;
    for (unsigned c = LetterA; c <= LetterYa; ++c)
        symbols[c] = 2 + (c - LetterA);
    return symbols;
}();

std::uint64_t packedWord(const BoardWord& w)
{
    std::uint64_t key = 0;
    std::uint64_t any = 0; // NoSymbol's bit, if some byte had it
    for (std::size_t i = 0; i < w.size(); ++i) {
        const std::uint64_t symbol = Symbols[static_cast<unsigned char>(w[i])];
        any |= symbol;
        key = (key << SymbolBits) | symbol;
    }
    if (any & NoSymbol)
        return NoKey;
    return key << (SymbolBits * (MaxWordLength - w.size()));
}

BoardWord unpackedWord(std::uint64_t key)
{
    char bytes[MaxWordLength];
    std::size_t length = 0;
    for (int i = 0; i < MaxWordLength; ++i) {
        const auto symbol = static_cast<unsigned>(key >> (SymbolBits * (MaxWordLength - 1 - i))) & 0x3F;
        if (symbol == 0)
            break;
        bytes[length++] = static_cast<char>(symbol == 1 ? Star : LetterA + (symbol - 2));
    }
    return BoardWord(std::string_view(bytes, length));
}

} // namespace

void SortCandidates(BoardWordList& candidateList)
{
    // Comparing eleven-byte records costs far more than sorting one number
    // per word, so each word of "*" and А..Я is packed into a number that
    // orders as the word does. Anything else is sorted as bytes, with the
    // same outcome.
    std::vector<std::uint64_t> keys;
    keys.reserve(candidateList.size());
    for (const BoardWord& w : candidateList) {
        const std::uint64_t key = packedWord(w);
        if (key == NoKey) {
            keys.clear();
            break;
        }
        keys.push_back(key);
    }
    if (keys.size() == candidateList.size()) {
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        candidateList.resize(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i)
            candidateList[i] = unpackedWord(keys[i]);
        return;
    }
    // Byte order is the Russian alphabet for "*" and А..Я.
    std::sort(candidateList.begin(), candidateList.end());
    candidateList.erase(std::unique(candidateList.begin(), candidateList.end()), candidateList.end());
}

void ExpandCandidates(const BoardWordList& candidateList, ExpandedWordList& expandedList,
                      const ProgressCallback& progress)
{
    expandedList.clear();
    const std::size_t n = candidateList.size();
    expandedList.reserveRuns(n);

    PercentageSteps percentage(static_cast<std::int64_t>(std::max<std::size_t>(n, 1))); // unused when n is 0
    for (std::size_t i = 0; i < n; ++i) {
        const BoardWord& w = candidateList[i];
        const std::size_t p = w.view().find(static_cast<char>(Star));
        if (p != std::string_view::npos)
            expandedList.pushRun({w, static_cast<unsigned char>(p),
                                  p == 0 ? ExpandedRun::Fill::FirstLetters : ExpandedRun::Fill::AllLetters});
        if (progress)
            progress(percentage.at(static_cast<std::int64_t>(i + 1)));
    }
}

void FilterByDictionary(const Trees& trees, const ExpandedWordList& expandedList, BoardWordList& candidateList,
                        const ProgressCallback& progress)
{
    candidateList.clear();
    const std::size_t c = expandedList.size();
    PercentageSteps percentage(static_cast<std::int64_t>(std::max<std::size_t>(c, 1))); // unused when c is 0
    std::size_t m = 0;
    for (const ExpandedRun& run : expandedList.runs()) {
        BoardWord w = run.word;
        const std::size_t words = run.size();
        const std::string_view letters = run.letters();
        for (std::size_t k = 0; k < words; ++k) {
            if (!letters.empty())
                w[run.star] = letters[k];
            if (!w.empty() && WordExists(trees, w.view(), static_cast<int>(w.size())))
                candidateList.push_back(w);
            ++m;
            if (progress)
                progress(percentage.at(static_cast<std::int64_t>(m)));
        }
    }
    std::sort(candidateList.begin(), candidateList.end());
}

void BuildResultList(const BoardWordList& candidateList, WordList& matchList, const WordList& exclusionList,
                     WordList& resultList)
{
    for (const BoardWord& w : candidateList)
        if (matchList.empty() || w != matchList.back())
            matchList.push_back(w.str());

    resultList.clear();
    for (const Word& w : matchList)
        if (std::find(exclusionList.begin(), exclusionList.end(), w) == exclusionList.end())
            resultList.push_back(w);

    OrderByLength(resultList);
}

void OrderByLength(WordList& resultList)
{
    const std::size_t n = resultList.size();
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t k = n; k-- > j;)
            if (resultList[j].size() < resultList[k].size())
                std::swap(resultList[j], resultList[k]);
}

} // namespace zorvanta
