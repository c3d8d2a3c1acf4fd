// stages.cpp: stages 2 to 4, the list work from candidates to the ordered results.
#include "solver.h"

#include <algorithm>
#include <utility>

namespace zorvanta {

void SortCandidates(WordList& candidateList)
{
    // std::string compares as unsigned bytes, which for "*" and А..Я is the
    // Russian alphabet, a word before every longer word it begins.
    std::sort(candidateList.begin(), candidateList.end());
    candidateList.erase(std::unique(candidateList.begin(), candidateList.end()), candidateList.end());
}

void ExpandCandidates(const WordList& candidateList, WordList& expandedList, const ProgressCallback& progress)
{
    expandedList.clear();
    const std::size_t n = candidateList.size();

    // The list grows to hundreds of thousands of words: size it once.
    std::size_t total = 0;
    for (const Word& w : candidateList)
        total += !w.empty() && w.front() == Star ? FirstLetters.size() : AllLetters.size();
    expandedList.reserve(total);

    for (std::size_t i = 0; i < n; ++i) {
        const Word& w = candidateList[i];
        const std::size_t p = w.find(static_cast<char>(Star));
        if (p != Word::npos) {
            const std::string_view letters = p == 0 ? FirstLetters : AllLetters;
            Word expanded = w;
            for (const char letter : letters) {
                expanded[p] = letter;
                expandedList.push_back(expanded);
            }
        }
        if (progress)
            progress(Percentage(static_cast<std::int64_t>(i + 1), static_cast<std::int64_t>(n)));
    }
}

void FilterByDictionary(const Trees& trees, const WordList& expandedList, WordList& candidateList,
                        const ProgressCallback& progress)
{
    candidateList.clear();
    const std::size_t c = expandedList.size();
    for (std::size_t m = 0; m < c; ++m) {
        const Word& w = expandedList[m];
        if (!w.empty() && w.size() <= static_cast<std::size_t>(MaxWordLength)
            && WordExists(trees, w, static_cast<int>(w.size())))
            candidateList.push_back(w);
        if (progress)
            progress(Percentage(static_cast<std::int64_t>(m + 1), static_cast<std::int64_t>(c)));
    }
    std::sort(candidateList.begin(), candidateList.end());
}

void BuildResultList(const WordList& candidateList, WordList& matchList, const WordList& exclusionList,
                     WordList& resultList)
{
    for (const Word& w : candidateList)
        if (matchList.empty() || matchList.back() != w)
            matchList.push_back(w);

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
